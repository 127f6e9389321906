// A user interface that records what the core asks of it, in order.
#pragma once

#include <string>
#include <vector>

#include "kv_wexel/core/user_interface.h"

namespace kvwexel_test {

struct RecordingUi : kvwexel::UserInterface {
    struct Message {
        std::string title;
        std::string text;
        kvwexel::MessageIcon icon;
    };
    std::vector<Message> messages;
    // "message TITLE", "run SCRIPT in FOLDER" and "open FOLDER", in order.
    std::vector<std::string> events;

    void ShowMessage(const std::string& title, const std::string& text, kvwexel::MessageIcon icon) override {
        messages.push_back({title, text, icon});
        events.push_back("message " + title);
    }
    void RunScript(const std::string& scriptPath, const std::string& workingFolder) override {
        events.push_back("run " + scriptPath + " in " + workingFolder);
    }
    kvwexel::ScriptEncoding ScriptsEncoding() const override { return encoding; }
    void OpenFolder(const std::string& folder) override { events.push_back("open " + folder); }

    // The scripts' encoding: a new console's by default.
    kvwexel::ScriptEncoding encoding = kvwexel::ScriptEncodingFor(sys::BatchConsole::NewOne);
};

}  // namespace kvwexel_test
