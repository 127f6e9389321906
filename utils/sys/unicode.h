// The tool set's one converter between UTF-8 (the form of every text inside
// it) and UTF-16 (the form of the system's wide-character calls and of the
// registry editor's exports).
//
// One rule for text that is not well-formed: it is refused. UTF-8 with a
// stray or missing continuation byte, an overlong form, a surrogate or a
// value beyond U+10FFFF, and UTF-16 with a lone surrogate or an odd number
// of bytes convert to nothing; no character is ever replaced or guessed. So
// two different names never become one, and a file read in one form is
// never written back holding characters it did not hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sys {

// The code point that starts at position at of a UTF-8 text, moving at past
// it; nothing (at unchanged) where the text is not well-formed there.
std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& at);

// A code point (at most U+10FFFF, no surrogate) in UTF-8.
std::string Utf8Of(char32_t codePoint);

// Appends a code point (at most U+10FFFF, no surrogate) in UTF-16.
void AppendUtf16(std::u16string& out, char32_t codePoint);

std::optional<std::u16string> Utf16FromUtf8(std::string_view utf8);
std::optional<std::string> Utf8FromUtf16(std::u16string_view utf16);

// The same with UTF-16 as bytes in little-endian order, as files hold it.
std::optional<std::string> Utf8FromUtf16Le(std::string_view bytes);
std::optional<std::string> Utf16LeFromUtf8(std::string_view utf8);

}  // namespace sys
