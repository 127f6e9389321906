// Starting a program that outlives the request: the front end hands a script
// to a terminal window, or a folder to the desktop, and forgets it.
#pragma once

#include <string>
#include <vector>

#include "kv_wexel/core/outcome.h"

namespace kvwexel {

// Starts a program (a native path) with its argument vector (the first
// argument included) in a working folder, without a shell and without
// waiting for it. The program is not left as a child of this process, so
// nothing needs to collect it when it ends. A failure says why it did not
// start.
Outcome StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingFolder);

}  // namespace kvwexel
