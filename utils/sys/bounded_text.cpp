#include "sys/bounded_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace sys {

void FormatBounded(char* buffer, std::size_t size, const char* format, ...) {
    if (!buffer || size == 0) return;
    std::vector<char> scratch(65536);
    va_list args;
    va_start(args, format);
    std::vsnprintf(scratch.data(), scratch.size(), format, args);
    va_end(args);
    CopyBounded(buffer, scratch.data(), size);
}

void CopyBounded(char* buffer, const char* text, std::size_t size) {
    if (!buffer || !text || size == 0) return;
    std::size_t length = strnlen(text, size - 1);
    std::memcpy(buffer, text, length);
    std::memset(buffer + length, 0, size - length);
}

}  // namespace sys
