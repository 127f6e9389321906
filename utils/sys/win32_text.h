// Text at the Win32 boundary: UTF-8 inside the tool set, UTF-16 at every
// call of the wide-character API, converted by sys/unicode.h. For the Win32
// source files only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

// Both directions convert with the one converter. What it refuses (bytes
// that are not UTF-8 going in, a lone surrogate coming out, which Windows
// allows in a name) crosses as '?', one for each byte or unit: '?' is a
// character no Windows file name may hold, so such a path fails every file
// call, names no other file and is shown recognisably in a message.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The UTF-8 text in a single-byte (or double-byte) Windows code page;
// nothing when the text is no valid UTF-8 or a character has no exact
// counterpart there: never a '?' or a look-alike ("best fit") instead.
std::optional<std::string> ToCodePage(std::string_view utf8, unsigned codePage);

// The words of a command line as Windows programs split it (the
// shell's CommandLineToArgvW): the program's name first.
std::vector<std::wstring> SplitCommandLine(std::wstring_view line);

// The text of a Win32 error code (GetLastError), without the line end.
std::string SystemErrorText(unsigned long code);

}  // namespace sys
