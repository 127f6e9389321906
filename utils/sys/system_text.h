// Text in the form the system's own programs read from files such as batch
// scripts: on Windows the active code page (GetACP), single-byte text; on
// Linux the tool set's UTF-8, unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sys {

// The UTF-8 text in the system code page; nothing when a character has no
// exact counterpart there (it is never replaced by '?' or a look-alike).
std::optional<std::string> ToSystemCodePage(std::string_view utf8);

// The system code page's name for messages: "Windows code page 1252", or
// "UTF-8" on Linux.
std::string SystemCodePageName();

}  // namespace sys
