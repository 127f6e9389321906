// Text into fixed buffers, for the fields of formats that have them (the
// name field of an archive entry): cut to fit, the rest zero-filled.
#pragma once

#include <cstddef>

namespace sys {

// printf into buffer, cut to size - 1 characters; the rest of the buffer is
// filled with zero bytes.
void FormatBounded(char* buffer, std::size_t size, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

// Copies at most size - 1 characters of text into buffer and zero-fills the
// rest of it. Does nothing when buffer or text is missing or size is 0.
void CopyBounded(char* buffer, const char* text, std::size_t size);

}  // namespace sys
