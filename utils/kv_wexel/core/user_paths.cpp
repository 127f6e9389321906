#include "kv_wexel/core/user_paths.h"

#include <filesystem>
#include <vector>

namespace kvwexel {

namespace {

bool IsRelative(std::string_view path, PathRule rule) {
    if (rule == PathRule::Linux) return path.front() != '/';
    const bool driveLetter = path.size() >= 2 && path[1] == ':';
    return !driveLetter && path.front() != '\\';
}

// The parts of a backslash path with "." dropped and ".." taking the part
// before it away (never the first one: the drive or the share's root).
std::string NormalWindowsPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find('\\', start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (part == "..") {
            if (parts.size() > 1 && !parts.back().empty()) parts.pop_back();
        } else if (part != ".") {
            parts.push_back(part);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += '\\';
        joined += parts[i];
    }
    return joined;
}

std::string JoinedLinuxPath(std::string_view path, std::string_view folder) {
    std::filesystem::path joined = std::filesystem::path(folder) / std::filesystem::path(path);
    std::string normal = joined.lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/' && path.back() != '/') normal.pop_back();
    return normal;
}

}  // namespace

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

std::string AbsoluteUserPath(std::string_view path, std::string_view folder, PathRule rule) {
    if (path.empty() || !IsRelative(path, rule)) return std::string(path);
    if (rule == PathRule::Linux) return JoinedLinuxPath(path, folder);
    std::string joined(folder);
    if (joined.empty() || joined.back() != '\\') joined += '\\';
    joined += path;
    return NormalWindowsPath(joined);
}

}  // namespace kvwexel
