// kvbat: runs a .bat script in the current folder as the Windows command
// interpreter would.
#include "kvbat/kvbat_main.h"
#include "sys/console_program.h"

int main(int argc, char** argv) { return sys::RunConsoleProgram(argc, argv, KvbatMain); }
