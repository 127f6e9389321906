// The user interface of kv_wexel's command line: message boxes become
// console lines, scripts run in this terminal through kvbat, folders open
// on the desktop.
#pragma once

#include <string>

#include "kv_wexel/core/user_interface.h"
#include "sys/console.h"

namespace kvwexel {

class ConsoleUserInterface final : public UserInterface {
public:
    // writeOnly: scripts are written and named, not run; folders are named,
    // not opened. haltOnError is passed on to kvbat.
    ConsoleUserInterface(const sys::Console& console, bool writeOnly, bool haltOnError);

    // Errors and warnings go to the console's error stream as "Error: "/
    // "Warning: " with the title and the text; information goes to its
    // output and the action goes on as after OK.
    void ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) override;
    void RunScript(const std::string& scriptPath, const std::string& workingFolder) override;
    // The scripts run in this program's console.
    ScriptEncoding ScriptsEncoding() const override;
    void OpenFolder(const std::string& folder) override;

    // kvbat's status when a script ran; 1 when a hand-over failed; else 0.
    int Status() const { return status_; }

private:
    sys::Console console_;
    bool writeOnly_;
    bool haltOnError_;
    int status_ = 0;
};

}  // namespace kvwexel
