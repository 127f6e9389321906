// palgen [options] <folder>: the palette and lighting table of a texture folder.
#include "palgen/driver.h"
#include "sys/console_program.h"

int main(int argc, char** argv) {
    return sys::RunConsoleProgram(argc, argv,
                                  [](const auto& args, auto& console) { return PalgenMain(args, console); });
}
