/*
 * Compresses byte sequences with ZlibCompress and has zlib decode them again, so the encoder is
 * judged by a decoder that shares no code with it. ExpectRoundTrip does this for one input and
 * also checks the two header bytes; the tests differ in the inputs they build: edge cases of run
 * lengths, random mixtures and counts that strain the Huffman code. The last test looks at the
 * size instead, since a round trip alone would pass without any compression.
 */
#include "palcheck/deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// What zlib's own decoder makes of our stream; it also checks the Adler-32
// sum and that the stream ends where it should.
Bytes Inflated(const std::string& stream, std::size_t size) {
    // One byte more than expected: output that is too long by one then shows up as a longer
    // vector, and an empty input still has a buffer to point to.
    Bytes out(size + 1);
    // Holds the room in the buffer on the way in and the number of bytes written on the way out.
    uLongf outSize = uLongf(out.size());
    int status = uncompress(out.data(), &outSize, reinterpret_cast<const Bytef*>(stream.data()), uLong(stream.size()));
    EXPECT_EQ(status, Z_OK);
    out.resize(outSize);
    return out;
}

void ExpectRoundTrip(const Bytes& bytes, const std::string& what) {
    std::string stream = palcheck::ZlibCompress(bytes.data(), bytes.size());
    // A fatal check, since the next two lines read the first two bytes. It leaves this helper
    // only; the calling test goes on with its next input.
    ASSERT_GE(stream.size(), 2u) << what;
    EXPECT_EQ(std::uint8_t(stream[0]), 0x78) << what;
    // The zlib header rule: the two bytes, read as one big-endian number, are a multiple of 31.
    // For 0x78 0x9c that is 30876 = 31 * 996.
    EXPECT_EQ((std::uint8_t(stream[0]) * 256 + std::uint8_t(stream[1])) % 31, 0) << what;
    // Compared inside EXPECT_TRUE, so a failure prints the name of the case and not two vectors of
    // up to several hundred thousand bytes.
    EXPECT_TRUE(Inflated(stream, bytes.size()) == bytes) << what;
}

// Parentheses matter: braces would select the constructor that takes a list of two elements.
Bytes Repeated(std::uint8_t byte, std::size_t length) { return Bytes(length, byte); }

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

TEST(ZlibCompress, DecodesBackInZlib) {
    Bytes everyValue(256);
    for (int i = 0; i < 256; ++i) everyValue[std::size_t(i)] = std::uint8_t(i);
    // A run is given as one byte and then its repeats, because a match at distance 1 copies the
    // byte before it. Deflate's longest match is 258 bytes, so 258 repeats fit one match and 259
    // leave one over. Lengths 11, 131 and 227 begin a length code; 10, 130 and 257 are the last of
    // one. Neighbouring runs use different bytes, so they cannot merge.
    const std::pair<const char*, Bytes> cases[] = {
        {"nothing", {}},
        {"one byte", {7}},
        {"a run at the start, which has no byte before it", Repeated(0, 10)},
        {"one byte and three repeats: too short a run", {1, 9, 9, 9, 9}},
        {"one byte and four repeats", {1, 9, 9, 9, 9, 9}},
        {"the longest run", Joined({{5}, Repeated(5, 258)})},
        {"one past the longest run", Joined({{5}, Repeated(5, 259)})},
        {"runs of every length a length code starts at, and one less", Joined({{1},
                                                                               Repeated(1, 10),
                                                                               {2},
                                                                               Repeated(2, 11),
                                                                               {3},
                                                                               Repeated(3, 130),
                                                                               {4},
                                                                               Repeated(4, 131),
                                                                               {6},
                                                                               Repeated(6, 227),
                                                                               {8},
                                                                               Repeated(8, 257)})},
        {"every byte value", everyValue},
        {"a long run of 255", Joined({{255}, Repeated(255, 100000)})},
    };
    for (const auto& [what, bytes] : cases) ExpectRoundTrip(bytes, what);
}

// Generated inputs: noise, runs of random lengths and smooth ramps mixed.
TEST(ZlibCompress, DecodesBackInZlibOnGeneratedInputs) {
    // The fixed seed makes a failing input come back on the next run.
    std::mt19937 random(11);
    for (int i = 0; i < 300; ++i) {
        Bytes bytes;
        std::size_t size = random() % 5000;
        // The last piece may carry the input past size, by up to 599 bytes; a size of 0 gives an
        // empty input.
        while (bytes.size() < size) {
            switch (random() % 3) {
                case 0:
                    for (unsigned n = random() % 40; n > 0; --n) bytes.push_back(std::uint8_t(random()));
                    break;
                case 1:
                    bytes.insert(bytes.end(), random() % 600, std::uint8_t(random() % 4));
                    break;
                default:
                    // The division by 3 repeats each value three times before the ramp steps on,
                    // which puts many very short runs next to each other.
                    for (unsigned n = random() % 40, at = random(); n > 0; --n) bytes.push_back(std::uint8_t(at++ / 3));
            }
        }
        ExpectRoundTrip(bytes, "generated input " + std::to_string(i));
    }
}

// Byte counts that follow the Fibonacci numbers make a Huffman tree deeper
// than deflate's 15 bits a code; the code must be cut down to fit.
TEST(ZlibCompress, KeepsCodesWithinFifteenBitsOnSkewedCounts) {
    Bytes bytes;
    // The counts go 1, 2, 3, 5, 8 and so on. The values step by 9 up to 26 * 9 = 234, so all 27
    // stay distinct within a byte.
    for (std::size_t value = 0, count = 1, before = 1; value < 27; ++value) {
        bytes.insert(bytes.end(), count, std::uint8_t(value * 9));
        std::size_t next = count + before;
        before = count;
        count = next;
    }
    // Unshuffled, each value would be one long run and shrink to a few matches; the skewed counts
    // would never reach the Huffman code.
    std::shuffle(bytes.begin(), bytes.end(), std::mt19937(5));
    ExpectRoundTrip(bytes, "Fibonacci counts");
}

TEST(ZlibCompress, MakesRunsSmall) {
    Bytes bytes = Repeated(0, 100000);
    // At 258 bytes a match this takes 388 matches. Deflate's fixed codes would spend 13 bits on
    // each, about 630 bytes, so the limit is met only with codes fitted to the data.
    EXPECT_LT(palcheck::ZlibCompress(bytes.data(), bytes.size()).size(), 200u);
}

}  // namespace
