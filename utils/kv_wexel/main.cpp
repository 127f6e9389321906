// kv_wexel: the map compiling and texture set front end. With arguments it
// performs one action on the command line; without an action (only
// --settings FILE and --set NAME=VALUE, or nothing) it is the window.
#include <string>
#include <vector>

#include "kv_wexel/command_line.h"
#include "kv_wexel/dialogs/application.h"
#include "sys/program_arguments.h"

int main(int argc, char** argv) {
    std::vector<std::string> args = sys::ProgramArguments(argc, argv);
    if (auto window = kvwexel::ParseWindowArguments(args)) return kvwexel::RunKvWexelWindow(argc, argv, *window);
    return kvwexel::KvWexelCommandLine(args, sys::StandardConsole());
}
