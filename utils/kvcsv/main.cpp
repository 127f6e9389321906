// kvcsv: converts the data tables below the working folder (no arguments).
#include "kvcsv/kvcsv.h"
#include "sys/console_program.h"

int main(int argc, char** argv) { return sys::RunConsoleProgram(argc, argv, KvcsvMain, KvcsvNoticeBeforeRun); }
