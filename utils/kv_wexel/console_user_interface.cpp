/*
 * Lets the shared actions talk to a terminal. RunAction calls ShowMessage, RunScript and
 * OpenFolder, which return nothing, so the outcome of a hand-over is kept in status_ for the
 * caller to read through Status once the action is over. In write-only mode the paths are printed
 * instead and status_ stays 0.
 */
#include "kv_wexel/console_user_interface.h"

#include <cstdio>

#include "kv_wexel/platform/hand_over.h"

namespace kvwexel {

namespace {

// "Kind: title", then the text; a title that only repeats the kind is left out.
std::string MessageLines(const std::string& kind, const std::string& title, const std::string& text) {
    std::string lines = kind + ": ";
    // Title "Error" with text "x" gives "Error: x"; title "Map" gives "Error: Map" and "x" on the
    // next line.
    if (title != kind) lines += title + "\n";
    lines += text;
    if (lines.empty() || lines.back() != '\n') lines += '\n';
    return lines;
}

}  // namespace

ConsoleUserInterface::ConsoleUserInterface(const sys::Console& console, bool writeOnly, bool haltOnError)
    : console_(console), writeOnly_(writeOnly), haltOnError_(haltOnError) {}

void ConsoleUserInterface::ShowMessage(const std::string& title, const std::string& text, MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            std::fputs(MessageLines("Error", title, text).c_str(), console_.err);
            break;
        case MessageIcon::Warning:
            std::fputs(MessageLines("Warning", title, text).c_str(), console_.err);
            break;
        case MessageIcon::Information:
            std::fputs(MessageLines("Information", title, text).c_str(), console_.out);
            std::fflush(console_.out);
            break;
    }
}

void ConsoleUserInterface::RunScript(const std::string& scriptPath, const std::string& workingFolder) {
    if (writeOnly_) {
        std::fprintf(console_.out, "Written: %s\n", AbsoluteNativePath(scriptPath).c_str());
        return;
    }
    // The script writes to the same terminal by itself, so text still buffered here would appear
    // after its output.
    std::fflush(console_.out);
    Result<int> run = RunScriptHere(scriptPath, workingFolder, haltOnError_);
    if (!run) {
        ShowMessage("Error", run.Why(), MessageIcon::Error);
        status_ = 1;
        return;
    }
    // A script that ran and returned nonzero is no failed hand-over: its status is kept and no
    // message is shown.
    status_ = *run;
}

ScriptEncoding ConsoleUserInterface::ScriptsEncoding() const { return ScriptEncodingFor(sys::BatchConsole::ThisOne); }

void ConsoleUserInterface::OpenFolder(const std::string& folder) {
    if (writeOnly_) {
        std::fprintf(console_.out, "Ready: %s\n", AbsoluteNativePath(folder).c_str());
        return;
    }
    // The namespace must be spelled out: a plain OpenFolder would name this method and call itself
    // without end.
    if (Outcome opened = kvwexel::OpenFolder(folder); !opened) {
        ShowMessage("Error", opened.Why(), MessageIcon::Error);
        status_ = 1;
    }
}

}  // namespace kvwexel
