// kvbat: runs a .bat script in the current folder as the Windows command
// interpreter would.
#include "kvbat/kvbat_main.h"
#include "sys/program_arguments.h"

int main(int argc, char** argv) {
    return KvbatMain(sys::ProgramArguments(argc, argv), sys::StandardConsole());
}
