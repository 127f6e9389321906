// The console of a command-line run. On Windows kv_wexel.exe is a window
// program, which the system starts without a console: so that a double
// click shows the window alone. A command prompt finds its console twin,
// kv_wexel.com, first, which has the prompt's console from the start; when
// kv_wexel.exe itself is given an action (a shortcut, or the full name at a
// prompt), it joins the console of the program that started it, or opens
// one of its own that waits for a key before it closes. On Linux, and for
// kv_wexel.com, there is nothing to do.
#pragma once

#include "sys/console.h"

namespace kvwexel {

class CommandLineConsole {
public:
    // Joins or opens a console when a standard stream leads nowhere, and
    // points such streams at it (the programs a script starts inherit them).
    CommandLineConsole();
    CommandLineConsole(const CommandLineConsole&) = delete;
    CommandLineConsole& operator=(const CommandLineConsole&) = delete;

    // The streams the run prints to and reads from: the process's standard
    // ones, or the console's in place of those that led nowhere.
    sys::Console& Streams() { return streams_; }

    // The run's exit status, after a console of the program's own has
    // waited for a key (what the run printed stays in sight until then).
    int Finish(int status);

private:
    sys::Console streams_;
    bool own_ = false;
};

}  // namespace kvwexel
