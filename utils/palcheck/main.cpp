// palcheck [--html FILE] [--csv FILE] <gfx> [<gfx8>]: what the palette did to
// each texture of a set.
#include "palcheck/palcheck.h"
#include "sys/program_arguments.h"

int main(int argc, char** argv) {
    return palcheck::PalcheckMain(sys::ProgramArguments(argc, argv), sys::StandardConsole());
}
