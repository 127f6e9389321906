// Cutting the paths the user entered at their last separator, and taking a
// relative one from a folder. On Windows only the backslash separates; on
// Linux '/' does as well, so a path picked in a Linux folder chooser cuts
// where the user expects. Each function takes the rule, so both are tested
// on either system; the default is this system's.
#pragma once

#include <string>
#include <string_view>

namespace kvwexel {

enum class PathRule {
    Windows,  // only '\' separates; "C:...", "\..." and "\\server\share" are not relative
    Linux,    // '\' and '/' separate; a path from the root starts with '/'
};

// The rule of the system this program was built for.
PathRule SystemPathRule();

bool IsPathSeparator(char c, PathRule rule = SystemPathRule());

// The position of the last separator, or npos when there is none.
std::size_t LastSeparator(std::string_view path, PathRule rule = SystemPathRule());

// The text before the last separator (all of it when there is none).
std::string BeforeLastSeparator(std::string_view path, PathRule rule = SystemPathRule());

// The text after the last separator (all of it when there is none; empty
// when the path ends in a separator).
std::string AfterLastSeparator(std::string_view path, PathRule rule = SystemPathRule());

// The text up to and including the last separator, the folder above with
// its trailing separator (empty when there is none).
std::string ThroughLastSeparator(std::string_view path, PathRule rule = SystemPathRule());

// A path the user gave, taken from the folder when it is relative, with
// its "." parts dropped and its ".." parts going up; a path that is not
// relative (or is empty) is left as it is. Windows: a drive letter, a
// leading backslash or a UNC path; Linux: a leading '/'.
std::string AbsoluteUserPath(std::string_view path, std::string_view folder, PathRule rule = SystemPathRule());

}  // namespace kvwexel
