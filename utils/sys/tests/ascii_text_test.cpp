/*
 * Checks that letter case and control characters are handled for ASCII alone.
 */
#include <gtest/gtest.h>

#include "sys/ascii_text.h"

namespace {

TEST(AsciiText, LetterCaseOfAsciiLettersOnly) {
    EXPECT_EQ(sys::ToLowerAscii("MAPS\\Base1.BSP \xC4\xD6"), "maps\\base1.bsp \xC4\xD6");
    EXPECT_TRUE(sys::EqualsIgnoreCase("ColorMap.BMP", "colormap.bmp"));
    // These bytes differ by 0x20, as ASCII letter pairs do, but lie outside ASCII.
    EXPECT_FALSE(sys::EqualsIgnoreCase("\xC4", "\xE4"));
    EXPECT_TRUE(sys::EndsWithIgnoringCase("items.CSV", ".csv"));
    EXPECT_FALSE(sys::EndsWithIgnoringCase("csv", ".csv"));
}

TEST(AsciiText, ControlCharactersAreShownAsQuestionMarks) {
    // The length is given because the text holds a zero byte, which would end it early.
    EXPECT_EQ(sys::Printable(std::string("a\tb\nc\x1B[2J\x7F\0d \xC4", 14)), "a?b?c?[2J??d \xC4");
    EXPECT_TRUE(sys::IsAsciiControl('\x1F'));
    EXPECT_FALSE(sys::IsAsciiControl(' '));
    EXPECT_FALSE(sys::IsAsciiControl('\x80'));
}

}  // namespace
