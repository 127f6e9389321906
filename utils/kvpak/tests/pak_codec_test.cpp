/*
 * Checks the pak compressor and decoder from three sides: streams written out by hand, agreement
 * with LiteralPakCompress on generated data, and decoding back to the input. The hand-worked
 * streams are put to both compressors, which lets the later tests take the slow one's output as
 * expected. The last tests cover compression in place, its printed size line and the report of a
 * failed round trip.
 */
#include "kvpak/pak_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "literal_compressor.h"
#include "test_bytes.h"
#include "test_support.h"

namespace {

using namespace kvtest;

// PakCompress is not told how much room it has, so the buffer must start at PakCompressBound;
// resize then only cuts off the unused end.
Bytes Compress(const Bytes& in) {
    Bytes out(std::size_t(PakCompressBound(std::int32_t(in.size()))));
    out.resize(std::size_t(PakCompress(in.data(), std::int32_t(in.size()), out.data())));
    return out;
}

PakDecodeResult Decode(const Bytes& stream, Bytes& out) {
    return PakDecompress(stream.data(), stream.size(), out.data(), std::int32_t(out.size()));
}

// The room is exactly the expected length: one byte too many shows as an overrun, one too few in
// produced.
void ExpectDecodesTo(const Bytes& stream, const Bytes& expected, const std::string& what) {
    Bytes decoded(expected.size());
    PakDecodeResult r = Decode(stream, decoded);
    EXPECT_EQ(r.status, PakDecodeStatus::Ok) << what;
    EXPECT_EQ(r.produced, std::int32_t(expected.size())) << what;
    EXPECT_EQ(decoded, expected) << what;
}

std::string Captured(const std::function<void(std::FILE*)>& action) {
    std::FILE* file = ScratchStream();
    action(file);
    std::string text = ReadBack(file);
    std::fclose(file);
    return text;
}

struct CodecCase {
    const char* what;
    Bytes input;
    Bytes compressed;
};

// Streams worked out by hand from the token rules.
std::vector<CodecCase> HandWorkedCases() {
    Bytes u258 = Unique(258);
    Bytes u100 = Unique(100);
    // In the first stream 0x02 opens 3 literals. 0xC1 is 190 + 3, a match of 3 bytes, and its
    // operand 1 means distance 1 + 2 = 3. 0xC4 is 190 + 6 with distance 4 + 2 = 6, since a match
    // may be as long as its distance.
    return {
        {"abcabcabcabc", Text("abcabcabcabc"), B({0x02, 'a', 'b', 'c', 0xC1, 0x01, 0xC4, 0x04, 0xFF})},
        {"a b 0 0 c d", B({'a', 'b', 0, 0, 'c', 'd'}), B({0x01, 'a', 'b', 0x40, 0x01, 'c', 'd', 0xFF})},
        {"10 letters a", Repeat('a', 10), B({0x88, 'a', 0xFF})},
        {"70 zeros", Repeat(0, 70), B({0x7E, 0x44, 0xFF})},
        {"single x", Text("x"), B({0x00, 'x', 0xFF})},
        {"nothing", {}, B({0xFF})},
        {"64 literals then a 65th opens a new run", Counting(1, 65), B({0x3F}) + Counting(1, 64) + B({0x00, 65, 0xFF})},
        {"64 literals then a byte run", Counting(1, 64) + Repeat(0x41, 4),
         B({0x3F}) + Counting(1, 64) + B({0x82, 0x41, 0xFF})},
        {"130 zeros: two full zero runs, then two zeros", Repeat(0, 130), B({0x7E, 0x7E, 0x40, 0xFF})},
        {"70 letters a: runs stop at 64", Repeat('a', 70), B({0xBE, 'a', 0x84, 'a', 0xFF})},
        {"two equal bytes stay literals", Text("aab"), B({0x02, 'a', 'a', 'b', 0xFF})},
        {"a single zero is a literal", B({'a', 0, 'b'}), B({0x02, 'a', 0, 'b', 0xFF})},
        {"a match twice as long as the zero run beats it", B({'x', 'y', 0, 0, 'a', 'b', 0, 0, 'a', 'b'}),
         B({0x01, 'x', 'y', 0x40, 0x01, 'a', 'b', 0xC2, 0x02, 0xFF})},
        {"nearest of two equally long matches", Text("abcXabcYabc"),
         B({0x03, 'a', 'b', 'c', 'X', 0xC1, 0x02, 0x00, 'Y', 0xC1, 0x02, 0xFF})},
        {"length equal to distance", Text("abcdefabcdef"), B({0x05, 'a', 'b', 'c', 'd', 'e', 'f', 0xC4, 0x04, 0xFF})},
        {"matches stop at 62 bytes", u100 + u100,
         B({0x3F}) + Slice(u100, 0, 64) + B({0x23}) + Slice(u100, 64, 36) + B({0xFC, 0x62, 0xE4, 0x62, 0xFF})},
        {"the farthest distance, 257", Slice(u258, 0, 257) + Slice(u258, 0, 3),
         B({0x3F}) + Slice(u258, 0, 64) + B({0x3F}) + Slice(u258, 64, 64) + B({0x3F}) + Slice(u258, 128, 64) +
             B({0x3F}) + Slice(u258, 192, 64) + B({0x00, u258[256], 0xC1, 0xFF, 0xFF})},
        {"258 is too far", u258 + Slice(u258, 0, 3),
         B({0x3F}) + Slice(u258, 0, 64) + B({0x3F}) + Slice(u258, 64, 64) + B({0x3F}) + Slice(u258, 128, 64) +
             B({0x3F}) + Slice(u258, 192, 64) + B({0x04, u258[256], u258[257], u258[0], u258[1], u258[2], 0xFF})},
    };
}

TEST(PakCompress, HandWorkedStreams) {
    for (const CodecCase& c : HandWorkedCases()) {
        EXPECT_EQ(Compress(c.input), c.compressed) << c.what;
        EXPECT_EQ(LiteralPakCompress(c.input), c.compressed) << c.what;
        ExpectDecodesTo(c.compressed, c.input, c.what);
    }
}

// A length of zero or less counts as empty input, so the null pointer is allowed and the stream is
// the marker alone.
TEST(PakCompress, NoBytesOrLessGiveTheEndMarker) {
    std::uint8_t out[4] = {1, 2, 3, 4};
    EXPECT_EQ(PakCompress(nullptr, 0, out), 1);
    EXPECT_EQ(PakCompress(nullptr, -5, out), 1);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(PakCompressBound(0), 1);
    // The bound allows for literals throughout: 65 bytes, a header for each started run of 64 (two
    // here) and the marker, 65 + 2 + 1 = 68.
    EXPECT_EQ(PakCompressBound(65), 68);
}

// Inputs of the kinds the compressor meets, each decided by a seed.
Bytes Generated(std::mt19937& rng, int kind) {
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    Bytes in;
    int n = below(4000);
    switch (kind) {
        case 0:  // random bytes
            for (int x = 0; x < n; ++x) in.push_back(std::uint8_t(rng()));
            break;
        case 1:  // few symbols: matches of every length everywhere
            for (int x = 0; x < n; ++x) in.push_back(std::uint8_t(below(3)));
            break;
        case 2:  // runs of zeros and of other bytes, of every length
            while (int(in.size()) < n) {
                // Lengths run from 1 to 140, past twice the 64-byte limit of a run, so one stretch
                // may need three tokens. About a quarter of the stretches are zeros.
                Bytes run = Repeat(below(4) == 0 ? 0 : below(256), 1 + below(140));
                in = in + run;
            }
            break;
        case 3: {  // a block repeated at a chosen distance, with some changes
            // 2 to 301, on both sides of 257, the farthest distance a reference can hold.
            int distance = 2 + below(300);
            Bytes block;
            for (int x = 0; x < distance; ++x) block.push_back(std::uint8_t(rng()));
            for (int x = 0; x < n; ++x) {
                std::uint8_t b = block[std::size_t(x % distance)];
                in.push_back(below(50) == 0 ? std::uint8_t(rng()) : b);
            }
            break;
        }
        case 4: {  // text
            const char* words[] = {"the ", "wall ", "texture ", "of ", "map ", "light ", "\n", "0,", "12,", "a"};
            while (int(in.size()) < n) in = in + Text(words[below(10)]);
            break;
        }
        default:  // picture-like rows: gradients, noise and copies of the row above
            for (int x = 0; x < n; ++x) {
                int choice = below(8);
                // A row is 64 bytes wide. From the second row on, about half the bytes copy the
                // one above, a quarter follow the gradient and a quarter are noise from 0 to 7; in
                // the first row the copies become gradient.
                std::uint8_t v = choice < 4 && x >= 64 ? in[std::size_t(x - 64)]
                                 : choice < 6          ? std::uint8_t(x / 16)
                                                       : std::uint8_t(rng() % 8);
                in.push_back(v);
            }
            break;
    }
    return in;
}

TEST(PakCompress, FastSearchEqualsEveryDistanceSearch) {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 360; ++round) {
        int kind = round % 6;
        Bytes in = Generated(rng, kind);
        Bytes expected = LiteralPakCompress(in);
        ASSERT_EQ(Compress(in), expected) << "round " << round << " kind " << kind << " size " << in.size();
        ExpectDecodesTo(expected, in, "round " + std::to_string(round));
    }
}

TEST(PakCompress, RepeatsAtEveryDistance) {
    std::mt19937 rng(7);
    for (int distance = 2; distance <= 300; ++distance) {
        Bytes block;
        for (int x = 0; x < distance; ++x) block.push_back(std::uint8_t(rng()));
        // At distance 100 the last block starts at 250. Its first 50 bytes match at distance 50
        // and all of it at distance 150, so the search must go past the nearer match to the longer
        // one, which stops at 62.
        Bytes in = block + block + Slice(block, 0, distance / 2) + block;
        ASSERT_EQ(Compress(in), LiteralPakCompress(in)) << "distance " << distance;
    }
}

// The check without a buffer says what decoding into one and comparing
// says, for sound streams and for damaged ones: a byte changed in the
// stream or in the expected bytes, a stream cut short or running on, an
// expected length one off.
TEST(PakDecodesTo, AgreesWithDecodingAndComparing) {
    auto decodedAndCompared = [](const Bytes& stream, const Bytes& expected) {
        Bytes decoded(expected.size());
        PakDecodeResult r = Decode(stream, decoded);
        // The length must be compared too: decoded starts as zeros, so a stream that ends early
        // would otherwise pass when the missing bytes are zeros.
        return r.status == PakDecodeStatus::Ok && r.produced == std::int32_t(expected.size()) && decoded == expected;
    };
    std::mt19937 rng(424242);
    int sound = 0, unsound = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes in = Generated(rng, round % 6);
        Bytes stream = Compress(in);
        Bytes expected = in;
        switch (round % 7) {
            case 0:
                break;
            case 1:
                // The new byte may equal the old one or decode to the same output, so whether the
                // pair is sound is left to the reference.
                stream[rng() % stream.size()] = std::uint8_t(rng());
                break;
            case 2:
                // At least the end marker is lost. Even empty input compresses to that marker, so
                // the modulus is never zero.
                stream.resize(rng() % stream.size());
                break;
            case 3:
                // The stray byte lands where a token is expected, before the marker. The stream
                // stays sound if it is 254, no operation, or 255, an earlier marker.
                stream.insert(stream.end() - 1, std::uint8_t(rng()));
                break;
            case 4:
                if (!expected.empty()) expected[rng() % expected.size()] ^= std::uint8_t(1 + rng() % 255);
                break;
            case 5:
                expected.push_back(std::uint8_t(rng()));
                break;
            default:
                if (!expected.empty()) expected.pop_back();
                break;
        }
        bool reference = decodedAndCompared(stream, expected);
        (reference ? sound : unsound) += 1;
        ASSERT_EQ(PakDecodesTo(stream.data(), stream.size(), expected.data(), std::int32_t(expected.size())), reference)
            << "round " << round;
    }
    // Shows that both answers were well represented. Of 3000 rounds 429 are left untouched and
    // sound; the cut streams and the three changes to expected make 1713 more, unsound except
    // where an empty input leaves nothing to change.
    EXPECT_GT(sound, 400);
    EXPECT_GT(unsound, 1500);
}

// The decoder takes more than LiteralPakCompress writes, which stops runs at 64 and matches at 62,
// never overlaps a match and makes byte runs only from 3 up. Here 0x7F (62 + 65) is 65 zeros, 0xBF
// (126 + 65) is 65 copies and 0x80 a run of 2.
TEST(PakDecompress, AcceptsTheWholeTokenTable) {
    struct Case {
        const char* what;
        Bytes stream;
        Bytes expected;
    } cases[] = {
        {"65 zeros", B({0x7F, 0xFF}), Repeat(0, 65)},
        {"65 copies", B({0xBF, 0x07, 0xFF}), Repeat(7, 65)},
        {"no operation takes no operand", B({0xFE, 0x00, 0x41, 0xFE, 0xFF}), Text("A")},
        {"overlapping reference repeats", B({0x01, 'a', 'b', 0xC3, 0x00, 0xFF}), Text("abababa")},
        {"63-byte reference", B({0x01, 'a', 'b', 0xFD, 0x00, 0xFF}), Text("ab") + Text(std::string(63, ' '))},
        {"2-byte runs", B({0x40, 0x80, 'z', 0xFF}), B({0, 0, 'z', 'z'})},
        {"bytes after the end marker are not read", B({0x00, 'q', 0xFF, 0x12}), Text("q")},
    };
    // The 63-byte reference repeats "ab" from two bytes back.
    for (int x = 0; x < 63; ++x) cases[4].expected[std::size_t(2 + x)] = (x % 2 == 0) ? 'a' : 'b';
    for (const Case& c : cases) ExpectDecodesTo(c.stream, c.expected, c.what);
}

TEST(PakDecompress, RefusesStreamsThatLeaveTheirBuffers) {
    struct Case {
        const char* what;
        Bytes stream;
        int destinationSize;
        PakDecodeStatus status;
        // Output of the tokens finished before the failing one; that one counts for nothing. With
        // room for 6, two literals and a 5-byte reference would need 7, so produced stays 2.
        int produced;
    } cases[] = {
        {"no end marker", B({0x88, 'a'}), 20, PakDecodeStatus::NoEndMarker, 10},
        {"empty stream", {}, 20, PakDecodeStatus::NoEndMarker, 0},
        {"run without its byte", B({0x88}), 20, PakDecodeStatus::NoEndMarker, 0},
        {"reference without its distance", B({0x01, 'a', 'b', 0xC1}), 20, PakDecodeStatus::NoEndMarker, 2},
        {"literals cut short", B({0x05, 'a', 'b'}), 20, PakDecodeStatus::NoEndMarker, 0},
        {"more output than room", B({0x88, 'a', 0xFF}), 9, PakDecodeStatus::Overrun, 0},
        {"zeros beyond the room", B({0x00, 'a', 0x7E, 0xFF}), 64, PakDecodeStatus::Overrun, 1},
        {"literals beyond the room", B({0x02, 'a', 'b', 'c', 0xFF}), 2, PakDecodeStatus::Overrun, 0},
        {"reference beyond the room", B({0x01, 'a', 'b', 0xC3, 0x00, 0xFF}), 6, PakDecodeStatus::Overrun, 2},
        {"reference before the start", B({0x00, 'a', 0xC1, 0x00, 0xFF}), 20, PakDecodeStatus::BadDistance, 1},
        {"reference far before the start", B({0x03, 'a', 'b', 'c', 'd', 0xC1, 0xFF, 0xFF}), 20,
         PakDecodeStatus::BadDistance, 4},
        {"negative room", B({0x00, 'a', 0xFF}), -1, PakDecodeStatus::Overrun, 0},
    };
    for (const Case& c : cases) {
        Bytes out(std::size_t(std::max(c.destinationSize, 0)) + 8, 0xEE);  // guard bytes after the room
        PakDecodeResult r = PakDecompress(c.stream.data(), c.stream.size(), out.data(), c.destinationSize);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.produced, c.produced) << c.what;
        for (std::size_t x = std::size_t(std::max(c.destinationSize, 0)); x < out.size(); ++x)
            EXPECT_EQ(out[x], 0xEE) << c.what << " wrote past its room";
    }
}

// The call works in place: the stream replaces the start of the buffer only if it is shorter than
// the input, and the result is its length.
TEST(PakCompressChecked, KeepsOnlyWhatIsSmaller) {
    Bytes letters = Repeat('a', 10) + Text("tail");  // 88 61 03 74 61 69 6C FF: 8 of 14 bytes
    Bytes buffer = letters;
    sys::Result<std::int32_t> r = 0;
    EXPECT_EQ(Captured([&](std::FILE* out) { r = PakCompressChecked(buffer.data(), 14, out); }), "File Size  - 14 8\n");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, 8);
    EXPECT_EQ(Slice(buffer, 0, 8), B({0x88, 'a', 0x03, 't', 'a', 'i', 'l', 0xFF}));
    // Bytes past the stream keep their old values, so the caller must go by the returned length.
    EXPECT_EQ(Slice(buffer, 8, 6), Slice(letters, 8, 6));

    // For these the result is 0 and the buffer keeps its input. Three letters a become a run
    // token, its byte and the marker: 3 bytes for 3, no gain.
    struct Case {
        Bytes input;
        const char* line;
    } kept[] = {
        {{}, "File Size  - 0 1\n"},
        {Counting(1, 65), "File Size  - 65 68\n"},
        {Repeat('a', 3), "File Size  - 3 3\n"},  // equal is not smaller
    };
    for (Case& c : kept) {
        Bytes unchanged = c.input;
        EXPECT_EQ(Captured([&](std::FILE* out) {
                      r = PakCompressChecked(c.input.data(), std::int32_t(c.input.size()), out);
                  }),
                  c.line);
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, 0);
        EXPECT_EQ(c.input, unchanged);
    }
}

// Each line is an offset, then the original and the decoded byte in hex. The report spans two
// bytes either side of the mismatch, clipped to the data: 0 to 3 around offset 1, 4 to 6 around
// offset 6.
TEST(PakCompressChecked, RoundTripFaultReport) {
    Bytes original = Text("ABCDEFG");
    Bytes decoded = Text("AXCDEFG");
    PakDecodeResult clean{PakDecodeStatus::Ok, 7};
    EXPECT_EQ(PakRoundTripFault(original.data(), decoded.data(), 7, clean), "0  41 41\n1  42 58\n2  43 43\n3  44 44\n");
    decoded = Text("ABCDEFx");
    EXPECT_EQ(PakRoundTripFault(original.data(), decoded.data(), 7, clean), "4  45 45\n5  46 46\n6  47 78\n");
    // With equal bytes, a wrong length or a status other than Ok is still a fault; only the last
    // call, with neither, gives the empty report.
    decoded = original;
    EXPECT_EQ(PakRoundTripFault(original.data(), decoded.data(), 7, {PakDecodeStatus::Ok, 6}), "SIZE ERROR \n");
    EXPECT_EQ(PakRoundTripFault(original.data(), decoded.data(), 7, {PakDecodeStatus::NoEndMarker, 7}),
              "SIZE ERROR \n");
    EXPECT_EQ(PakRoundTripFault(original.data(), decoded.data(), 7, clean), "");
}

// A stream that does not decode to its input (played here by spoiling one
// byte) is a failure that holds the report; "File Size" is printed first, as
// for every file, and the buffer keeps its bytes.
TEST(PakCompressChecked, FailedRoundTripIsAFailureWithTheReport) {
    Bytes input = Repeat('a', 10) + Text("tail");
    Bytes compressed(std::size_t(PakCompressBound(14)));
    PakProvenCompression proven = PakCompressAndProve(input.data(), 14, compressed.data());
    ASSERT_TRUE(proven.sound);
    compressed[3] = 'T';  // the literal run's first byte: "Tail"
    // The verdict was reached before the byte was spoiled, so it has to be turned by hand.
    proven.sound = false;
    Bytes buffer = input;
    sys::Result<std::int32_t> r = 0;
    EXPECT_EQ(Captured([&](std::FILE* out) {
                  r = PakKeepProvenCompression(buffer.data(), 14, compressed.data(), proven, out);
              }),
              "File Size  - 14 8\n");
    ASSERT_FALSE(r);
    // Offset 10 follows the ten letters a. 54 is the spoiled byte, so the report comes from
    // decoding the stream passed in, not from the earlier proof.
    EXPECT_EQ(r.Why(), "8  61 61\n9  61 61\n10  74 54\n11  61 61\n12  69 69\n");
    EXPECT_EQ(buffer, input);
}

}  // namespace
