// The start of kv_wexel's window on Windows.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <functional>
#include <memory>
#include <string>

#include "kv_wexel/core/setting_values.h"
#include "kv_wexel/dialogs/application.h"
#include "kv_wexel/dialogs/win32/numeric_edit_win32.h"
#include "kv_wexel/dialogs/win32/win32_choosers.h"
#include "kv_wexel/dialogs/win32/win32_dialogs.h"
#include "kv_wexel/dialogs/win32/win32_user_interface.h"
#include "kv_wexel/platform/run_store.h"
#include "sys/fs.h"
#include "sys/win32_text.h"

namespace kvwexel {
namespace {

// A problem found before the window opens, in a box of its own; the text
// starts with a capital as a box's text does.
void ShowStartError(std::string problem) {
    if (!problem.empty() && problem[0] >= 'a' && problem[0] <= 'z') {
        problem[0] = static_cast<char>(problem[0] - 'a' + 'A');
    }
    MessageBoxW(nullptr, sys::Widen(problem).c_str(), L"Error", MB_OK | MB_ICONERROR);
}

// kv_wexel is a console program, so that its actions print. Started from
// Explorer it gets a console of its own, which would stand empty beside the
// window: that one is hidden while the window is open. A console that the
// program shares (a command prompt) is left as it is.
class OwnConsoleHidden {
public:
    OwnConsoleHidden() {
        DWORD processes[2];
        if (HWND console = GetConsoleWindow(); console && GetConsoleProcessList(processes, 2) == 1 &&
                                               IsWindowVisible(console)) {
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

// Runs the main window on the store: adjust changes the record after the
// load, save keeps it after OK.
void RunWindow(const std::string& toolDir, SettingsStore& store, std::function<void(CompileSettings&)> adjust,
               std::function<Outcome(const CompileSettings&)> save) {
    const ComApartment com;
    const OwnConsoleHidden consoleHidden;
    const NumericKeyFilter keyFilter;
    Win32UserInterface ui;
    Win32Choosers choosers;
    Win32MainWindow window(GetModuleHandleW(nullptr), {store, toolDir, std::move(adjust)}, ui, choosers);
    ui.setOwner(&window);
    choosers.setOwner(&window);
    window.setSaveOnOk(std::move(save));
    window.run();
}

}  // namespace

int RunKvWexelWindow(const RunArguments& arguments) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    ReadLocaleNumericCharacters();

    const std::string toolDir = sys::CurrentFolder();
    if (std::optional<WindowStartRefusal> refused = CheckWindowStart(arguments, toolDir)) {
        ShowStartError(refused->why);
        return refused->status;
    }
    const auto applyAssignments = [&arguments](CompileSettings& settings) {
        (void)ApplySettings(settings, arguments.assignments);
    };

    // The run's store: the --settings file, else the registry key. The
    // window loads the record as it opens; OK saves it through the store.
    std::unique_ptr<RunStore> store = OpenRunStore(arguments.settingsFile);
    store->ReadValues([&](SettingsStore& values) {
        RunWindow(toolDir, values, applyAssignments,
                  [&store](const CompileSettings& settings) { return store->Save(settings); });
    });
    return 0;
}

}  // namespace kvwexel
