// Windows: text for a console goes through the wide console API, and a
// console that is the program's own stays open until a key is pressed.
#include "sys/console_program.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

#include "sys/console_text.h"
#include "sys/program_arguments.h"

namespace sys {
namespace {

constexpr DWORD kPipeBytes = 64 << 10;
constexpr DWORD kConsoleWriteUnits = 8192;

HANDLE StreamHandle(std::FILE* stream) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))); }

bool IsConsole(HANDLE handle) {
    DWORD mode;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// The console is the program's own when no other process is attached to it
// (no prompt started the program: Explorer did, or a shortcut) and both its
// input and its output are that console.
bool ConsoleIsOwn(HANDLE input, HANDLE output) {
    if (!IsConsole(input) || !IsConsole(output)) return false;
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

// A console's text, carried through a pipe: the program writes its UTF-8 to
// the pipe's stream as to any file (no buffer, so it shows as it is
// written), and a thread reads it and writes it to the console as UTF-16.
// The process's own standard handles are left as they are.
class WideConsoleOutput {
public:
    explicit WideConsoleOutput(HANDLE console) : console_(console) {
        HANDLE writeEnd;
        if (!CreatePipe(&readEnd_, &writeEnd, nullptr, kPipeBytes)) {
            readEnd_ = nullptr;
            return;
        }
        int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_WRONLY | _O_TEXT);
        if (descriptor == -1) {
            CloseHandle(writeEnd);
            return;
        }
        stream_ = _fdopen(descriptor, "wt");
        if (!stream_) {
            _close(descriptor);
            return;
        }
        std::setvbuf(stream_, nullptr, _IONBF, 0);
        forwarder_ = std::thread([this] { Forward(); });
    }
    // Everything written is on the console when this returns.
    ~WideConsoleOutput() {
        if (stream_) std::fclose(stream_);
        if (forwarder_.joinable()) forwarder_.join();
        if (readEnd_) CloseHandle(readEnd_);
    }
    WideConsoleOutput(const WideConsoleOutput&) = delete;
    WideConsoleOutput& operator=(const WideConsoleOutput&) = delete;

    // Null when the pipe could not be made: the program then writes to the
    // console as it is.
    std::FILE* Stream() const { return stream_; }

private:
    // Until every copy of the write end is closed.
    void Forward() {
        ConsoleTextDecoder decoder;
        std::u16string text;
        char bytes[4096];
        DWORD got = 0;
        while (ReadFile(readEnd_, bytes, sizeof bytes, &got, nullptr)) {
            text.clear();
            decoder.Decode(std::string_view(bytes, got), text);
            Show(text);
        }
        text.clear();
        decoder.Finish(text);
        Show(text);
    }

    // A console that stops taking text (it was closed) is written to no
    // more; the pipe is still read, so the program never waits on it.
    void Show(const std::u16string& text) {
        for (std::size_t at = 0; at < text.size() && !consoleGone_;) {
            DWORD units = static_cast<DWORD>(std::min<std::size_t>(text.size() - at, kConsoleWriteUnits));
            DWORD written = 0;
            if (!WriteConsoleW(console_, reinterpret_cast<const wchar_t*>(text.data() + at), units, &written,
                               nullptr) ||
                written == 0) {
                consoleGone_ = true;
            }
            at += written;
        }
    }

    HANDLE console_;
    HANDLE readEnd_ = nullptr;
    std::FILE* stream_ = nullptr;
    bool consoleGone_ = false;
    std::thread forwarder_;
};

class OwnConsoleKeys : public ConsoleKeys {
public:
    explicit OwnConsoleKeys(HANDLE input) : input_(input) {}

    void Forget() override { FlushConsoleInputBuffer(input_); }

    std::optional<char32_t> Next() override {
        for (;;) {
            INPUT_RECORD record;
            DWORD got = 0;
            if (!ReadConsoleInputW(input_, &record, 1, &got) || got == 0) return std::nullopt;
            if (record.EventType != KEY_EVENT) continue;
            const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
            if (key.bKeyDown && !IsModifier(key.wVirtualKeyCode)) return static_cast<char32_t>(key.uChar.UnicodeChar);
        }
    }

private:
    static bool IsModifier(WORD virtualKey) {
        switch (virtualKey) {
            case VK_SHIFT:
            case VK_CONTROL:
            case VK_MENU:
            case VK_LWIN:
            case VK_RWIN:
            case VK_CAPITAL:
            case VK_NUMLOCK:
            case VK_SCROLL:
                return true;
            default:
                return false;
        }
    }

    HANDLE input_;
};

}  // namespace

int RunConsoleProgram(int argc, char** argv, const ProgramMain& main, const NoticeBeforeRun& askFirst) {
    std::vector<std::string> args = ProgramArguments(argc, argv);
    Console console = StandardConsole();
    HANDLE input = StreamHandle(stdin);
    HANDLE output = StreamHandle(stdout);
    HANDLE error = StreamHandle(stderr);
    // Asked before anything else runs: a process attached later does not
    // make the console shared.
    bool own = ConsoleIsOwn(input, output);

    // Output and error on one console share one stream, so they keep their
    // order there.
    std::optional<WideConsoleOutput> wide;
    if (IsConsole(output) || IsConsole(error)) {
        wide.emplace(IsConsole(output) ? output : error);
        if (std::FILE* stream = wide->Stream()) {
            if (IsConsole(output)) console.out = stream;
            if (IsConsole(error)) console.err = stream;
        }
    }
    OwnConsoleKeys keys(input);
    return RunInConsole(args, console, own ? &keys : nullptr, main, askFirst);
}

}  // namespace sys
