// Linux: scripts keep the tool set's UTF-8.
#include "sys/system_text.h"

namespace sys {

std::optional<std::string> ToSystemCodePage(std::string_view utf8) { return std::string(utf8); }

std::string SystemCodePageName() { return "UTF-8"; }

}  // namespace sys
