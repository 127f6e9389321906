// Path texts as the user and the scripts write them, taken apart at their
// separators. Which characters separate is a PathRule: on Windows only the
// backslash; on Linux '/' as well, so a path picked in a Linux folder chooser
// or written on a Linux command line cuts where its user expects. Each
// function takes the rule, so both rules are tested on either system.
#pragma once

#include <string>
#include <string_view>

namespace sys {

enum class PathRule {
    Windows,  // only '\' separates; "C:...", "\..." and "\\server\share" are not relative
    Linux,    // '\' and '/' separate; a path from the root starts with '/'
};

// The rule of the system this program was built for.
constexpr PathRule SystemPathRule() {
#ifdef _WIN32
    return PathRule::Windows;
#else
    return PathRule::Linux;
#endif
}

bool IsPathSeparator(char c, PathRule rule);

// The position of the last separator, or npos when there is none.
std::size_t LastSeparator(std::string_view path, PathRule rule);

// The text before the last separator (all of it when there is none).
std::string BeforeLastSeparator(std::string_view path, PathRule rule);

// The text after the last separator (all of it when there is none; empty
// when the path ends in a separator).
std::string AfterLastSeparator(std::string_view path, PathRule rule);

// The text up to and including the last separator, the folder above with
// its trailing separator (empty when there is none).
std::string ThroughLastSeparator(std::string_view path, PathRule rule);

// Whether a path is taken from a folder: Windows: it starts with neither a
// drive letter ("C:"), nor a backslash (the root, a UNC path); Linux: it
// does not start with '/'. An empty path is relative.
bool IsRelativePath(std::string_view path, PathRule rule);

// The path with its "." parts and its doubled separators dropped and each
// ".." taking the part before it away. The leading parts stay: a drive, the
// root (on Linux one separator however many are written), the two
// backslashes of a UNC path; ".." never removes them. The separators that
// stay are the ones written, and the path ends in a separator when it did.
// A relative path stays relative: the ".." parts that go above its folder
// stay, a separator after a "." part starts no root, and one that folds to
// nothing is empty (its folder).
std::string FoldDotParts(std::string_view path, PathRule rule);

// A path taken from a folder when it is relative (joined to it, then folded
// as above); a path that is not relative, or is empty, is left as it is.
std::string AbsolutePathText(std::string_view path, std::string_view folder, PathRule rule);

// The last part of a path text and the text before it, cutting at either
// slash: BaseName is the whole text and FolderName empty when it has none.
std::string BaseName(std::string_view pathText);
std::string FolderName(std::string_view pathText);

}  // namespace sys
