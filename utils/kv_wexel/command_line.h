// kv_wexel with arguments: one action on the stored settings, without a
// window, for terminals, makefiles and CI.
#pragma once

#include <string>
#include <vector>

#include "kv_wexel/core/run_arguments.h"
#include "sys/console.h"

namespace kvwexel {

// Runs the action the arguments ask for, its messages going to the console,
// and returns the exit status: 1 when the action refused to run or the
// settings could not be read or given, 2 for arguments that make no command,
// else kvbat's status (0 when nothing was run). Scripts run through kvbat on
// the process's own standard handles.
int KvWexelCommandLine(const Result<RunArguments>& arguments, sys::Console& console);

}  // namespace kvwexel
