// kv_wexel: the map compiling and texture set front end. With arguments it
// performs one action on the command line; without, it is the window.
#include <string>
#include <vector>

#include "kv_wexel/command_line.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return kvwexel::PrintUsage();
    return kvwexel::KvWexelCommandLine(args);
}
