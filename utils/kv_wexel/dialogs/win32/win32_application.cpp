// The start of kv_wexel's window on Windows.
#include "kv_wexel/dialogs/win32/win32_application.h"

#include <commctrl.h>
#include <objbase.h>

#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/main_window_model.h"
#include "kv_wexel/dialogs/win32/numeric_edit_win32.h"
#include "kv_wexel/dialogs/win32/win32_dialogs.h"
#include "sys/win32_text.h"

namespace kvwexel {
namespace {

// kv_wexel.exe is a window program and has no console. Its console twin
// kv_wexel.com, double-clicked, gets a console of its own, which would
// stand empty beside the window: that one is hidden while the window is
// open. A console that the program shares (a command prompt) is left as it
// is.
class OwnConsoleHidden {
public:
    OwnConsoleHidden() {
        DWORD processes[2];
        if (HWND console = GetConsoleWindow();
            console && GetConsoleProcessList(processes, 2) == 1 && IsWindowVisible(console)) {
            console_ = console;
            ShowWindow(console_, SW_HIDE);
        }
    }
    ~OwnConsoleHidden() {
        if (console_) {
            ShowWindow(console_, SW_SHOW);
        }
    }
    OwnConsoleHidden(const OwnConsoleHidden&) = delete;
    OwnConsoleHidden& operator=(const OwnConsoleHidden&) = delete;

private:
    HWND console_ = nullptr;
};

// COM on this thread for the window's life: the shell's folder chooser
// needs it.
class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) {
            CoUninitialize();
        }
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT result_;
};

// The advanced dialog over its model, on a copy of the record's options;
// its values when it ended with OK.
std::optional<CompileSettings> RunAdvancedDialog(HWND owner, UserInterface& ui, const CompileSettings& values,
                                                 bool fastMode) {
    Win32AdvancedDialog dialog(GetModuleHandleW(nullptr), ui);
    AdvancedOptionsModel model(values, fastMode, dialog.View(), ui);
    dialog.Attach(model);
    dialog.opening = [&model] { model.ShowValues(); };
    if (!dialog.Run(owner)) return std::nullopt;
    return model.Values();
}

}  // namespace

Win32WindowSystem::Win32WindowSystem() : ui_(ownUi_), choosers_(ownChoosers_), own_(true) {}

Win32WindowSystem::Win32WindowSystem(UserInterface& ui, PathChoosers& choosers, HWND owner)
    : ui_(ui), choosers_(choosers), own_(false), owner_(owner) {}

// A problem found before the window opens, in a box of its own.
void Win32WindowSystem::ShowStartError(const std::string& text) {
    MessageBoxW(nullptr, sys::Widen(text).c_str(), L"Error", MB_OK | MB_ICONERROR);
}

void Win32WindowSystem::RunMainWindow(const CompileSettings& loaded,
                                      std::function<Outcome(const CompileSettings&)> save) {
    const ComApartment com;
    const OwnConsoleHidden consoleHidden;
    const NumericKeyFilter keyFilter;
    Win32MainWindow window(GetModuleHandleW(nullptr), ui_);
    MainWindowModel model(window.View(), ui_, choosers_, [&](const CompileSettings& values, bool fastMode) {
        return RunAdvancedDialog(window.Handle(), ui_, values, fastMode);
    });
    window.Attach(model);
    window.opening = [&model] { model.ShowDefaults(); };
    window.opened = [&model, &loaded] { model.Initialise(loaded); };
    if (own_) {
        ownUi_.SetOwner(&window);
        ownChoosers_.SetOwner(&window);
    }
    model.saveOnOk = std::move(save);
    window.Run(owner_);
}

int RunKvWexelWindow(const RunArguments& arguments) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    ReadLocaleNumericCharacters();
    Win32WindowSystem system;
    return RunWindow(arguments, system);
}

}  // namespace kvwexel
