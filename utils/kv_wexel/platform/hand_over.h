// Handing the front end's work over to the system, one implementation per
// system (hand_over_posix.cpp, hand_over_win32.cpp); both windows and the
// command line call it. On Linux a script goes to a terminal window that
// runs it through kvbat and a folder to the file manager, programs always
// started with an argument vector, never through a shell, so no character
// of a path is ever interpreted; on Windows both go to the shell's "open".
// The command line runs a script in its own terminal and waits for it.
#pragma once

#include <string>
#include <string_view>

#include "kv_wexel/core/outcome.h"

namespace kvwexel {

// A path text as an absolute native path (relative ones from the working
// folder), so that it means the same in any folder and never reads as an
// option.
std::string AbsoluteNativePath(std::string_view pathText);

// The window the system's own messages about a hand-over belong to: an HWND
// on Windows; unused on Linux.
using OwnerWindow = void*;

// Opens a written script to run in a console window of its own, in the
// working folder, without waiting for it: on Linux a terminal window
// (x-terminal-emulator, else xterm) that runs "kvbat SCRIPT" and stays open
// at the script's pause; on Windows the shell's "open", so cmd.exe runs it
// in a new console window, shown, that stays open at the script's pause.
// A failure says why it did not start (on Windows the shell has shown its
// own message too).
Outcome OpenScript(const std::string& scriptPath, const std::string& workingFolder, OwnerWindow owner = nullptr);

// Opens a folder in the desktop's file manager (xdg-open; on Windows the
// shell's "open", an Explorer window), without waiting for it.
Outcome OpenFolder(const std::string& folder, OwnerWindow owner = nullptr);

// The command line's script runner: on Linux "kvbat [--halt-on-error]
// SCRIPT" in the working folder in this terminal, its exit status; on
// Windows "cmd.exe /d /c .\NAME" in the script's own folder (which is the
// working folder) and the interpreter's status; it has no --halt-on-error,
// so that is refused before the script runs. A failure says why it did not
// start.
Result<int> RunScriptHere(const std::string& scriptPath, const std::string& workingFolder, bool haltOnError);

// The command line's script runner for its help: its name and what
// --halt-on-error does.
struct ScriptRunnerHelp {
    const char* name;
    const char* haltOnError;
};
ScriptRunnerHelp CommandLineScriptRunner();

}  // namespace kvwexel
