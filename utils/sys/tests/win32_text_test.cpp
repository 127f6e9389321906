// Text at the Win32 boundary: exact counterparts only, and what the
// converter refuses crosses as '?'.
#include "sys/win32_text.h"

#include <gtest/gtest.h>

namespace sys {
namespace {

TEST(Win32TextTest, RefusedTextCrossesAsAQuestionMarkWhichNoFileNameHolds) {
    EXPECT_EQ(Widen("caf\xC3\xA9"), L"caf\u00E9");
    EXPECT_EQ(Widen("a\xE9" "b\xE8"), L"a?b?");  // Latin-1 bytes: two names stay two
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
        {"C:\\Maps\\caf\xC3\xA9", 1252, "C:\\Maps\\caf\xE9"},          // é
        {"C:\\Maps\\\xC5\x82\xC3\xB3" "d\xC5\xBA", 1252, std::nullopt},  // ł and ź would fit "best" as l and z
        {"C:\\\xCE\xA9", 1252, std::nullopt},                            // Ω
        {"C:\\\xC5\x82\xC3\xB3" "d\xC5\xBA", 1250, "C:\\\xB3\xF3" "d\x9F"},
        {"C:\\\xD0\x9A", 1251, "C:\\\xCA"},                              // К
        {"C:\\Maps\\caf\xC3", 1252, std::nullopt},                       // no valid UTF-8
        {"C:\\\xCE\xA9", 65001, "C:\\\xCE\xA9"},
        {"", 1252, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.utf8) + " in " + std::to_string(c.codePage));
        EXPECT_EQ(ToCodePage(c.utf8, c.codePage), c.bytes);
    }
}

}  // namespace
}  // namespace sys
