// kvunpak -l|-t|-x <archive> [folder]: lists, verifies or extracts an archive.
#include "kvpak/kvunpak.h"
#include "sys/console_program.h"

int main(int argc, char** argv) { return sys::RunConsoleProgram(argc, argv, KvunpakMain); }
