// palgen [options] <folder>: the palette and lighting table of a texture folder.
#include "palgen/driver.h"
#include "sys/program_arguments.h"

int main(int argc, char** argv) {
    return PalgenMain(sys::ProgramArguments(argc, argv), sys::StandardConsole());
}
