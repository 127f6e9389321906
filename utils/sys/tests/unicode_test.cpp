/*
 * Compares the converters with fixed byte strings in both directions, through UTF-16 units as well
 * as little-endian bytes, and expects an empty optional for malformed input.
 */
#include "sys/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(Unicode, BothWaysOnTextsOfEveryLength) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
        std::string utf16le;
    };
    // The rows climb through UTF-8 lengths of 0 to 4 bytes. The s suffix keeps zero bytes inside a
    // literal, which would otherwise end the string at the first one.
    const Case cases[] = {
        {"", u"", ""},
        {"A\\", u"A\\", "A\0\\\0"s},
        {"\xC3\xA9", u"\u00E9", "\xE9\0"s},                        // é
        {"\xE2\x82\xAC", u"\u20AC", "\xAC\x20"s},                  // €
        {"\xEF\xBF\xBF", u"\uFFFF", "\xFF\xFF"s},                  // U+FFFF
        {"\xF0\x9F\x98\x80", u"\U0001F600", "\x3D\xD8\x00\xDE"s},  // a surrogate pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys::Utf8FromUtf16Le(c.utf16le), c.utf8);
        EXPECT_EQ(sys::Utf16LeFromUtf8(c.utf8), c.utf16le);
        EXPECT_EQ(sys::Utf8FromUtf16(c.utf16), c.utf8);
        EXPECT_TRUE(sys::Utf16FromUtf8(c.utf8) == c.utf16) << c.utf8;
    }
    EXPECT_EQ(sys::Utf8Of(U'\u2212'), "\xE2\x88\x92");
}

// The one rule: what is not well-formed is refused, never replaced.
TEST(Unicode, RefusesWhatIsNotWellFormed) {
    // In order: an odd byte count, a lone high surrogate, a lone low one, and a high one followed
    // by a plain letter. The last literal is split because \xD8A would read the A as a hex digit.
    for (std::string bytes : {"A"s, "\x3D\xD8"s, "\x00\xDE"s,
                              "\x3D\xD8"
                              "A\0"s}) {
        EXPECT_EQ(sys::Utf8FromUtf16Le(bytes), std::nullopt);
    }
    EXPECT_EQ(sys::Utf8FromUtf16(u"a\xD800"), std::nullopt);
    // In order: a missing continuation byte, an overlong zero, the surrogate U+D800, the value
    // 0x110000, a stray continuation byte, and good text with a truncated end.
    for (std::string text : {"\xC3"s, "\xC0\x80"s, "\xED\xA0\x80"s, "\xF4\x90\x80\x80"s, "\x80"s, "ok\xE9"s}) {
        EXPECT_EQ(sys::Utf16LeFromUtf8(text), std::nullopt) << text;
        EXPECT_EQ(sys::Utf16FromUtf8(text), std::nullopt) << text;
    }
    // A failed read must leave the position on the offending byte, here just behind "ok".
    std::size_t at = 2;
    EXPECT_EQ(sys::NextCodePoint("ok\xE9", at), std::nullopt);
    EXPECT_EQ(at, 2u);
}

}  // namespace
