// The one entry shape of the tool set's programs: int XxxMain(args, console),
// where args are the words of the command line after the program name and
// console is where the program talks to its user; main only hands them over.
#pragma once

#include <string>
#include <vector>

#include "sys/console.h"

namespace sys {

inline std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace sys
