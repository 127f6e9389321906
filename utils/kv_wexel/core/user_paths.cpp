/*
 * Cuts user-entered paths at their last separator and makes relative ones absolute, by text alone
 * and without looking at the disk. The PathRule passed in decides which characters separate.
 * AbsoluteUserPath joins a relative path to a folder and has NormalPath resolve its dots.
 */
#include "kv_wexel/core/user_paths.h"

#include <vector>

namespace kvwexel {

namespace {

// The path must not be empty, since front() has no meaning then; AbsoluteUserPath tests for that
// first.
bool IsRelative(std::string_view path, PathRule rule) {
    if (rule == PathRule::Linux) return path.front() != '/';
    const bool driveLetter = path.size() >= 2 && path[1] == ':';
    return !driveLetter && path.front() != '\\';
}

// The path with empty and "." parts dropped and ".." taking the part before
// it away; the leading parts (the root, a drive, a share's two slashes)
// stay. It ends in a separator when the user's text did.
std::string NormalPath(std::string_view path, char separator, bool endsInSeparator) {
    std::vector<std::string_view> parts;
    bool named = false;  // past the leading empty parts
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find(separator, start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (part == "..") {
            // The first part and leading empty parts are never removed, so ".." cannot climb above
            // the root: /a/../../b becomes /b.
            if (parts.size() > 1 && !parts.back().empty()) parts.pop_back();
        } else if (part != "." && !(part.empty() && named)) {
            parts.push_back(part);
            named = named || !part.empty();
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += separator;
        joined += parts[i];
    }
    // When only the root's empty part is left, as for /a/.., the joined text is empty and needs
    // its separator back.
    if (joined.empty() || (endsInSeparator && joined.back() != separator)) joined += separator;
    return joined;
}

}  // namespace

bool IsPathSeparator(char c, PathRule rule) { return c == '\\' || (rule == PathRule::Linux && c == '/'); }

std::size_t LastSeparator(std::string_view path, PathRule rule) {
    // Counts one above the index, so the unsigned counter stops at 0 without wrapping.
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1], rule)) return i - 1;
    }
    return std::string_view::npos;
}

std::string BeforeLastSeparator(std::string_view path, PathRule rule) {
    // Without a separator the length is npos, and the whole path comes back.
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

std::string AbsoluteUserPath(std::string_view path, std::string_view folder, PathRule rule) {
    // Empty and absolute paths come back as typed, dots included.
    if (path.empty() || !IsRelative(path, rule)) return std::string(path);
    const char separator = rule == PathRule::Windows ? '\\' : '/';
    std::string joined(folder);
    if (joined.empty() || joined.back() != separator) joined += separator;
    joined += path;
    // For example, ../x/ in /home/u gives /home/x/, with the final slash kept.
    return NormalPath(joined, separator, path.back() == separator);
}

}  // namespace kvwexel
