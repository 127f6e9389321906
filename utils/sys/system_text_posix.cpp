// Linux: scripts keep the tool set's UTF-8.
#include "sys/system_text.h"

namespace sys {

std::optional<std::string> ToBatchText(std::string_view utf8, BatchConsole) { return std::string(utf8); }

std::string BatchTextName(BatchConsole) { return "UTF-8"; }

}  // namespace sys
