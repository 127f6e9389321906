#include "kv_wexel/kv_wexel_main.h"

#include "kv_wexel/command_line.h"
#include "kv_wexel/dialogs/application.h"

namespace kvwexel {

int KvWexelMain(const std::vector<std::string>& args, sys::Console& console) {
    if (std::optional<WindowArguments> window = ParseWindowArguments(args)) return RunKvWexelWindow(*window);
    return KvWexelCommandLine(args, console);
}

}  // namespace kvwexel
