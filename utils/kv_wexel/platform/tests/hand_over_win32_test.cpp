// The hand-overs on Windows: the window's script runs in a console window
// of its own; the command line's runs through cmd.exe in its folder,
// whatever that folder's name holds, and its status comes back.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "kv_wexel/platform/hand_over.h"
#include "test_support.h"

namespace kvwexel {
namespace {

namespace fs = std::filesystem;

// The id of this process's child that runs the named program; 0 when none.
DWORD ChildRunning(const wchar_t* program) {
    DWORD found = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID == GetCurrentProcessId() && lstrcmpiW(entry.szExeFile, program) == 0) {
            found = entry.th32ProcessID;
        }
    }
    CloseHandle(snapshot);
    return found;
}

// The text of the console this process is attached to, its lines joined
// with LF and their trailing blanks cut.
std::string ConsoleText() {
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    std::wstring text;
    if (screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(screen, &info)) {
        std::wstring line(std::size_t(info.dwSize.X), L' ');
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            DWORD read = 0;
            ReadConsoleOutputCharacterW(screen, line.data(), DWORD(line.size()), COORD{0, y}, &read);
            std::wstring row = line.substr(0, read);
            row.erase(row.find_last_not_of(L' ') + 1);
            text += row + L"\n";
        }
    }
    if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
    return std::string(text.begin(), text.end());  // the test's texts are ASCII
}

// Presses Enter in the console this process is attached to.
void PressEnter() {
    HANDLE keys = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    INPUT_RECORD press[2]{};
    for (INPUT_RECORD& record : press) {
        record.EventType = KEY_EVENT;
        record.Event.KeyEvent.wRepeatCount = 1;
        record.Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
        record.Event.KeyEvent.uChar.UnicodeChar = L'\r';
    }
    press[0].Event.KeyEvent.bKeyDown = TRUE;
    DWORD written = 0;
    WriteConsoleInputW(keys, press, 2, &written);
    CloseHandle(keys);
}

// What the window's buttons do: the script goes to the shell, and cmd.exe
// runs it in a console window of its own, shown, not in a console of the
// program's (kv_wexel.com double-clicked has one, hidden while its window is
// open), and that window stays open at the script's pause.
TEST(HandOverWin32Test, TheWindowsScriptRunsInAConsoleWindowOfItsOwnThatStaysOpenAtItsPause) {
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    const HWND ownConsole = GetConsoleWindow();
    ShowWindow(ownConsole, SW_HIDE);
    kvtest::TempDir dir;
    const fs::path folder = dir.path() / "odd & (100) folder";
    fs::create_directories(folder);
    kvtest::WriteFile(folder / "kvwexel_map.bat", "@echo off\r\necho shown in a console of its own\r\npause\r\n");

    ASSERT_TRUE(OpenScript((folder / "kvwexel_map.bat").string(), folder.string()));
    const DWORD interpreter = ChildRunning(L"cmd.exe");
    ASSERT_NE(interpreter, 0u) << "no cmd.exe started";
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, interpreter);
    ASSERT_NE(process, nullptr);

    // The console the interpreter runs in, once it shows the pause.
    std::string text;
    HWND console = nullptr;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (text.find("Press any key to continue") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        FreeConsole();
        if (AttachConsole(interpreter)) {
            text = ConsoleText();
            console = GetConsoleWindow();
        }
        if (text.find("Press any key to continue") == std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    EXPECT_NE(text.find("shown in a console of its own\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Press any key to continue"), std::string::npos) << text;
    ASSERT_NE(console, nullptr);
    EXPECT_NE(console, ownConsole) << "the script ran in the program's own console";
    EXPECT_TRUE(IsWindowVisible(console));
    EXPECT_EQ(GetAncestor(console, GA_ROOT), console) << "not a top-level window";

    // A key ends the pause, and the script with it.
    PressEnter();
    EXPECT_EQ(WaitForSingleObject(process, 60000), WAIT_OBJECT_0);
    CloseHandle(process);
    FreeConsole();
}

TEST(HandOverWin32Test, TheInterpreterRunsTheScriptInItsFolderAndItsStatusComesBack) {
    kvtest::TempDir dir;
    const fs::path folder = dir.path() / "odd & (100) folder";
    fs::create_directories(folder);
    kvtest::WriteFile(folder / "kvwexel_map.bat", "@echo off\r\necho ran> ran.txt\r\nexit /b 3\r\n");
    Result<int> run = RunScriptHere((folder / "kvwexel_map.bat").string(), folder.string(), false);
    ASSERT_TRUE(run) << run.Why();
    EXPECT_EQ(*run, 3);
    EXPECT_EQ(kvtest::ReadFile(folder / "ran.txt"), "ran\r\n");
}

TEST(HandOverWin32Test, HaltOnErrorIsRefusedBeforeTheScriptRuns) {
    kvtest::TempDir dir;
    kvtest::WriteFile(dir.path() / "s.bat", "echo ran> ran.txt\r\n");
    Result<int> run = RunScriptHere((dir.path() / "s.bat").string(), dir.path().string(), true);
    ASSERT_FALSE(run);
    EXPECT_EQ(run.Why(),
              "--halt-on-error needs kvbat, which runs the scripts on Linux; cmd.exe always runs a script "
              "to its end.");
    EXPECT_FALSE(fs::exists(dir.path() / "ran.txt"));
}

TEST(HandOverWin32Test, RelativePathsAreTakenFromTheWorkingFolder) {
    const std::string here = fs::current_path().string();
    EXPECT_EQ(AbsoluteNativePath("maps\\x.map"), here + (here.back() == '\\' ? "" : "\\") + "maps\\x.map");
    EXPECT_EQ(AbsoluteNativePath("D:\\maps\\x.map"), "D:\\maps\\x.map");
    EXPECT_EQ(AbsoluteNativePath("\\\\srv\\share\\x.map"), "\\\\srv\\share\\x.map");
}

}  // namespace
}  // namespace kvwexel
