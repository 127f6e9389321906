// palfit <dir1> <dir2>: converts the pictures of a folder to the palette.
#include "palfit/palfit.h"
#include "sys/console_program.h"

int main(int argc, char** argv) { return sys::RunConsoleProgram(argc, argv, PalfitMain); }
