#include "kv_wexel/dialogs/win32/win32_user_interface.h"

#include <shellapi.h>

#include "kv_wexel/dialogs/win32/win32_dialogs.h"
#include "sys/win32_text.h"

namespace kvwexel {
namespace {

UINT BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::Warning: return MB_ICONWARNING;
    case MessageIcon::Information: return MB_ICONINFORMATION;
    }
    return 0;
}

// Hands a file to the shell's "open"; the result is not examined: the shell
// reports its own failures.
void ShellOpen(HWND owner, const std::string& file, const std::string& workingFolder, ULONG extraFlags) {
    const std::wstring wideFile = sys::Widen(file);
    const std::wstring wideFolder = sys::Widen(workingFolder);
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = extraFlags;
    request.hwnd = owner;
    request.lpVerb = L"open";
    request.lpFile = wideFile.c_str();
    request.lpDirectory = wideFolder.empty() ? nullptr : wideFolder.c_str();
    request.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&request);
}

}  // namespace

HWND FrontDialogOf(const Win32Dialog* mainWindow) {
    if (!mainWindow || !mainWindow->handle()) {
        return nullptr;
    }
    return GetLastActivePopup(mainWindow->handle());
}

HWND Win32UserInterface::ownerWindow() const { return FrontDialogOf(owner_); }

void Win32UserInterface::ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) {
    MessageBoxW(ownerWindow(), sys::Widen(text).c_str(), sys::Widen(title).c_str(), MB_OK | BoxIcon(icon));
}

// kv_wexel is a console program: without SEE_MASK_NO_CONSOLE, cmd.exe would
// run the script in kv_wexel's own console.
void Win32UserInterface::RunScript(const std::string& scriptPath, const std::string& workingFolder) {
    ShellOpen(ownerWindow(), scriptPath, workingFolder, SEE_MASK_NO_CONSOLE);
}

void Win32UserInterface::OpenFolder(const std::string& folder) { ShellOpen(ownerWindow(), folder, "", 0); }

}  // namespace kvwexel
