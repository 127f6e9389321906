#include "sys/console_program.h"

#include <cstdio>

namespace sys {
namespace {

constexpr char32_t kEscape = 0x1B;

void FlushBoth(Console& console) {
    std::fflush(console.out);
    std::fflush(console.err);
}

// Prints the notice and asks; a key other than Y, N or Esc is passed over.
// Input that ends counts as no.
bool AgreesToGoOn(Console& console, ConsoleKeys& keys, const std::string& notice) {
    FlushBoth(console);
    keys.Forget();
    std::fputs(notice.c_str(), console.out);
    std::fputs("Go on? (Y/N) ", console.out);
    std::fflush(console.out);
    for (;;) {
        std::optional<char32_t> key = keys.Next();
        if (key == U'y' || key == U'Y') {
            std::fputs("Y\n", console.out);
            return true;
        }
        if (!key || key == U'n' || key == U'N' || key == kEscape) {
            std::fputs("N\n", console.out);
            return false;
        }
    }
}

// The console window closes when the program ends: what it printed stays in
// sight until the user is done reading.
void WaitBeforeClosing(Console& console, ConsoleKeys& keys) {
    FlushBoth(console);
    keys.Forget();
    std::fputs("\nPress any key to close this window . . . ", console.out);
    std::fflush(console.out);
    (void)keys.Next();
}

}  // namespace

bool AsksForHelp(const std::vector<std::string>& args) {
    for (const std::string& word : args) {
        if (word == "/?" || word == "-h" || word == "--help") return true;
    }
    return false;
}

int RunInConsole(const std::vector<std::string>& args, Console& console, ConsoleKeys* ownKeys, const ProgramMain& main,
                 const NoticeBeforeRun& askFirst) {
    std::optional<std::string> notice;
    if (ownKeys && askFirst && !AsksForHelp(args)) notice = askFirst(args);
    int status;
    if (notice && !AgreesToGoOn(console, *ownKeys, *notice)) {
        std::fputs("Nothing was done.\n", console.out);
        status = 1;
    } else {
        status = main(args, console);
    }
    if (ownKeys) WaitBeforeClosing(console, *ownKeys);
    FlushBoth(console);
    return status;
}

}  // namespace sys
