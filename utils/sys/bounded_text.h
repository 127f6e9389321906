// Text into fixed buffers, for the fields of formats that have them (the
// name field of an archive entry): cut to fit, the rest zero-filled.
#pragma once

#include <cstddef>

namespace sys {

// Copies at most size - 1 characters of text into buffer and zero-fills the
// rest of it. Does nothing when buffer or text is missing or size is 0.
void CopyBounded(char* buffer, const char* text, std::size_t size);

}  // namespace sys
