#include "kv_wexel/core/user_paths.h"

namespace kvwexel {

bool IsPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\';
#else
    return c == '\\' || c == '/';
#endif
}

std::size_t LastSeparator(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1])) return i - 1;
    }
    return std::string_view::npos;
}

std::string BeforeLastSeparator(std::string_view path) {
    return std::string(path.substr(0, LastSeparator(path)));
}

std::string AfterLastSeparator(std::string_view path) {
    const std::size_t separator = LastSeparator(path);
    if (separator == std::string_view::npos) return std::string(path);
    return std::string(path.substr(separator + 1));
}

std::string ThroughLastSeparator(std::string_view path) {
    const std::size_t separator = LastSeparator(path);
    if (separator == std::string_view::npos) return "";
    return std::string(path.substr(0, separator + 1));
}

}  // namespace kvwexel
