#include "kv_wexel/dialogs/win32/win32_application.h"

#include <commctrl.h>

#include <string>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/dialogs/win32/numeric_edit_win32.h"
#include "kv_wexel/dialogs/win32/win32_dialogs.h"
#include "kv_wexel/dialogs/win32/win32_text.h"

namespace kvwexel {
namespace {

std::string CurrentFolder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(size, L'\0');
    folder.resize(GetCurrentDirectoryW(size, folder.data()));
    return Narrow(folder);
}

}  // namespace

int RunKvWexelWin32Window(HINSTANCE instance, SettingsStore& store,
                          const std::function<void(CompileSettings&)>& adjust,
                          const std::function<void(const CompileSettings&)>& save) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    ReadLocaleNumericCharacters();

    const std::string toolDir = CurrentFolder();
    if (toolDir.size() > kMaxToolDirLength) {
        const std::string text = "The working folder is longer than " + std::to_string(kMaxToolDirLength) +
                                 " characters:\n" + toolDir;
        MessageBoxW(nullptr, Widen(text).c_str(), L"Error", MB_OK | MB_ICONERROR);
        return 1;
    }
    const NumericKeyFilter keyFilter;
    Win32MainWindow window(instance, store, toolDir, adjust);
    if (window.run()) {
        save(window.settings());
    }
    return 0;
}

}  // namespace kvwexel
