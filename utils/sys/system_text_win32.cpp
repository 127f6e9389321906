// Windows: scripts are single-byte text in the active code page.
#include "sys/system_text.h"

#include <windows.h>

#include "sys/win32_text.h"

namespace sys {

std::optional<std::string> ToSystemCodePage(std::string_view utf8) { return ToCodePage(utf8, GetACP()); }

std::string SystemCodePageName() { return "Windows code page " + std::to_string(GetACP()); }

}  // namespace sys
