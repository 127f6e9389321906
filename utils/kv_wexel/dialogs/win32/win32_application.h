// kv_wexel's window on Windows: the WindowSystem that runs the main window
// and the advanced dialog over their models.
#pragma once

#include <windows.h>

#include "kv_wexel/dialogs/win32/win32_choosers.h"
#include "kv_wexel/dialogs/win32/win32_user_interface.h"
#include "kv_wexel/dialogs/window_start.h"

namespace kvwexel {

class Win32WindowSystem final : public WindowSystem {
public:
    // Message boxes, the shell's hand-overs and choosers.
    Win32WindowSystem();
    // A test's recorders instead, and the window that owns the main window.
    Win32WindowSystem(UserInterface& ui, PathChoosers& choosers, HWND owner);

    void ShowStartError(const std::string& text) override;
    void RunMainWindow(const CompileSettings& loaded, std::function<Outcome(const CompileSettings&)> save) override;

private:
    Win32UserInterface ownUi_;
    Win32Choosers ownChoosers_;
    UserInterface& ui_;
    PathChoosers& choosers_;
    bool own_;
    HWND owner_ = nullptr;
};

}  // namespace kvwexel
