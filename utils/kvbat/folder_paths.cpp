/*
 * Turns script path texts into full '/' paths and cuts them into folder and name. AbsolutePath
 * replaces backslashes first because the sys helpers are called with Linux path rules; ParentOf
 * and NameOf do no such replacing.
 */
#include "kvbat/folder_paths.h"

#include <algorithm>

#include "sys/path_text.h"

namespace kvbat {

std::string WithSlashes(std::string_view text) {
    std::string result(text);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string AbsolutePath(std::string_view currentFolder, std::string_view pathText) {
    const std::string text = WithSlashes(pathText);
    std::string folded = sys::FoldDotParts(
        sys::IsRelativePath(text, sys::PathRule::Linux) ? std::string(currentFolder) + "/" + text : text,
        sys::PathRule::Linux);
    // The interpreter shows full paths without a closing separator.
    if (folded.size() > 1 && folded.back() == '/') folded.pop_back();
    return folded;
}

std::string ParentOf(std::string_view path) {
    const std::size_t slash = sys::LastSeparator(path, sys::PathRule::Linux);
    if (slash == std::string_view::npos) return "";
    // A slash at index 0 is the root itself, so "/a" gives "/" and "/a/b" gives "/a".
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

std::string NameOf(std::string_view path) { return sys::AfterLastSeparator(path, sys::PathRule::Linux); }

}  // namespace kvbat
