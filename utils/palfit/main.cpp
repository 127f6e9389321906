// palfit <dir1> <dir2>: converts the pictures of a folder to the palette.
#include "palfit/palfit.h"
#include "sys/program_arguments.h"

int main(int argc, char** argv) {
    return PalfitMain(sys::ProgramArguments(argc, argv), sys::StandardConsole());
}
