#include "palcheck/deflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace palcheck {

namespace {

constexpr int kEndOfBlock = 256;
constexpr int kFirstLengthCode = 257;
constexpr int kLiteralLengthCodes = 286;
// Shorter runs cost more as a match than as literals.
constexpr std::size_t kShortestRun = 4;
constexpr std::size_t kLongestRun = 258;
constexpr int kLongestCode = 15;
constexpr int kLongestCodeLengthCode = 7;

// The match lengths of each length code, from its base on with its extra
// bits (RFC 1951, 3.2.5).
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// The order in which the code lengths of the code-length alphabet are sent.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

// A symbol and the extra bits that follow it.
struct Token {
    std::uint16_t symbol;
    std::uint8_t extraBits;
    std::uint8_t extra;
};

// The length code of each match length, as an index into kLengthBase.
const std::array<std::uint8_t, kLongestRun + 1>& LengthCodeOf() {
    static const std::array<std::uint8_t, kLongestRun + 1> table = [] {
        std::array<std::uint8_t, kLongestRun + 1> codes{};
        for (std::size_t code = 0; code < kLengthBase.size(); ++code) {
            std::size_t last = code + 1 < kLengthBase.size() ? kLengthBase[code + 1] - 1u : kLongestRun;
            for (std::size_t length = kLengthBase[code]; length <= last; ++length) codes[length] = std::uint8_t(code);
        }
        return codes;
    }();
    return table;
}

// Whether the kShortestRun bytes at from all repeat before: one test of a
// word rather than a loop that the processor cannot foresee.
bool StartsRun(const std::uint8_t* from, std::uint8_t before) {
    static_assert(kShortestRun == 4);
    std::uint32_t next;
    std::memcpy(&next, from, sizeof next);
    return next == std::uint32_t(before) * 0x01010101u;
}

// Calls visit with each token of the bytes, literals and runs (a run
// repeats the byte before it: distance 1), then with the end of the block.
// The tokens are made again for each pass rather than kept: that is cheaper
// than the memory they would take.
template <typename Visit>
void ForEachToken(const std::uint8_t* bytes, std::size_t size, Visit visit) {
    const auto& lengthCodeOf = LengthCodeOf();
    for (std::size_t i = 0; i < size;) {
        if (i > 0 && size - i >= kShortestRun && StartsRun(bytes + i, bytes[i - 1])) {
            std::size_t most = std::min(kLongestRun, size - i), run = kShortestRun;
            while (run < most && bytes[i + run] == bytes[i - 1]) ++run;
            std::uint8_t code = lengthCodeOf[run];
            visit(Token{std::uint16_t(kFirstLengthCode + code), kLengthExtraBits[code],
                        std::uint8_t(run - kLengthBase[code])});
            i += run;
            continue;
        }
        visit(Token{bytes[i], 0, 0});
        ++i;
    }
    visit(Token{kEndOfBlock, 0, 0});
}

// Huffman code lengths for symbols of the given counts, none longer than
// longest. A code of one symbol gets a second so that every decoder takes it.
std::vector<std::uint8_t> CodeLengths(std::vector<std::uint32_t> counts, int longest) {
    std::vector<std::uint8_t> lengths(counts.size(), 0);
    std::vector<int> used;
    for (std::size_t symbol = 0; symbol < counts.size(); ++symbol)
        if (counts[symbol] > 0) used.push_back(int(symbol));
    if (used.size() < 2) {
        int only = used.empty() ? 0 : used[0];
        lengths[std::size_t(only)] = lengths[only == 0 ? 1 : 0] = 1;
        return lengths;
    }
    const int leaves = int(used.size()), nodes = 2 * leaves - 1;
    std::vector<std::uint64_t> weight(std::size_t(nodes), 0);
    std::vector<int> parent(std::size_t(nodes), 0), depth(std::size_t(nodes), 0);
    for (;;) {
        // Two queues: the leaves from the rarest on, and the joined nodes in
        // the order they were made, which is by weight too.
        std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return counts[a] < counts[b]; });
        for (int i = 0; i < leaves; ++i) weight[std::size_t(i)] = counts[std::size_t(used[std::size_t(i)])];
        int leaf = 0, joined = leaves;
        auto lightest = [&](int made) {
            if (leaf < leaves && (joined == made || weight[std::size_t(leaf)] <= weight[std::size_t(joined)]))
                return leaf++;
            return joined++;
        };
        for (int made = leaves; made < nodes; ++made) {
            int first = lightest(made), second = lightest(made);
            weight[std::size_t(made)] = weight[std::size_t(first)] + weight[std::size_t(second)];
            parent[std::size_t(first)] = parent[std::size_t(second)] = made;
        }
        depth[std::size_t(nodes - 1)] = 0;
        int deepest = 0;
        for (int node = nodes - 2; node >= 0; --node) {
            depth[std::size_t(node)] = depth[std::size_t(parent[std::size_t(node)])] + 1;
            deepest = std::max(deepest, depth[std::size_t(node)]);
        }
        if (deepest <= longest) break;
        // Too deep: flatter counts make a shallower tree.
        for (int symbol : used) counts[std::size_t(symbol)] = counts[std::size_t(symbol)] / 2 | 1;
    }
    for (int i = 0; i < leaves; ++i) lengths[std::size_t(used[std::size_t(i)])] = std::uint8_t(depth[std::size_t(i)]);
    return lengths;
}

// The canonical codes of the lengths (RFC 1951, 3.2.2), bit-reversed: a
// code goes out from its first bit on, and the writer fills bytes from
// their lowest bit.
std::vector<std::uint16_t> Codes(const std::vector<std::uint8_t>& lengths) {
    std::array<int, kLongestCode + 1> count{};
    for (std::uint8_t length : lengths) ++count[length];
    count[0] = 0;
    std::array<int, kLongestCode + 1> next{};
    for (int bits = 1, code = 0; bits <= kLongestCode; ++bits) {
        code = (code + count[std::size_t(bits - 1)]) << 1;
        next[std::size_t(bits)] = code;
    }
    std::vector<std::uint16_t> codes(lengths.size(), 0);
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        int length = lengths[symbol];
        if (length == 0) continue;
        int code = next[std::size_t(length)]++, reversed = 0;
        for (int bit = 0; bit < length; ++bit) reversed |= (code >> bit & 1) << (length - 1 - bit);
        codes[symbol] = std::uint16_t(reversed);
    }
    return codes;
}

// Writes bits from the lowest of each byte on into memory that has room for
// them all (the caller makes sure), so that the whole state can stay in the
// processor's registers.
class BitWriter {
public:
    explicit BitWriter(std::uint8_t* out) : at_(out) {}

    void Put(std::uint32_t bits, int count) {
        buffer_ |= std::uint64_t(bits) << filled_;
        filled_ += count;
        if (filled_ >= 32) {
            for (int i = 0; i < 4; ++i) at_[i] = std::uint8_t(buffer_ >> (8 * i));
            at_ += 4;
            buffer_ >>= 32;
            filled_ -= 32;
        }
    }

    // The last bits, the rest of their byte 0; returns the end of what was
    // written.
    std::uint8_t* Finish() {
        for (; filled_ > 0; filled_ -= 8, buffer_ >>= 8) *at_++ = std::uint8_t(buffer_);
        filled_ = 0;
        return at_;
    }

private:
    std::uint8_t* at_;
    std::uint64_t buffer_ = 0;
    int filled_ = 0;
};

// The code lengths of both alphabets, one after the other, as symbols of
// the code-length alphabet: 16 repeats the length before 3-6 times, 17 and
// 18 give 3-10 and 11-138 zeros.
std::vector<Token> CodeLengthTokens(const std::vector<std::uint8_t>& lengths) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < lengths.size();) {
        std::uint8_t length = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == length) ++run;
        if (length == 0 && run >= 11) {
            run = std::min<std::size_t>(run, 138);
            tokens.push_back({18, 7, std::uint8_t(run - 11)});
        } else if (length == 0 && run >= 3) {
            tokens.push_back({17, 3, std::uint8_t(run - 3)});
        } else if (length != 0 && i > 0 && lengths[i - 1] == length && run >= 3) {
            run = std::min<std::size_t>(run, 6);
            tokens.push_back({16, 2, std::uint8_t(run - 3)});
        } else {
            run = 1;
            tokens.push_back({length, 0, 0});
        }
        i += run;
    }
    return tokens;
}

// The bytes as one final block with dynamic Huffman codes (RFC 1951, 3.2.7).
std::uint8_t* WriteBlock(const std::uint8_t* bytes, std::size_t size, std::uint8_t* out) {
    std::vector<std::uint32_t> counts(kLiteralLengthCodes, 0);
    ForEachToken(bytes, size, [&](const Token& token) { ++counts[token.symbol]; });
    std::vector<std::uint8_t> lengths = CodeLengths(counts, kLongestCode);
    std::vector<std::uint16_t> codes = Codes(lengths);
    std::size_t literalLengthCodes = kFirstLengthCode;
    for (std::size_t symbol = kFirstLengthCode; symbol < lengths.size(); ++symbol)
        if (lengths[symbol] > 0) literalLengthCodes = symbol + 1;
    // Only distance 1 (code 0) is used; code 1 completes the code.
    std::vector<std::uint8_t> sent(lengths.begin(), lengths.begin() + std::ptrdiff_t(literalLengthCodes));
    sent.push_back(1);
    sent.push_back(1);

    std::vector<Token> lengthTokens = CodeLengthTokens(sent);
    std::vector<std::uint32_t> lengthCounts(kCodeLengthOrder.size(), 0);
    for (const Token& token : lengthTokens) ++lengthCounts[token.symbol];
    std::vector<std::uint8_t> lengthLengths = CodeLengths(lengthCounts, kLongestCodeLengthCode);
    std::vector<std::uint16_t> lengthCodes = Codes(lengthLengths);
    std::size_t lengthLengthsSent = kCodeLengthOrder.size();
    while (lengthLengthsSent > 4 && lengthLengths[kCodeLengthOrder[lengthLengthsSent - 1]] == 0) --lengthLengthsSent;

    BitWriter bits(out);
    bits.Put(1, 1);  // the final block
    bits.Put(2, 2);  // with dynamic Huffman codes
    bits.Put(std::uint32_t(literalLengthCodes - kFirstLengthCode), 5);
    bits.Put(2 - 1, 5);
    bits.Put(std::uint32_t(lengthLengthsSent - 4), 4);
    for (std::size_t i = 0; i < lengthLengthsSent; ++i) bits.Put(lengthLengths[kCodeLengthOrder[i]], 3);
    for (const Token& token : lengthTokens) {
        bits.Put(lengthCodes[token.symbol], lengthLengths[token.symbol]);
        if (token.extraBits > 0) bits.Put(token.extra, token.extraBits);
    }
    ForEachToken(bytes, size, [&](const Token& token) {
        bits.Put(codes[token.symbol], lengths[token.symbol]);
        if (token.symbol > kEndOfBlock) {
            if (token.extraBits > 0) bits.Put(token.extra, token.extraBits);
            bits.Put(0, 1);  // distance code 0: the byte before
        }
    });
    return bits.Finish();
}

}  // namespace

std::string ZlibCompress(const std::uint8_t* bytes, std::size_t size) {
    // Room for the worst case: a literal takes at most 15 bits, a run of 4 or
    // more bytes 21, and the codes' description less than 1 kB.
    auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(2 + 2 * size + 1024 + 4);
    std::uint8_t* start = buffer.get();
    start[0] = 0x78;  // deflate with a 32 kB window
    start[1] = 0x01;  // the fastest level; 0x7801 is a multiple of 31, as the header's check asks
    std::uint8_t* end = WriteBlock(bytes, size, start + 2);
    std::uint32_t adler = std::uint32_t(adler32_z(adler32_z(0, nullptr, 0), bytes, size));
    for (int shift = 24; shift >= 0; shift -= 8) *end++ = std::uint8_t(adler >> shift);
    return std::string(reinterpret_cast<const char*>(start), std::size_t(end - start));
}

}  // namespace palcheck
