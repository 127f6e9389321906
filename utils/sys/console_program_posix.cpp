// Linux: the terminal shows UTF-8 as it is, and a program never owns the
// terminal it runs in, so the program runs as it is.
#include "sys/console_program.h"

#include "sys/program_arguments.h"

namespace sys {

int RunConsoleProgram(int argc, char** argv, const ProgramMain& main, const NoticeBeforeRun& askFirst) {
    return RunInConsole(ProgramArguments(argc, argv), StandardConsole(), nullptr, main, askFirst);
}

}  // namespace sys
