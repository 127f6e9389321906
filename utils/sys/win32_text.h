// Text at the Win32 boundary: UTF-8 inside the tool set, UTF-16 at every
// call of the wide-character API. For the Win32 source files only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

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
