// kvpak [-userpak|-mappak [archive]]: packs the working folder.
#include "kvpak/kvpak_driver.h"
#include "sys/program_arguments.h"

int main(int argc, char** argv) {
    return KvpakMain(sys::ProgramArguments(argc, argv), sys::StandardConsole());
}
