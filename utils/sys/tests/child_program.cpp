// The program that the process tests start: exits with the status its first
// argument names after printing, one a line, its other arguments, the value
// of KV_CHILD_VALUE and whether its working folder holds a file "marker".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sys/fs.h"
#include "sys/process.h"
#include "sys/program_arguments.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments = sys::ProgramArguments(argc, argv);
    if (arguments.empty()) return 100;
    for (std::size_t i = 1; i < arguments.size(); ++i) std::printf("[%s]\n", arguments[i].c_str());
    std::printf("value: %s\n", sys::EnvironmentVariable("KV_CHILD_VALUE").value_or("(unset)").c_str());
    std::printf("marker: %s\n", sys::Stat("marker").kind == sys::EntryKind::File ? "yes" : "no");
    return std::atoi(arguments[0].c_str());
}
