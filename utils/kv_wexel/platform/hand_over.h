// Handing the front end's work over to the desktop: a written script to a
// terminal window that runs it through kvbat, a folder to the file manager.
// Programs are always started with an argument vector, never through a
// shell, so no character of a path is ever interpreted.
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

// kvbat beside this program's own executable, else on PATH.
std::optional<std::string> FindKvbat();

// x-terminal-emulator on PATH, else xterm.
std::optional<std::string> FindTerminal();

// Opens a terminal window that runs "kvbat SCRIPT" in the working folder;
// the window stays open at the script's pause. Does not wait for it.
Outcome RunScriptInTerminal(const std::string& scriptPath, const std::string& workingFolder);

// Opens a folder with the desktop's default handler (xdg-open).
Outcome OpenFolderOnDesktop(const std::string& folder);

// Runs "kvbat [--halt-on-error] SCRIPT" in the working folder in this
// terminal and waits for it: kvbat's exit status, or why it did not start.
Result<int> RunScriptHere(const std::string& scriptPath, const std::string& workingFolder, bool haltOnError);

}  // namespace kvwexel
