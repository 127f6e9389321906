// Where a program talks to its user: the streams it reads from and writes
// its messages and errors to. main hands over the process's own; tests hand
// over files they read back.
#pragma once

#include <cstdio>

namespace sys {

struct Console {
    std::FILE* in = stdin;
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

// The process's standard input, output and error.
inline Console& StandardConsole() {
    static Console console;
    return console;
}

}  // namespace sys
