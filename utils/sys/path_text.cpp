#include "sys/path_text.h"

#include <vector>

namespace sys {

bool IsPathSeparator(char c, PathRule rule) { return c == '\\' || (rule == PathRule::Linux && c == '/'); }

std::size_t LastSeparator(std::string_view path, PathRule rule) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1], rule)) return i - 1;
    }
    return std::string_view::npos;
}

std::string BeforeLastSeparator(std::string_view path, PathRule rule) {
    return std::string(path.substr(0, LastSeparator(path, rule)));
}

std::string AfterLastSeparator(std::string_view path, PathRule rule) {
    const std::size_t separator = LastSeparator(path, rule);
    if (separator == std::string_view::npos) return std::string(path);
    return std::string(path.substr(separator + 1));
}

std::string ThroughLastSeparator(std::string_view path, PathRule rule) {
    const std::size_t separator = LastSeparator(path, rule);
    if (separator == std::string_view::npos) return "";
    return std::string(path.substr(0, separator + 1));
}

bool IsRelativePath(std::string_view path, PathRule rule) {
    if (path.empty()) return true;
    if (rule == PathRule::Linux) return path.front() != '/';
    const bool driveLetter = path.size() >= 2 && path[1] == ':';
    return !driveLetter && path.front() != '\\';
}

std::string FoldDotParts(std::string_view path, PathRule rule) {
    struct Part {
        std::string_view name;
        char following = 0;  // the separator written after it
    };
    std::vector<Part> parts;
    std::size_t leading = 0;  // the parts ".." never takes away: the root, a UNC path's two, a drive
    bool named = false;       // past the leading parts: a separator no longer starts a root
    for (std::size_t start = 0;;) {
        std::size_t end = start;
        while (end < path.size() && !IsPathSeparator(path[end], rule)) ++end;
        const std::string_view name = path.substr(start, end - start);
        const char separator = end < path.size() ? path[end] : 0;
        // The root is one separator on Linux; a UNC path's two stay.
        const bool doubledRoot = rule == PathRule::Linux && !parts.empty() && parts.back().name.empty();
        const bool drive = rule == PathRule::Windows && start == 0 && name.size() >= 2 && name[1] == ':';
        if (name == "..") {
            if (parts.size() > leading && parts.back().name != "..") {
                parts.pop_back();
            } else if (leading == 0) {
                parts.push_back({name, separator});  // a relative path going above its folder
            }
        } else if (name != "." && !(name.empty() && (named || doubledRoot))) {
            parts.push_back({name, separator});
            if (!named && (name.empty() || drive)) ++leading;
        }
        named = named || !name.empty();
        if (end == path.size()) break;
        start = end + 1;
    }
    const bool endsInSeparator = !path.empty() && IsPathSeparator(path.back(), rule);
    std::string folded;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        folded += parts[i].name;
        // A leading empty part is the root: its separator belongs to it.
        const bool separated = i + 1 < parts.size() || parts[i].name.empty() || endsInSeparator;
        if (separated && parts[i].following) folded += parts[i].following;
    }
    // A relative path that folds to nothing is its folder: "", never the root.
    if (endsInSeparator && !folded.empty() && !IsPathSeparator(folded.back(), rule)) folded += path.back();
    // Nor does a relative one become a drive's ("a\..\C:x" names a file "C:x").
    if (rule == PathRule::Windows && IsRelativePath(path, rule) && !IsRelativePath(folded, rule))
        folded = ".\\" + folded;
    return folded;
}

std::string AbsolutePathText(std::string_view path, std::string_view folder, PathRule rule) {
    if (path.empty() || !IsRelativePath(path, rule)) return std::string(path);
    const char separator = rule == PathRule::Windows ? '\\' : '/';
    std::string joined(folder);
    if (joined.empty() || !IsPathSeparator(joined.back(), rule)) joined += separator;
    joined += path;
    return FoldDotParts(joined, rule);
}

std::string UserPathText(std::string_view path, PathRule rule) {
    std::string text(path);
    if (rule == PathRule::Windows) {
        for (char& c : text) {
            if (c == '/') c = '\\';
        }
    }
    return text;
}

std::string BaseName(std::string_view pathText) { return AfterLastSeparator(pathText, PathRule::Linux); }

std::string FolderName(std::string_view pathText) {
    const std::size_t separator = LastSeparator(pathText, PathRule::Linux);
    return std::string(separator == std::string_view::npos ? std::string_view() : pathText.substr(0, separator));
}

}  // namespace sys
