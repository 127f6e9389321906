/*
 * Runs the conversions between UTF-8 and little-endian UTF-16 bytes both ways over fixed samples,
 * then feeds each direction malformed input that must give an empty optional.
 */
#include "sys/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(Utf16, BothWaysOnTextsOfEveryLength) {
    struct Case {
        std::string utf8;
        std::string utf16le;
    };
    // One sample per UTF-8 length from 0 to 4 bytes; the last needs two UTF-16 units, so the pair
    // arithmetic is covered both ways.
    const Case cases[] = {
        {"", ""},
        {"A\\", "A\0\\\0"s},
        {"\xC3\xA9", "\xE9\0"s},                   // é, U+00E9
        {"\xE2\x82\xAC", "\xAC\x20"s},             // €, U+20AC
        {"\xEF\xBF\xBF", "\xFF\xFF"s},             // U+FFFF
        {"\xF0\x9F\x98\x80", "\x3D\xD8\x00\xDE"s},  // U+1F600, a surrogate pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sys::Utf8FromUtf16Le(c.utf16le), c.utf8);
        EXPECT_EQ(sys::Utf16LeFromUtf8(c.utf8), c.utf16le);
    }
}

TEST(Utf16, RefusesWhatIsNotWhole) {
    for (std::string bytes : {"A"s, "\x3D\xD8"s, "\x00\xDE"s, "\x3D\xD8" "A\0"s}) {
        EXPECT_EQ(sys::Utf8FromUtf16Le(bytes), std::nullopt);
    }
    // A cut sequence, an overlong zero, an encoded surrogate, a value above 0x10FFFF and a stray
    // continuation byte.
    for (std::string text : {"\xC3"s, "\xC0\x80"s, "\xED\xA0\x80"s, "\xF4\x90\x80\x80"s, "\x80"s}) {
        EXPECT_EQ(sys::Utf16LeFromUtf8(text), std::nullopt) << text;
    }
}

}  // namespace
