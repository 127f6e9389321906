/*
 * Parses the arguments and chooses between the window and the command line. The command line
 * receives the whole parse result, not just its value.
 */
#include "kv_wexel/kv_wexel_main.h"

#include "kv_wexel/command_line.h"
#include "kv_wexel/dialogs/window_start.h"
#include "kv_wexel/platform/command_line_console.h"

namespace kvwexel {

int KvWexelMain(const std::vector<std::string>& args, sys::Console& console) {
    Result<RunArguments> arguments = ParseRunArguments(args);
    if (OpensWindow(arguments)) return RunKvWexelWindow(*arguments);
    return KvWexelCommandLine(arguments, console);
}

int KvWexelProgram(const std::vector<std::string>& args) {
    Result<RunArguments> arguments = ParseRunArguments(args);
    if (OpensWindow(arguments)) return RunKvWexelWindow(*arguments);
    // Created only after the window branch, since its constructor may join or open a console.
    CommandLineConsole console;
    return console.Finish(KvWexelCommandLine(arguments, console.Streams()));
}

}  // namespace kvwexel
