#include "kv_wexel/dialogs/win32/win32_user_interface.h"

#include <shellapi.h>

#include "kv_wexel/dialogs/win32/win32_text.h"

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

}  // namespace

void Win32UserInterface::ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) {
    MessageBoxW(owner_, Widen(text).c_str(), Widen(title).c_str(), MB_OK | BoxIcon(icon));
}

// The result of a hand-over is not examined: the shell reports its own
// failures.
void Win32UserInterface::RunScript(const std::string& scriptPath, const std::string& workingFolder) {
    ShellExecuteW(owner_, L"open", Widen(scriptPath).c_str(), nullptr, Widen(workingFolder).c_str(), SW_SHOWNORMAL);
}

void Win32UserInterface::OpenFolder(const std::string& folder) {
    ShellExecuteW(owner_, L"open", Widen(folder).c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
}

}  // namespace kvwexel
