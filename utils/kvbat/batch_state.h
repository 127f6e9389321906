// What the commands of a running script share: its variables, its current
// folder and its echo switch, and the handles a command reads and writes.
#pragma once

#include <cstdio>
#include <string>

#include "kvbat/variables.h"

namespace kvbat {

struct BatchState {
    Variables variables;
    std::string currentFolder;  // absolute, as spelled on disk
    bool echoOn = true;
    bool dryRun = false;        // commands only change the state, never the disk
};

// A command's standard handles after its redirections.
struct Streams {
    std::FILE* in = stdin;
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

// The interpreter's message for a command it could not parse or use.
inline constexpr const char* kSyntaxError = "The syntax of the command is incorrect.";

}  // namespace kvbat
