// kvcsv: converts the data tables below the working folder (no arguments).
#include "kvcsv/kvcsv.h"
#include "sys/program_arguments.h"

int main(int argc, char** argv) {
    return KvcsvMain(sys::ProgramArguments(argc, argv), sys::StandardConsole());
}
