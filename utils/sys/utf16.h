// UTF-16 in little-endian byte order, the form of the Windows registry
// editor's exports and of the system's wide-character calls, to and from
// the UTF-8 the tool set uses inside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sys {

// The UTF-8 text of little-endian UTF-16 bytes; nothing when the bytes are
// not whole UTF-16 (an odd count, a lone surrogate).
std::optional<std::string> Utf8FromUtf16Le(std::string_view bytes);

// The little-endian UTF-16 bytes of a UTF-8 text; nothing when the text is
// not UTF-8.
std::optional<std::string> Utf16LeFromUtf8(std::string_view text);

}  // namespace sys
