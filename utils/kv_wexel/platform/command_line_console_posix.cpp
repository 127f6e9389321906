// Linux: a command line always runs in the terminal or the redirection it
// was given.
#include "kv_wexel/platform/command_line_console.h"

namespace kvwexel {

CommandLineConsole::CommandLineConsole() : streams_(sys::StandardConsole()) {}

int CommandLineConsole::Finish(int status) { return status; }

}  // namespace kvwexel
