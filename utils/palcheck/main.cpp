// palcheck [--html FILE] [--csv FILE] <gfx> [<gfx8>]: what the palette did to
// each texture of a set.
#include "palcheck/palcheck.h"
#include "sys/console_program.h"

int main(int argc, char** argv) { return sys::RunConsoleProgram(argc, argv, palcheck::PalcheckMain); }
