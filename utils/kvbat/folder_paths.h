// Path texts of a script made absolute against the script's current folder.
// The interpreter keeps its current folder itself (programs get it as their
// working folder), so every relative path goes through here.
#pragma once

#include <string>
#include <string_view>

namespace kvbat {

// Backslashes become '/'.
std::string WithSlashes(std::string_view text);

// The path text with backslashes turned into '/', joined to the folder
// unless it is absolute, with "." and ".." parts and doubled separators
// folded away (as the interpreter shows full paths).
std::string AbsolutePath(std::string_view currentFolder, std::string_view pathText);

// Everything before the last '/' ("/" for a top-level name, "" for none).
std::string ParentOf(std::string_view path);
// Everything after the last '/'.
std::string NameOf(std::string_view path);

}  // namespace kvbat
