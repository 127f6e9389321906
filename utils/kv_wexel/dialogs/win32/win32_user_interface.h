// The Windows window's way of reaching the user: message boxes owned by the
// main window, scripts and folders handed to the shell with the "open" verb.
#pragma once

#include <windows.h>

#include "kv_wexel/core/user_interface.h"

namespace kvwexel {

class Win32UserInterface : public UserInterface {
public:
    void setOwner(HWND owner) { owner_ = owner; }

    void ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) override;
    // cmd.exe runs the script in its own console window.
    void RunScript(const std::string& scriptPath, const std::string& workingFolder) override;
    void OpenFolder(const std::string& folder) override;

private:
    HWND owner_ = nullptr;
};

}  // namespace kvwexel
