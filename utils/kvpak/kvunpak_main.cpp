// kvunpak -l|-t|-x <archive> [folder]: lists, verifies or extracts an archive.
#include "kvpak/kvunpak.h"
#include "sys/program_arguments.h"

int main(int argc, char** argv) {
    return KvunpakMain(sys::ProgramArguments(argc, argv), sys::StandardConsole());
}
