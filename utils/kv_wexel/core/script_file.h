// Writing a finished script text to its file, in one piece.
#pragma once

#include <string>

#include "kv_wexel/core/user_interface.h"

namespace kvwexel {

// True when the text is at most kMaxScriptLength characters; else shows an
// error naming the script.
bool ScriptFitsLimit(UserInterface& ui, const std::string& scriptPath, const std::string& text);

// Writes the text (checked with ScriptFitsLimit first) to scriptPath,
// replacing an old file. Shows an error and returns false when the file
// cannot be created or written.
bool WriteScriptFile(UserInterface& ui, const std::string& scriptPath, const std::string& text);

}  // namespace kvwexel
