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

// The process's standard input, output and error. Output that goes to a
// file, a pipe or the null device is buffered on every system, as the C
// library on Linux buffers it (the Windows one writes a character at a
// time to the null device); output to a console is not.
Console& StandardConsole();

}  // namespace sys
