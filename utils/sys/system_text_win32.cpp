// Windows: the command interpreter reads a batch file in its console's input
// code page (by default the OEM one, not the ANSI one of GetACP).
#include "sys/system_text.h"

#include <windows.h>

#include "sys/win32_text.h"

namespace sys {
namespace {

// This program's console's input code page when it has a console (0
// otherwise); else the OEM code page.
struct BatchCodePage {
    unsigned number;
    bool console;
};

BatchCodePage CodePageOf(BatchConsole console) {
    if (console == BatchConsole::ThisOne) {
        if (const UINT own = GetConsoleCP(); own != 0) return {own, true};
    }
    return {GetOEMCP(), false};
}

}  // namespace

std::optional<std::string> ToBatchText(std::string_view utf8, BatchConsole console) {
    bool ascii = true;
    for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(utf8);
    return ToCodePage(utf8, CodePageOf(console).number);
}

std::string BatchTextName(BatchConsole console) {
    const BatchCodePage codePage = CodePageOf(console);
    return (codePage.console ? "the console's code page " : "OEM code page ") + std::to_string(codePage.number);
}

}  // namespace sys
