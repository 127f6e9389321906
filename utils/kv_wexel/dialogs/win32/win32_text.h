// Text across the Win32 API: UTF-8 inside the program, UTF-16 at the call.
#pragma once

#include <string>

namespace kvwexel {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

}  // namespace kvwexel
