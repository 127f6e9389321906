// kvpak [-userpak|-mappak [archive]]: packs the working folder.
#include "kvpak/kvpak_driver.h"
#include "sys/console_program.h"
#include "sys/large_memory.h"

int main(int argc, char** argv) {
    // The buffers of the files read and compressed grow with the largest
    // file so far; what they leave behind goes back to the system.
    sys::GiveLargeBlocksBack();
    return sys::RunConsoleProgram(argc, argv, KvpakMain, KvpakNoticeBeforeRun);
}
