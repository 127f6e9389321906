// Writing a finished script text to its file, in one piece.
#pragma once

#include <string>

#include "kv_wexel/core/outcome.h"

namespace kvwexel {

// Success when the text is at most kMaxScriptLength characters; else a
// failure naming the script.
Outcome CheckScriptLength(const std::string& scriptPath, const std::string& text);

// Writes the text (checked with CheckScriptLength first) to scriptPath,
// replacing an old file; a failure when the file cannot be created or
// written.
Outcome WriteScriptFile(const std::string& scriptPath, const std::string& text);

}  // namespace kvwexel
