// The Windows window's way of reaching the user: message boxes owned by the
// dialog in front, scripts and folders handed to the system through the
// platform layer (the shell's "open").
#pragma once

#include <windows.h>

#include "kv_wexel/core/user_interface.h"

namespace kvwexel {

class Win32Dialog;

class Win32UserInterface final : public UserInterface {
public:
    // The main window; a box belongs to the dialog it last made active (the
    // advanced dialog while that is open).
    void SetOwner(const Win32Dialog* owner) { owner_ = owner; }

    void ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) override;
    // cmd.exe runs the script in a console window of its own.
    void RunScript(const std::string& scriptPath, const std::string& workingFolder) override;
    // The scripts run in a console of their own.
    ScriptEncoding ScriptsEncoding() const override { return ScriptEncodingFor(sys::BatchConsole::NewOne); }
    void OpenFolder(const std::string& folder) override;

private:
    HWND OwnerWindow() const;

    const Win32Dialog* owner_ = nullptr;
};

// The dialog in front of a main window (itself when none is open over it).
HWND FrontDialogOf(const Win32Dialog* mainWindow);

}  // namespace kvwexel
