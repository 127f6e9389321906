// The Qt window's way of reaching the user: modal message boxes owned by the
// main window; scripts and folders handed to the system through the
// platform layer, with an error box when that fails.
#pragma once

#include "kv_wexel/core/user_interface.h"

class QWidget;

namespace kvwexel {

class QtUserInterface final : public UserInterface {
public:
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) override;
    void RunScript(const std::string& scriptPath, const std::string& workingFolder) override;
    // The scripts run in a console of their own.
    ScriptEncoding ScriptsEncoding() const override { return ScriptEncodingFor(sys::BatchConsole::NewOne); }
    void OpenFolder(const std::string& folder) override;

private:
    QWidget* owner_ = nullptr;
};

}  // namespace kvwexel
