// The console programs in a real console window, as a user meets them: a
// console this test makes, whose screen it reads and into which it types.
// Either the test stays attached to it, as a command prompt is (the console
// is shared), or it lets go of it before the program starts, as Explorer
// does (the console is the program's own); it keeps its handles to the
// screen and the keyboard either way.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_paths.h"
#include "sys/win32_text.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr DWORD kHangMilliseconds = 60000;  // only a program that hangs takes this long
constexpr const char* kCloseQuestion = "Press any key to close this window . . .";

class TestConsole {
public:
    TestConsole() {
        HANDLE standard[3] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                              GetStdHandle(STD_ERROR_HANDLE)};
        FreeConsole();
        made_ = AllocConsole() != 0;
        // The test's own output still goes where CTest reads it.
        SetStdHandle(STD_INPUT_HANDLE, standard[0]);
        SetStdHandle(STD_OUTPUT_HANDLE, standard[1]);
        SetStdHandle(STD_ERROR_HANDLE, standard[2]);
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        keyboard_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                OPEN_EXISTING, 0, nullptr);
        screen_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                              OPEN_EXISTING, 0, nullptr);
    }
    ~TestConsole() {
        if (process_.hProcess) {
            TerminateProcess(process_.hProcess, 99);
            CloseHandle(process_.hProcess);
            CloseHandle(process_.hThread);
        }
        CloseHandle(keyboard_);
        CloseHandle(screen_);
        FreeConsole();
    }
    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;

    bool Ready() const { return made_ && keyboard_ != INVALID_HANDLE_VALUE && screen_ != INVALID_HANDLE_VALUE; }

    // Starts the program of the build in the console, with the console as
    // its standard input, output and error. own: the test lets go of the
    // console first, so the program is the only one attached to it.
    bool Start(const std::string& program, const std::vector<std::string>& args, const fs::path& folder, bool own) {
        std::wstring line = L"\"" + sys::Widen(kvtest::ToolPath(program)) + L"\"";
        for (const std::string& word : args) line += L" \"" + sys::Widen(word) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = keyboard_;
        startup.hStdOutput = screen_;
        startup.hStdError = screen_;
        std::wstring workingFolder = fs::absolute(folder).wstring();
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                            workingFolder.c_str(), &startup, &process_)) {
            return false;
        }
        if (own) FreeConsole();
        ResumeThread(process_.hThread);
        return true;
    }

    // The screen's text: its rows without trailing blanks, in UTF-8.
    std::string Screen() const {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(screen_, &info)) return "(the screen cannot be read)";
        std::wstring cells(static_cast<std::size_t>(info.dwSize.X) * info.dwSize.Y, L' ');
        DWORD got = 0;
        ReadConsoleOutputCharacterW(screen_, cells.data(), static_cast<DWORD>(cells.size()), COORD{0, 0}, &got);
        std::string text;
        for (std::size_t row = 0; row * info.dwSize.X < got; ++row) {
            std::wstring line = cells.substr(row * info.dwSize.X, info.dwSize.X);
            line.erase(line.find_last_not_of(L' ') + 1);
            text += sys::Narrow(line) + "\n";
        }
        text.erase(text.find_last_not_of('\n') + 1);
        return text;
    }

    // Waits until the screen shows the text; false when the program ended
    // without showing it.
    bool WaitForScreen(const std::string& text) {
        for (DWORD waited = 0; waited < kHangMilliseconds; waited += 20) {
            if (Screen().find(text) != std::string::npos) return true;
            if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) {
                return Screen().find(text) != std::string::npos;
            }
        }
        return false;
    }

    bool Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

    void Type(wchar_t character) {
        INPUT_RECORD keys[2]{};
        for (int i = 0; i < 2; ++i) {
            keys[i].EventType = KEY_EVENT;
            keys[i].Event.KeyEvent.bKeyDown = i == 0;
            keys[i].Event.KeyEvent.wRepeatCount = 1;
            keys[i].Event.KeyEvent.wVirtualKeyCode = static_cast<WORD>(towupper(character));
            keys[i].Event.KeyEvent.uChar.UnicodeChar = character;
        }
        DWORD written = 0;
        WriteConsoleInputW(keyboard_, keys, 2, &written);
    }

    // The program's exit status once it ended by itself; -1 when it hangs.
    int ExitStatus() {
        if (WaitForSingleObject(process_.hProcess, kHangMilliseconds) != WAIT_OBJECT_0) return -1;
        DWORD status = 0;
        GetExitCodeProcess(process_.hProcess, &status);
        return static_cast<int>(status);
    }

private:
    bool made_ = false;
    HANDLE keyboard_ = INVALID_HANDLE_VALUE;
    HANDLE screen_ = INVALID_HANDLE_VALUE;
    PROCESS_INFORMATION process_{};
};

const std::string kNames = "caf\xC3\xA9 \xE2\x82\xAC.txt";  // café €.txt

TEST(WindowsConsole, TextShowsItsCharactersOnAConsoleAndKeepsItsBytesElsewhere) {
    kvtest::TempDir folder;
    kvtest::WriteFile(folder.path() / fs::path(std::u8string(kNames.begin(), kNames.end())), "price list\n");
    ASSERT_EQ(kvtest::Run(kvtest::ToolPath("kvpak"), {"-userpak", "names.pak"}, folder.path()).exitStatus, 0);

    // To a file: the bytes of the Linux build.
    kvtest::RunResult listed = kvtest::Run(kvtest::ToolPath("kvunpak"), {"-l", "names.pak"}, folder.path());
    EXPECT_NE(listed.output.find(kNames), std::string::npos) << listed.output;

    // To a console: the characters.
    TestConsole console;
    ASSERT_TRUE(console.Ready());
    ASSERT_TRUE(console.Start("kvunpak", {"-l", "names.pak"}, folder.path(), false));
    EXPECT_EQ(console.ExitStatus(), 0);
    EXPECT_NE(console.Screen().find(kNames), std::string::npos) << console.Screen();
}

// Each case in a process of its own (CTest runs each as a test): a process
// that makes a second console after letting go of one does not always get
// its keys under wine.
struct OwnConsoleCase {
    std::string program;
    std::string shown;  // the end of what the program printed
    int status;
};

void PrintTo(const OwnConsoleCase& c, std::ostream* out) { *out << c.program; }

class AConsoleOfItsOwn : public ::testing::TestWithParam<OwnConsoleCase> {};

TEST_P(AConsoleOfItsOwn, StaysOpenUntilAKeyIsPressed) {
    const OwnConsoleCase& c = GetParam();
    kvtest::TempDir folder;
    TestConsole console;
    ASSERT_TRUE(console.Ready());
    ASSERT_TRUE(console.Start(c.program, {}, folder.path(), true));
    ASSERT_TRUE(console.WaitForScreen(kCloseQuestion)) << "ended without waiting:\n" << console.Screen();
    EXPECT_TRUE(console.Running());
    std::string screen = console.Screen();
    EXPECT_LT(screen.find(c.shown), screen.find(kCloseQuestion)) << screen;
    console.Type(L' ');
    EXPECT_EQ(console.ExitStatus(), c.status) << console.Screen();
}

INSTANTIATE_TEST_SUITE_P(WindowsConsole, AConsoleOfItsOwn,
                         ::testing::Values(OwnConsoleCase{"palgen", "-bl <count>  Testing", 0},
                                           OwnConsoleCase{"palfit", "If <dir2> does not exist, palfit will create it.",
                                                          1},
                                           OwnConsoleCase{"kvunpak", "extract every entry below folder", 2}),
                         [](const ::testing::TestParamInfo<OwnConsoleCase>& info) { return info.param.program; });

struct AskingCase {
    std::string program;
    wchar_t answer;
    std::string written;  // what the run writes, below the scratch folder
};

void PrintTo(const AskingCase& c, std::ostream* out) { *out << c.program << ' ' << char(c.answer); }

class ADefaultRun : public ::testing::TestWithParam<AskingCase> {};

TEST_P(ADefaultRun, SaysWhatItIsAboutToDoAndAsksFirst) {
    const AskingCase& c = GetParam();
    kvtest::TempDir scratch;
    fs::path data = scratch.path() / "src" / "data";
    fs::create_directories(data);
    kvtest::WriteFile(data / "items.csv", "id,name\n1,rock\n");
    TestConsole console;
    ASSERT_TRUE(console.Ready());
    ASSERT_TRUE(console.Start(c.program, {}, data, true));
    ASSERT_TRUE(console.WaitForScreen("Go on? (Y/N)")) << "ended without asking:\n" << console.Screen();
    std::string notice = console.Screen();
    EXPECT_NE(notice.find(c.program + " is about to"), std::string::npos) << notice;
    EXPECT_NE(notice.find(data.string()), std::string::npos) << notice;
    if (c.program == "kvpak") {
        EXPECT_NE(notice.find((scratch.path() / "dst").string()), std::string::npos) << notice;
    }
    EXPECT_FALSE(fs::exists(scratch.path() / c.written));
    console.Type(c.answer);
    ASSERT_TRUE(console.WaitForScreen(kCloseQuestion)) << console.Screen();
    bool yes = c.answer == L'y';
    EXPECT_EQ(console.Screen().find("Nothing was done.") != std::string::npos, !yes) << console.Screen();
    EXPECT_EQ(fs::exists(scratch.path() / c.written), yes);
    console.Type(L' ');
    EXPECT_EQ(console.ExitStatus(), yes ? 0 : 1) << console.Screen();
}

INSTANTIATE_TEST_SUITE_P(WindowsConsole, ADefaultRun,
                         ::testing::Values(AskingCase{"kvpak", L'n', "dst/base/data/pak1.pak"},
                                           AskingCase{"kvpak", L'y', "dst/base/data/pak1.pak"},
                                           AskingCase{"kvcsv", L'n', "src/data/data/items.vsc"},
                                           AskingCase{"kvcsv", L'y', "src/data/data/items.vsc"}),
                         [](const ::testing::TestParamInfo<AskingCase>& info) {
                             return info.param.program + (info.param.answer == L'y' ? "_yes" : "_no");
                         });

TEST(WindowsConsole, FromAPromptNothingChanges) {
    kvtest::TempDir scratch;
    fs::path data = scratch.path() / "src" / "data";
    fs::create_directories(data);
    for (const char* program : {"palgen", "kvpak"}) {
        SCOPED_TRACE(program);
        TestConsole console;
        ASSERT_TRUE(console.Ready());
        ASSERT_TRUE(console.Start(program, {}, data, false));
        EXPECT_EQ(console.ExitStatus(), 0);
        std::string screen = console.Screen();
        EXPECT_EQ(screen.find(kCloseQuestion), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Go on?"), std::string::npos) << screen;
    }
    EXPECT_TRUE(fs::exists(scratch.path() / "dst/base/data/pak1.pak"));
}

}  // namespace
