// Text at the Win32 boundary: UTF-8 inside the tool set, UTF-16 at every
// call of the wide-character API. For the Win32 source files only.
#pragma once

#include <string>
#include <string_view>

namespace sys {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The text of a Win32 error code (GetLastError), without the line end.
std::string SystemErrorText(unsigned long code);

}  // namespace sys
