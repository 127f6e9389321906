// Windows: the C runtime gives standard output no buffer when it counts it
// as a character device, the null device included, so each character of a
// redirected run would be a call of its own. Output that does not reach a
// console gets a buffer here, as on Linux; a console keeps the runtime's way.
#include "sys/console.h"

#include <windows.h>

namespace sys {
namespace {

constexpr std::size_t kOutputBufferBytes = std::size_t(64) << 10;

bool IsConsole(DWORD standardHandle) {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(standardHandle), &mode) != 0;
}

Console MakeStandardConsole() {
    if (!IsConsole(STD_OUTPUT_HANDLE)) std::setvbuf(stdout, nullptr, _IOFBF, kOutputBufferBytes);
    return Console{};
}

}  // namespace

Console& StandardConsole() {
    static Console console = MakeStandardConsole();
    return console;
}

}  // namespace sys
