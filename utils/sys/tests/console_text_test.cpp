/*
 * Tests the decoder that turns a program's output bytes into UTF-16 as they arrive in pieces.
 * Fixed cases settle what malformed bytes show as, and random texts then check that the places
 * where the output is cut make no difference. Both go through DecodeInPieces, which uses a fresh
 * decoder for each text.
 */
#include "sys/console_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "sys/unicode.h"

namespace {

using namespace std::string_literals;

// The cuts must be in rising order and within the bytes. One decoder takes all the pieces, so a
// character split by a cut has to be carried over from one call to the next.
std::u16string DecodeInPieces(const std::string& bytes, const std::vector<std::size_t>& cuts) {
    sys::ConsoleTextDecoder decoder;
    std::u16string out;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        decoder.Decode(std::string_view(bytes).substr(from, cut - from), out);
        from = cut;
    }
    decoder.Decode(std::string_view(bytes).substr(from), out);
    // Brings out bytes still held back for a character that never got complete, such as the last
    // two of "ab\xE2\x82".
    decoder.Finish(out);
    return out;
}

std::u16string DecodeWhole(const std::string& bytes) { return DecodeInPieces(bytes, {}); }

// The UTF-16 code units of well-formed UTF-8, by the tool set's converter.
std::u16string Units(const std::string& utf8) { return sys::Utf16FromUtf8(utf8).value(); }

TEST(ConsoleTextDecoder, EachByteOutsideAWellFormedCharacterShowsAsOneReplacement) {
    struct Case {
        std::string bytes;
        std::u16string shown;
    };
    // The count goes by bytes, not by sequences: the four bytes F4 90 80 80 give four
    // replacements. An ASCII letter after a broken character is kept.
    const Case cases[] = {
        {"caf\xC3\xA9\r\n", u"café\r\n"},
        {"\xE2\x82\xAC \xF0\x9F\x98\x80", u"€ \U0001F600"},
        {"\x80"
         "A",
         u"\uFFFDA"},  // a stray continuation byte
        {"\xC3"
         "A",
         u"\uFFFDA"},  // a lead byte without its continuation
        {"\xE2\x82"
         "A",
         u"\uFFFD\uFFFDA"},                                 // a cut three-byte character
        {"\xC0\x80", u"\uFFFD\uFFFD"},                      // an overlong form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"\xFF\xFE", u"\uFFFD\uFFFD"},
        {"ab\xE2\x82", u"ab\uFFFD\uFFFD"},  // cut by the end of the output
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeWhole(c.bytes), c.shown) << c.bytes;
}

TEST(ConsoleTextDecoder, PiecesCutAnywhereShowWhatTheWholeShows) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(23);
    // Mostly characters of every length, now and then a byte of any value.
    const std::string characters[] = {"a", "\n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF"};
    for (int round = 0; round < 400; ++round) {
        std::string bytes;
        // Even rounds hold whole characters only; odd ones put in a random byte about one time in
        // five.
        bool wellFormed = round % 2 == 0;
        int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            if (!wellFormed && random() % 5 == 0) {
                bytes += static_cast<char>(random() % 256);
            } else {
                bytes += characters[random() % std::size(characters)];
            }
        }
        std::u16string whole = DecodeWhole(bytes);
        // Only well-formed text can be compared with the converter; the others are checked against
        // their own decoding in one piece.
        if (wellFormed) {
            EXPECT_EQ(whole, Units(bytes));
        }
        // The cuts at 0 and at the full size also try an empty piece at either end.
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) ASSERT_EQ(DecodeInPieces(bytes, {cut}), whole) << cut;
        std::vector<std::size_t> cuts;
        // Steps of one to three bytes make many short pieces, so a four-byte character is always
        // split.
        for (std::size_t at = 0; at < bytes.size(); at += 1 + random() % 3) cuts.push_back(at);
        ASSERT_EQ(DecodeInPieces(bytes, cuts), whole);
    }
}

}  // namespace
