// What the commands of a running script share: its variables, its current
// folder, its echo switch and its console.
#pragma once

#include <cstdio>
#include <string>

#include "kvbat/variables.h"
#include "sys/console.h"

namespace kvbat {

struct BatchState {
    Variables variables;
    std::string currentFolder;  // absolute, as spelled on disk
    bool echoOn = true;
    bool dryRun = false;   // commands only change the state, never the disk
    sys::Console console;  // the script's own handles, before any redirection
};

// A command's standard handles: the script's console after the command's
// redirections.
using Streams = sys::Console;

// The interpreter's message for a command it could not parse or use.
inline constexpr const char* kSyntaxError = "The syntax of the command is incorrect.";

}  // namespace kvbat
