/*
 * Fills a fixed-size field with cut or zero-padded text: with size 4, "abcdef" becomes "abc" and a
 * zero.
 */
#include "sys/bounded_text.h"

#include <cstring>

namespace sys {

void CopyBounded(char* buffer, const char* text, std::size_t size) {
    if (!buffer || !text || size == 0) return;
    std::size_t length = strnlen(text, size - 1);
    std::memcpy(buffer, text, length);
    std::memset(buffer + length, 0, size - length);
}

}  // namespace sys
