/*
 * Shows message boxes and opens scripts and folders, each owned by the window that FrontDialogOf
 * finds at the time of the call. The owner is looked up afresh each time, so it follows dialogs as
 * they open and close.
 */
#include "kv_wexel/dialogs/win32/win32_user_interface.h"

#include "kv_wexel/dialogs/win32/win32_dialogs.h"
#include "kv_wexel/platform/hand_over.h"
#include "sys/win32_text.h"

namespace kvwexel {
namespace {

UINT BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return MB_ICONERROR;
        case MessageIcon::Warning:
            return MB_ICONWARNING;
        case MessageIcon::Information:
            return MB_ICONINFORMATION;
    }
    // Reached only by a value outside the enumeration; the box then has no icon.
    return 0;
}

}  // namespace

HWND FrontDialogOf(const Win32Dialog* mainWindow) {
    // Before the main window exists there is no handle, and the box is shown without an owner.
    if (!mainWindow || !mainWindow->Handle()) {
        return nullptr;
    }
    return GetLastActivePopup(mainWindow->Handle());
}

HWND Win32UserInterface::OwnerWindow() const { return FrontDialogOf(owner_); }

void Win32UserInterface::ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) {
    MessageBoxW(OwnerWindow(), sys::Widen(text).c_str(), sys::Widen(title).c_str(), MB_OK | BoxIcon(icon));
}

// A failed hand-over is not shown again: the shell has shown its own
// message, owned by the window.
void Win32UserInterface::RunScript(const std::string& scriptPath, const std::string& workingFolder) {
    (void)kvwexel::OpenScript(scriptPath, workingFolder, OwnerWindow());
}

void Win32UserInterface::OpenFolder(const std::string& folder) { (void)kvwexel::OpenFolder(folder, OwnerWindow()); }

}  // namespace kvwexel
