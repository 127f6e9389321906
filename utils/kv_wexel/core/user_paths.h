// Cutting the paths the user entered at their last separator. On Windows
// only the backslash separates; on Linux '/' does as well, so a path picked
// in a Linux folder chooser cuts where the user expects.
#pragma once

#include <string>
#include <string_view>

namespace kvwexel {

bool IsPathSeparator(char c);

// The position of the last separator, or npos when there is none.
std::size_t LastSeparator(std::string_view path);

// The text before the last separator (all of it when there is none).
std::string BeforeLastSeparator(std::string_view path);

// The text after the last separator (all of it when there is none; empty
// when the path ends in a separator).
std::string AfterLastSeparator(std::string_view path);

// The text up to and including the last separator, the folder above with
// its trailing separator (empty when there is none).
std::string ThroughLastSeparator(std::string_view path);

}  // namespace kvwexel
