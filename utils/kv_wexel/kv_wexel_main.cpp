#include "kv_wexel/kv_wexel_main.h"

#include "kv_wexel/command_line.h"
#include "kv_wexel/dialogs/window_start.h"

namespace kvwexel {

int KvWexelMain(const std::vector<std::string>& args, sys::Console& console) {
    Result<RunArguments> arguments = ParseRunArguments(args);
    if (OpensWindow(arguments)) return RunKvWexelWindow(*arguments);
    return KvWexelCommandLine(arguments, console);
}

}  // namespace kvwexel
