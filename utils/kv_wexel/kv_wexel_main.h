// kv_wexel: the map compiling and texture set front end. With an action it
// works on the command line; without one (only --settings FILE and
// --set NAME=VALUE, or nothing) it is the window.
#pragma once

#include <string>
#include <vector>

#include "sys/console.h"

namespace kvwexel {

// Runs the program with its arguments (without the program name), the
// command line's messages going to the console; returns the exit status.
int KvWexelMain(const std::vector<std::string>& args, sys::Console& console);

// The program itself: KvWexelMain on the process's standard streams, which
// a command-line run of the window program on Windows first points at a
// console (see platform/command_line_console.h).
int KvWexelProgram(const std::vector<std::string>& args);

}  // namespace kvwexel
