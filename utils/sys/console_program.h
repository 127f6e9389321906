// What every console program does around its own work, in one call from
// its main:
//
//     int main(int argc, char** argv) { return sys::RunConsoleProgram(argc, argv, PalfitMain); }
//
// - On Windows, text written to a console shows its characters: the
//   program's UTF-8 goes to the console through the wide console API. Output
//   that goes to a file or a pipe keeps its bytes, those of the Linux build.
// - On Windows, a program whose console is its own (started from Explorer,
//   not from a prompt) waits for a key before its console window closes, and
//   a program given a notice asks the user before a run that needs a yes.
//   From a prompt, or with its input or output redirected, nothing of this
//   happens. On Linux nothing of this happens.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sys/console.h"

namespace sys {

// A program's whole run: its arguments (without the program name) and the
// console it talks to; returns the exit status.
using ProgramMain = std::function<int(const std::vector<std::string>& args, Console& console)>;

// What a program started in a console of its own says before a run that
// the user should agree to first (it is then asked "Go on?"); nothing for a
// run that goes ahead at once.
using NoticeBeforeRun = std::function<std::optional<std::string>(const std::vector<std::string>& args)>;

// Whether the command line asks for the program's usage: "/?", "-h" or
// "--help" anywhere on it (on every system).
bool AsksForHelp(const std::vector<std::string>& args);

// Runs the program on the process's command line and standard streams, as
// described at the top; returns its exit status (1 when the user said no).
int RunConsoleProgram(int argc, char** argv, const ProgramMain& main, const NoticeBeforeRun& askFirst = {});

// The keyboard of a console that is the program's own.
class ConsoleKeys {
public:
    virtual ~ConsoleKeys() = default;
    // Drops the keys typed so far, so that a question is answered only by a
    // key pressed after it was asked.
    virtual void Forget() = 0;
    // Waits for the next key (modifier keys alone do not count) and gives
    // its character, 0 for a key without one; nothing when the console has
    // no more input.
    virtual std::optional<char32_t> Next() = 0;
};

// The part of RunConsoleProgram that every system shares: ownKeys is the
// keyboard when the console is the program's own, else null.
int RunInConsole(const std::vector<std::string>& args, Console& console, ConsoleKeys* ownKeys, const ProgramMain& main,
                 const NoticeBeforeRun& askFirst);

}  // namespace sys
