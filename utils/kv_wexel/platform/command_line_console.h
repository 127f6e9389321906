// The console of a command-line run. On Windows kv_wexel.exe is a window
// program, which the system starts without a console: so that a double
// click shows the window alone. A command prompt finds its console twin,
// kv_wexel.com, first, which has the prompt's console from the start; when
// kv_wexel.exe itself is given an action (a shortcut, or the full name at a
// prompt), it joins the console of the program that started it, or opens
// one of its own that waits for a key before it closes. On Linux, and for
// kv_wexel.com, there is nothing to do.
#pragma once

namespace kvwexel {

class CommandLineConsole {
public:
    // Joins or opens the console, when the process has none, and points
    // the standard streams that lead nowhere at it.
    CommandLineConsole();
    CommandLineConsole(const CommandLineConsole&) = delete;
    CommandLineConsole& operator=(const CommandLineConsole&) = delete;

    // The run's exit status, after a console of the program's own has
    // waited for a key (what the run printed stays in sight until then).
    int Finish(int status);

private:
    bool own_ = false;
};

}  // namespace kvwexel
