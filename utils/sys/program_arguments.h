// The one entry shape of the tool set's programs: int XxxMain(args, console),
// where args are the words of the command line after the program name and
// console is where the program talks to its user; main only hands them over.
#pragma once

#include <string>
#include <vector>

#include "sys/console.h"

namespace sys {

// The words of the command line after the program name, in UTF-8. On Linux
// they are argv's; on Windows they come from the wide command line, so every
// name Windows can hold arrives whole (argv holds the ANSI code page's).
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace sys
