// Stands in for the command line on Windows until it builds there: the
// window works, an action is refused as a usage error.
#include "kv_wexel/command_line.h"

#include <cstdio>

namespace kvwexel {

int KvWexelCommandLine(const Result<RunArguments>&, sys::Console& console) {
    std::fputs("kv_wexel: this Windows build has no actions yet; without one it opens the window\n", console.err);
    return 2;
}

}  // namespace kvwexel
