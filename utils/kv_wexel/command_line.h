// kv_wexel with arguments: one action on the stored settings, without a
// window, for terminals, makefiles and CI.
#pragma once

#include <string>
#include <vector>

namespace kvwexel {

// Prints the usage to standard output; status 0.
int PrintUsage();

// Runs the action the arguments (without the program name) ask for and
// returns the exit status: 1 when the action refused to run or the settings
// could not be read or given, 2 for arguments that make no command, else
// kvbat's status (0 when nothing was run).
int KvWexelCommandLine(const std::vector<std::string>& args);

}  // namespace kvwexel
