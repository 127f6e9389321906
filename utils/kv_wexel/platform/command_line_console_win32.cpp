// Windows: the console of a command-line run of kv_wexel.exe, the window
// program.
#include "kv_wexel/platform/command_line_console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>

namespace kvwexel {
namespace {

bool HasConsole() {
    DWORD process;
    return GetConsoleProcessList(&process, 1) != 0;
}

bool LeadsSomewhere(DWORD standardHandle) {
    const HANDLE handle = GetStdHandle(standardHandle);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Points one standard stream at the console: the system's handle, the C
// runtime's descriptor (which the programs started for a script inherit)
// and its FILE.
void PointAtConsole(DWORD standardHandle, int descriptor, std::FILE* stream, const char* device, const char* mode) {
    if (!std::freopen(device, mode, stream)) return;
    const int opened = _fileno(stream);
    if (opened >= 0 && opened != descriptor) _dup2(opened, descriptor);
    SetStdHandle(standardHandle, reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
}

}  // namespace

CommandLineConsole::CommandLineConsole() {
    if (HasConsole()) return;
    const bool input = LeadsSomewhere(STD_INPUT_HANDLE);
    const bool output = LeadsSomewhere(STD_OUTPUT_HANDLE);
    const bool error = LeadsSomewhere(STD_ERROR_HANDLE);
    // The scripts' interpreter runs in this console too, so a run whose
    // streams are all redirected still joins its starter's console; it
    // opens one of its own only when something would otherwise be lost.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (input && output && error) return;
        if (!AllocConsole()) return;
        own_ = true;
    }
    if (!input) PointAtConsole(STD_INPUT_HANDLE, 0, stdin, "CONIN$", "r");
    if (!output) PointAtConsole(STD_OUTPUT_HANDLE, 1, stdout, "CONOUT$", "w");
    if (!error) PointAtConsole(STD_ERROR_HANDLE, 2, stderr, "CONOUT$", "w");
}

int CommandLineConsole::Finish(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    if (!own_) return status;
    std::fputs("\nPress any key to close this window . . . ", stdout);
    std::fflush(stdout);
    const HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) return status;
    FlushConsoleInputBuffer(input);
    for (;;) {
        INPUT_RECORD record;
        DWORD read = 0;
        if (!ReadConsoleInputW(input, &record, 1, &read) || read == 0) break;
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
    }
    CloseHandle(input);
    return status;
}

}  // namespace kvwexel
