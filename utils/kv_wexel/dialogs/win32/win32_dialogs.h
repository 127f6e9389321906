// kv_wexel's two dialogs on Win32. The resource script's templates create
// the controls; the dialog procedures set them up from the model's tables
// and pass every change, click and spin step to the model.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/main_window_model.h"
#include "kv_wexel/dialogs/win32/win32_choosers.h"
#include "kv_wexel/dialogs/win32/win32_dialog_view.h"
#include "kv_wexel/dialogs/win32/win32_user_interface.h"

namespace kvwexel {

class SettingsStore;

class Win32AdvancedDialog {
public:
    Win32AdvancedDialog(HINSTANCE instance, const CompileSettings& values, bool fastMode);

    // Runs the dialog modally over its owner; true when it ended with OK.
    bool run(HWND owner);
    const CompileSettings& values() const { return model_.values(); }

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void initialise(HWND dialog);

    HINSTANCE instance_;
    Win32DialogView view_;
    Win32UserInterface ui_;
    AdvancedOptionsModel model_;
};

class Win32MainWindow {
public:
    // adjust changes the loaded record (the command line's settings).
    Win32MainWindow(HINSTANCE instance, SettingsStore& store, std::string toolDir,
                    std::function<void(CompileSettings&)> adjust = {});

    // Runs the window modally; true when it ended with OK.
    bool run();
    const CompileSettings& settings() const { return model_.settings(); }

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void initialise(HWND dialog);
    std::optional<CompileSettings> runAdvanced(const CompileSettings& values, bool fastMode);

    HINSTANCE instance_;
    SettingsStore& store_;
    std::string toolDir_;
    std::function<void(CompileSettings&)> adjust_;
    Win32DialogView view_;
    Win32UserInterface ui_;
    Win32Choosers choosers_;
    MainWindowModel model_;
};

}  // namespace kvwexel
