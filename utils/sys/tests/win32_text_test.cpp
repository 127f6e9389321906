// Text at the Win32 boundary: exact counterparts only, and what the
// converter refuses crosses as '?'. Command lines split as the shell splits
// them.
#include "sys/win32_text.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <random>

namespace sys {
namespace {

TEST(Win32TextTest, RefusedTextCrossesAsAQuestionMarkWhichNoFileNameHolds) {
    EXPECT_EQ(Widen("caf\xC3\xA9"), L"caf\u00E9");
    EXPECT_EQ(Widen("a\xE9"
                    "b\xE8"),
              L"a?b?");  // Latin-1 bytes: two names stay two
    EXPECT_EQ(Widen("\xF0\x9F\x98"), L"???");
    EXPECT_EQ(Narrow(L"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Narrow(std::wstring(L"a") + wchar_t(0xD800) + L"b"), "a?b");
    EXPECT_EQ(Narrow(std::wstring(1, wchar_t(0xDC00))), "?");
}

TEST(ToCodePageTest, EveryCharacterMustHaveAnExactCounterpart) {
    struct Case {
        const char* utf8;
        unsigned codePage;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"C:\\Maps\\plain & 50%", 1252, "C:\\Maps\\plain & 50%"},
        {"C:\\Maps\\caf\xC3\xA9", 1252, "C:\\Maps\\caf\xE9"},  // é
        {"C:\\Maps\\\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
         1252, std::nullopt},                  // ł and ź would fit "best" as l and z
        {"C:\\\xCE\xA9", 1252, std::nullopt},  // Ω
        {"C:\\\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
         1250,
         "C:\\\xB3\xF3"
         "d\x9F"},
        {"C:\\\xD0\x9A", 1251, "C:\\\xCA"},         // К
        {"C:\\Maps\\caf\xC3", 1252, std::nullopt},  // no valid UTF-8
        {"C:\\\xCE\xA9", 65001, "C:\\\xCE\xA9"},
        {"", 1252, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.utf8) + " in " + std::to_string(c.codePage));
        EXPECT_EQ(ToCodePage(c.utf8, c.codePage), c.bytes);
    }
}

// The shell's own splitting, which SplitCommandLine replaces.
std::vector<std::wstring> ShellSplit(const std::wstring& line) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> split(words, words + count);
    LocalFree(words);
    return split;
}

TEST(SplitCommandLineTest, SplitsAsTheShellDoes) {
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> words;
    };
    const Case cases[] = {
        {L"palgen gfx", {L"palgen", L"gfx"}},
        {L"\"C:\\Korvane tools\\palgen.exe\" -bl 4  \t gfx ", {L"C:\\Korvane tools\\palgen.exe", L"-bl", L"4", L"gfx"}},
        {L"p \"C:\\My Maps\\set 2\" caf\u00e9", {L"p", L"C:\\My Maps\\set 2", L"caf\u00e9"}},
        {L"p \"\" x", {L"p", L"", L"x"}},
        {L"p \"C:\\maps\\\\\"", {L"p", L"C:\\maps\\"}},      // 2n backslashes, then a quote
        {L"p a\\\"b \\\\\\\"c", {L"p", L"a\"b", L"\\\"c"}},  // 2n + 1: a literal quote
        {L"p a\\b\\\\c", {L"p", L"a\\b\\\\c"}},              // no quote: backslashes as they are
        {L"p \"a\"\"b\"", {L"p", L"a\"b"}},
        {L"p \"\"\"\" x", {L"p", L"\" x"}},             // the third quote is a literal one
        {L"\"C:\\a\\\"b c", {L"C:\\a\\", L"b", L"c"}},  // the name knows no escapes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.line));
        EXPECT_EQ(SplitCommandLine(c.line), c.words);
        EXPECT_EQ(ShellSplit(c.line), c.words);
    }
}

TEST(SplitCommandLineTest, AgreesWithTheShellOnGeneratedLines) {
    std::mt19937 random(23);
    const std::wstring pieces[] = {L"a", L"\u00e9", L" ", L"\t", L"\"", L"\\", L"\\\\", L"\"\"", L"\\\""};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1), length(0, 12);
    for (int n = 0; n < 20000; ++n) {
        std::wstring line = n % 2 ? L"prog" : L"\"C:\\a b\\prog.exe\"";
        for (std::size_t i = length(random); i > 0; --i) line += pieces[piece(random)];
        ASSERT_EQ(SplitCommandLine(line), ShellSplit(line)) << Narrow(line);
    }
}

}  // namespace
}  // namespace sys
