// The window of a build that has none: an action must be given.
#include <cstdio>

#include "kv_wexel/dialogs/application.h"

namespace kvwexel {

int RunKvWexelWindow(const RunArguments&) {
    std::fputs("kv_wexel: this build has no window; give an action (see --help).\n", stderr);
    return 2;
}

}  // namespace kvwexel
