#include "sys/program_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "sys/win32_text.h"

namespace sys {

std::vector<std::string> ProgramArguments(int, char**) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; words && i < count; ++i) arguments.push_back(Narrow(words[i]));
    if (words) LocalFree(words);
    return arguments;
}

}  // namespace sys
