// kv_wexel's two faces on Windows: kv_wexel.exe, the window program, shows
// its window and no console when it is double-clicked; kv_wexel.com, its
// console twin, is what a command prompt runs for "kv_wexel", so that an
// action prints into the prompt's console and the prompt gets its status.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "sys/process.h"
#include "sys/win32_text.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// The subsystem field of a program file's optional header: 2 for a window
// program, 3 for a console program; 0 when the file is no program.
int SubsystemOf(const std::string& path) {
    const std::string bytes = kvtest::ReadFile(sys::Widen(path));
    if (bytes.size() < 0x40) return 0;
    const std::size_t pe = std::size_t(std::uint8_t(bytes[0x3C])) | std::size_t(std::uint8_t(bytes[0x3D])) << 8;
    const std::size_t field = pe + 24 + 68;  // signature, file header, then the optional header's field
    if (bytes.size() < field + 2 || bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0) return 0;
    return int(std::uint8_t(bytes[field])) | int(std::uint8_t(bytes[field + 1])) << 8;
}

TEST(KvWexelFaces, TheWindowProgramIsForTheWindowSubsystemAndItsTwinForTheConsole) {
    const fs::path window = sys::Widen(kvtest::ToolPath("kv_wexel"));
    const fs::path twin = sys::Widen(kvtest::ToolPath("kv_wexel_console"));
    EXPECT_EQ(window.filename(), "kv_wexel.exe");
    EXPECT_EQ(twin.filename(), "kv_wexel.com");
    EXPECT_EQ(window.parent_path(), twin.parent_path());
    EXPECT_EQ(SubsystemOf(kvtest::ToolPath("kv_wexel")), IMAGE_SUBSYSTEM_WINDOWS_GUI);
    EXPECT_EQ(SubsystemOf(kvtest::ToolPath("kv_wexel_console")), IMAGE_SUBSYSTEM_WINDOWS_CUI);
}

struct FoundWindow {
    DWORD process;
    HWND window = nullptr;
};

// The main window of a process, once it is shown; nullptr when it is not
// there within a minute or the process has ended.
HWND MainWindowOf(HANDLE process) {
    FoundWindow found{GetProcessId(process)};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!found.window && std::chrono::steady_clock::now() < deadline &&
           WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto& wanted = *reinterpret_cast<FoundWindow*>(data);
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                wchar_t title[32] = L"";
                GetWindowTextW(window, title, 32);
                if (owner == wanted.process && IsWindowVisible(window) && std::wstring(title) == L"KV Wexel") {
                    wanted.window = window;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        if (!found.window) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return found.window;
}

// As Explorer starts a program that is double-clicked: the shell's "open",
// in the program's folder, from a process without a console.
TEST(KvWexelFaces, DoubleClickedTheWindowProgramShowsItsWindowAndNoConsole) {
    kvtest::TempDir dir;
    const std::wstring program = sys::Widen(kvtest::ToolPath("kv_wexel"));
    const std::wstring folder = fs::path(program).parent_path().wstring();
    // A settings file of the test's own, so that no stored settings matter.
    const std::wstring parameters = L"--settings \"" + (dir.path() / "settings.reg").wstring() + L"\"";
    FreeConsole();
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_NOCLOSEPROCESS;
    request.lpVerb = L"open";
    request.lpFile = program.c_str();
    request.lpParameters = parameters.c_str();
    request.lpDirectory = folder.c_str();
    request.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE(ShellExecuteExW(&request));
    ASSERT_NE(request.hProcess, nullptr);

    const HWND window = MainWindowOf(request.hProcess);
    ASSERT_NE(window, nullptr) << "kv_wexel.exe showed no window";
    // A process that has no console cannot be joined to one.
    const BOOL joined = AttachConsole(GetProcessId(request.hProcess));
    EXPECT_FALSE(joined) << "kv_wexel.exe has a console";
    if (joined) FreeConsole();

    // Cancel closes it without saving.
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(WaitForSingleObject(request.hProcess, 60000), WAIT_OBJECT_0);
    DWORD status = 1;
    GetExitCodeProcess(request.hProcess, &status);
    EXPECT_EQ(status, 0u);
    CloseHandle(request.hProcess);
    EXPECT_FALSE(fs::exists(dir.path() / "settings.reg"));
}

// The text of the console this process is attached to, its lines joined
// with LF and their trailing blanks cut (the tests' texts are ASCII).
std::string ConsoleText() {
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    std::string text;
    if (screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(screen, &info)) {
        std::wstring line(std::size_t(info.dwSize.X), L' ');
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            DWORD read = 0;
            ReadConsoleOutputCharacterW(screen, line.data(), DWORD(line.size()), COORD{0, y}, &read);
            std::wstring row = line.substr(0, read);
            row.erase(row.find_last_not_of(L' ') + 1);
            text += sys::Narrow(row) + "\n";
        }
    }
    if (screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
    return text;
}

// Starts kv_wexel.exe with an action as a shortcut or a prompt would: no
// standard handles of its own (none redirected).
HANDLE StartWindowProgram(const std::string& arguments) {
    const std::wstring program = sys::Widen(kvtest::ToolPath("kv_wexel"));
    std::wstring line = L"kv_wexel.exe " + sys::Widen(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;  // all three null
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return nullptr;
    }
    CloseHandle(process.hThread);
    return process.hProcess;
}

// kv_wexel.exe given an action at a prompt (its full name typed) prints into
// the prompt's console; a prompt does not wait for a window program, so the
// status is the one the program ends with.
TEST(KvWexelFaces, GivenAnActionTheWindowProgramPrintsIntoItsStartersConsole) {
    kvtest::TempDir dir;
    kvtest::WriteFile(dir.path() / "settings.reg",
                      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Korvane Community\\KVWexel]\r\n"
                      "\"GameDir\"=\"C:\\\\Korvane\\\\data\"\r\n\r\n");
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    HANDLE process = StartWindowProgram("settings --settings \"" + (dir.path() / "settings.reg").string() + "\"");
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForSingleObject(process, 60000), WAIT_OBJECT_0);
    DWORD status = 1;
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    const std::string text = ConsoleText();
    FreeConsole();
    EXPECT_EQ(status, 0u);
    EXPECT_NE(text.find("GameDir=C:\\Korvane\\data\nModDir=\n"), std::string::npos) << text;
}

// Started with an action and no console to join (a shortcut), it opens a
// console of its own, which waits for a key before it closes.
TEST(KvWexelFaces, GivenAnActionWithoutAConsoleTheWindowProgramOpensOneThatWaitsForAKey) {
    kvtest::TempDir dir;
    kvtest::WriteFile(dir.path() / "settings.reg",
                      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Korvane Community\\KVWexel]\r\n\r\n");
    FreeConsole();
    HANDLE process = StartWindowProgram("make-wals \"" + (dir.path() / "nowhere").string() + "\" --settings \"" +
                                        (dir.path() / "settings.reg").string() + "\"");
    ASSERT_NE(process, nullptr);
    const DWORD id = GetProcessId(process);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (text.find("Press any key to close this window") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        if (AttachConsole(id)) {
            text = ConsoleText();
            if (text.find("Press any key to close this window") == std::string::npos) FreeConsole();
        }
        if (text.find("Press any key to close this window") == std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    EXPECT_NE(text.find("Error: That folder does not exist!\n"), std::string::npos) << text;
    ASSERT_NE(text.find("Press any key to close this window"), std::string::npos) << text;
    EXPECT_EQ(WaitForSingleObject(process, 0), WAIT_TIMEOUT) << "it did not wait for a key";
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
    EXPECT_EQ(WaitForSingleObject(process, 60000), WAIT_OBJECT_0);
    DWORD status = 0;
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    FreeConsole();
    EXPECT_EQ(status, 1u);
}

// A prompt in the tool folder, which holds both files, as the download
// unpacks them: "kv_wexel ACTION" prints into the prompt's console, the
// script runs there to its end, and the prompt gets the status.
TEST(KvWexelFaces, APromptRunsTheTwinWhichWaitsForTheScriptAndGivesItsStatus) {
    kvtest::TempDir dir;
    const fs::path tools = dir.path() / "tools";
    const fs::path maps = dir.path() / "maps";
    fs::create_directories(tools);
    fs::create_directories(maps);
    fs::copy_file(sys::Widen(kvtest::ToolPath("kv_wexel")), tools / "kv_wexel.exe");
    fs::copy_file(sys::Widen(kvtest::ToolPath("kv_wexel_console")), tools / "kv_wexel.com");
    for (const char* compiler : {"qbsp3.exe", "qvis3.exe", "arghrad.exe"}) {
        fs::copy_file(sys::Widen(kvtest::ToolPath("kv_standin_tool")), tools / compiler);
    }
    kvtest::WriteFile(maps / "x.map", "// a map\n");
    kvtest::WriteFile(dir.path() / "settings.reg",
                      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Korvane Community\\KVWexel]\r\n\r\n");
    kvtest::WriteFile(tools / "typed.bat",
                      "@echo off\r\n"
                      "kv_wexel make-wals ..\\nowhere --settings ..\\settings.reg\r\n"
                      "echo kv_wexel ended with status %errorlevel%\r\n"
                      "kv_wexel compile ..\\maps\\x.map --settings ..\\settings.reg --set GameDir=..\\game\r\n"
                      "echo kv_wexel ended with status %errorlevel%\r\n");

    // The prompt: cmd.exe on the script, its output gathered in a file.
    wchar_t system[MAX_PATH];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    const std::string outputPath = (dir.path() / "output.txt").string();
    std::FILE* output = std::fopen(outputPath.c_str(), "wb");
    ASSERT_NE(output, nullptr);
    sys::ProcessRequest request;
    request.program = sys::Narrow(std::wstring(system, length)) + "\\cmd.exe";
    request.arguments = {"cmd.exe", "/d", "/c", "typed.bat"};
    request.workingFolder = tools.string();
    request.environment = sys::CurrentEnvironment();
    request.standardHandles[1] = _fileno(output);
    request.standardHandles[2] = _fileno(output);
    const sys::ProcessResult ran = sys::RunProcess(request);
    std::fclose(output);
    kvtest::RunResult run;
    run.output = kvtest::WithLfLineEnds(kvtest::ReadFile(outputPath));
    ASSERT_TRUE(ran.started) << ran.startError;
    EXPECT_EQ(ran.exitStatus, 0) << run.output;
    const std::size_t refused = run.output.find("Error: That folder does not exist!\n");
    const std::size_t firstEnd = run.output.find("kv_wexel ended with status 1\n");
    const std::size_t finished = run.output.find(". FULL COMPILE FINISHED!\n");
    const std::size_t secondEnd = run.output.find("kv_wexel ended with status 0\n");
    EXPECT_NE(refused, std::string::npos) << run.output;
    EXPECT_NE(firstEnd, std::string::npos) << run.output;
    EXPECT_NE(finished, std::string::npos) << run.output;
    EXPECT_NE(secondEnd, std::string::npos) << run.output;
    EXPECT_LT(refused, firstEnd) << run.output;
    EXPECT_LT(finished, secondEnd) << "the prompt went on before the script ended:\n" << run.output;
    EXPECT_TRUE(fs::exists(dir.path() / "game/maps/x.bsp"));
}

}  // namespace
