// Windows: the console of a command-line run of kv_wexel.exe, the window
// program.
#include "kv_wexel/platform/command_line_console.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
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

// A stream on the console in place of a standard one: the system's handle
// and the C runtime's descriptor (which the programs started for a script
// inherit) lead there too. The runtime's own FILE of a stream that was never
// open cannot be reopened, so the run gets a FILE of its own. Nothing when
// the console cannot be opened.
std::FILE* OpenOnConsole(DWORD standardHandle, int descriptor, const wchar_t* device, const char* mode) {
    const HANDLE handle = CreateFileW(device, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    const int opened = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_TEXT);
    if (opened < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    if (_dup2(opened, descriptor) == 0) {
        SetStdHandle(standardHandle, reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
    }
    std::FILE* stream = _fdopen(opened, mode);
    if (stream && mode[0] == 'w') std::setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

}  // namespace

CommandLineConsole::CommandLineConsole() : streams_(sys::StandardConsole()) {
    const bool input = LeadsSomewhere(STD_INPUT_HANDLE);
    const bool output = LeadsSomewhere(STD_OUTPUT_HANDLE);
    const bool error = LeadsSomewhere(STD_ERROR_HANDLE);
    // kv_wexel.com, a prompt's redirections: nothing to do.
    if (input && output && error) return;
    if (!HasConsole() && !AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!AllocConsole()) return;
        own_ = true;
    }
    if (!input) {
        if (std::FILE* stream = OpenOnConsole(STD_INPUT_HANDLE, 0, L"CONIN$", "r")) streams_.in = stream;
    }
    if (!output) {
        if (std::FILE* stream = OpenOnConsole(STD_OUTPUT_HANDLE, 1, L"CONOUT$", "w")) streams_.out = stream;
    }
    if (!error) {
        if (std::FILE* stream = OpenOnConsole(STD_ERROR_HANDLE, 2, L"CONOUT$", "w")) streams_.err = stream;
    }
}

int CommandLineConsole::Finish(int status) {
    std::fflush(streams_.out);
    std::fflush(streams_.err);
    if (!own_) return status;
    std::fputs("\nPress any key to close this window . . . ", streams_.out);
    std::fflush(streams_.out);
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
