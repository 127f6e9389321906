// Handing the front end's work over to the system. On Linux a written
// script goes to a terminal window that runs it through kvbat, a folder to
// the file manager; programs are always started with an argument vector,
// never through a shell, so no character of a path is ever interpreted. On
// Windows the command line runs a script through "cmd.exe /c" (the window's
// own hand-over is the shell's "open", in the Win32 window).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kv_wexel/core/outcome.h"

namespace kvwexel {

// A path text as an absolute native path (relative ones from the working
// folder), so that it means the same in any folder and never reads as an
// option.
std::string AbsoluteNativePath(std::string_view pathText);

// The program that runs the command line's scripts, for its help: its
// name and what --halt-on-error does.
struct ScriptRunnerHelp {
    const char* name;
    const char* haltOnError;
};
ScriptRunnerHelp CommandLineScriptRunner();

// Linux only (the window's hand-overs there):
// kvbat beside this program's own executable, else on PATH.
std::optional<std::string> FindKvbat();

// x-terminal-emulator on PATH, else xterm.
std::optional<std::string> FindTerminal();

// Opens a terminal window that runs "kvbat SCRIPT" in the working folder;
// the window stays open at the script's pause. Does not wait for it.
Outcome RunScriptInTerminal(const std::string& scriptPath, const std::string& workingFolder);

// Both systems (the command line's hand-overs):
// Opens a folder with the desktop's default handler (xdg-open; on Windows
// the shell's "open").
Outcome OpenFolderOnDesktop(const std::string& folder);

// Runs "kvbat [--halt-on-error] SCRIPT" in the working folder in this
// terminal and waits for it: kvbat's exit status, or why it did not start.
// On Windows "cmd.exe /d /c .\\NAME" in the script's own folder (which is
// the working folder) and the interpreter's status; it has no
// --halt-on-error, so that is refused before the script runs.
Result<int> RunScriptHere(const std::string& scriptPath, const std::string& workingFolder, bool haltOnError);

}  // namespace kvwexel
