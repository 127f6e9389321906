#include "kvpak/pak_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kLiteralRunMax = 64;
constexpr int kRunWindow = 64;  // bytes looked at for byte and zero runs
constexpr int kMinDistance = 2;
constexpr int kMaxDistance = 257;
constexpr int kMatchMax = 62;
constexpr int kMatchMin = 3;  // shorter matches are never used
constexpr int kZeroRunSkipsSearch = 32;
constexpr int kRunSkipsSearch = 60;

constexpr std::uint8_t kZeroRunBase = 62;  // token = base + length
constexpr std::uint8_t kByteRunBase = 126;
constexpr std::uint8_t kMatchBase = 190;
constexpr std::uint8_t kLiteralRunLast = 63;
constexpr std::uint8_t kZeroRunLast = 127;
constexpr std::uint8_t kByteRunLast = 191;
constexpr std::uint8_t kMatchLast = 253;
constexpr std::uint8_t kNoOperation = 254;
constexpr std::uint8_t kEndMarker = 255;

// Appends tokens and keeps the open literal run, whose header byte is
// rewritten with each literal added.
class TokenWriter {
public:
    explicit TokenWriter(std::uint8_t* out) : out_(out) {}

    void Literal(std::uint8_t byte) {
        if (literalCount_ == 0) literalHeader_ = position_++;
        out_[position_++] = byte;
        out_[literalHeader_] = std::uint8_t(literalCount_++);
        if (literalCount_ == kLiteralRunMax) literalCount_ = 0;
    }
    void Token(std::uint8_t token) {
        literalCount_ = 0;
        out_[position_++] = token;
    }
    void Token(std::uint8_t token, std::uint8_t operand) {
        Token(token);
        out_[position_++] = operand;
    }
    std::int32_t Length() const { return position_; }

private:
    std::uint8_t* out_;
    std::int32_t position_ = 0;
    std::int32_t literalHeader_ = 0;
    int literalCount_ = 0;
};

// Number of leading bytes, below limit, in which a and b agree.
int MatchLength(const std::uint8_t* a, const std::uint8_t* b, int limit) {
    int x = 0;
    while (x + 8 <= limit) {
        std::uint64_t wa, wb;
        std::memcpy(&wa, a + x, 8);
        std::memcpy(&wb, b + x, 8);
        if (std::uint64_t diff = wa ^ wb) return x + __builtin_ctzll(diff) / 8;
        x += 8;
    }
    while (x < limit && a[x] == b[x]) ++x;
    return x;
}

struct Match {
    int length = 0;
    int distance = 0;
};

// Finds, for a position, the longest match among the 256 distances, the
// nearest among equally long ones, as a search of every distance would.
// A match of at least kMatchMin bytes starts with the same three bytes, so
// only earlier positions with the same three bytes are tried: they are
// chained by a hash of those bytes, nearest first, and the chain is cut at
// the window's end. Shorter matches never change a decision and are
// reported as no match.
class MatchFinder {
public:
    MatchFinder(const std::uint8_t* in, std::int32_t n) : in_(in), n_(n) { head_.fill(-1); }

    Match Longest(std::int32_t i) {
        std::int32_t lengthLimit = std::min<std::int32_t>(kMatchMax, n_ - i);
        if (i < kMatchMin || lengthLimit < kMatchMin) return {};
        InsertUpTo(i - kMatchMin);
        Match best;
        for (std::int32_t p = head_[Hash(i)]; p >= 0 && i - p <= kMaxDistance; p = previous_[p & (kRing - 1)]) {
            int distance = i - p;
            int limit = std::min<int>(distance, lengthLimit);
            // Only a candidate that also agrees at the best length can beat it.
            if (limit <= best.length || in_[p + best.length] != in_[i + best.length]) continue;
            int length = MatchLength(in_ + i, in_ + p, limit);
            if (length > best.length) {
                best = {length, distance};
                if (length == lengthLimit) break;  // nothing farther can be longer
            }
        }
        return best.length >= kMatchMin ? best : Match{};
    }

private:
    static constexpr int kHashBits = 12;
    static constexpr std::int32_t kHashSize = 1 << kHashBits;
    static constexpr std::int32_t kRing = 512;  // a power of two above the window

    std::uint32_t Hash(std::int32_t p) const {
        std::uint32_t v = in_[p] | std::uint32_t(in_[p + 1]) << 8 | std::uint32_t(in_[p + 2]) << 16;
        return (v * 2654435761u) >> (32 - kHashBits);
    }
    void InsertUpTo(std::int32_t last) {
        for (; inserted_ <= last; ++inserted_) {
            std::uint32_t h = Hash(inserted_);
            previous_[inserted_ & (kRing - 1)] = head_[h];
            head_[h] = inserted_;
        }
    }

    const std::uint8_t* in_;
    std::int32_t n_;
    std::int32_t inserted_ = 0;
    std::array<std::int32_t, kHashSize> head_;
    std::array<std::int32_t, kRing> previous_;
};

// Bytes equal to in[i] from i on, within window end e (at least 1).
int RunLength(const std::uint8_t* in, std::int32_t i, std::int32_t e) {
    int j = 1;
    while (i + j < e && in[i + j] == in[i]) ++j;
    return j;
}

}  // namespace

std::int64_t PakCompressBound(std::int32_t n) {
    if (n <= 0) return 1;
    return std::int64_t(n) + (std::int64_t(n) + kLiteralRunMax - 1) / kLiteralRunMax + 1;
}

std::int32_t PakCompress(const std::uint8_t* source, std::int32_t n, std::uint8_t* destination) {
    TokenWriter out(destination);
    MatchFinder finder(source, n);
    std::int32_t i = 0;
    while (i < n) {
        std::int32_t e = std::min<std::int32_t>(i + kRunWindow, n);
        int j = RunLength(source, i, e);
        int k = source[i] == 0 ? j : 0;
        Match match;
        if (!(k >= kZeroRunSkipsSearch && j >= kRunSkipsSearch)) match = finder.Longest(i);
        int length = match.length;

        if (j < 3 && k < 2 && length < kMatchMin) {
            out.Literal(source[i]);
            i += 1;
        } else if (j < 2 * k && length < 2 * k) {
            out.Token(std::uint8_t(kZeroRunBase + k));
            i += k;
        } else if (j < length) {
            out.Token(std::uint8_t(kMatchBase + length), std::uint8_t(match.distance - kMinDistance));
            i += length;
        } else {
            out.Token(std::uint8_t(kByteRunBase + j), source[i]);
            i += j;
        }
    }
    out.Token(kEndMarker);
    return out.Length();
}

namespace {

// Where the decoder's bytes go: into a buffer, or only compared with the
// bytes they should reproduce. Each operation returns false when the bytes
// differ from those expected (never for a buffer).
class BufferOutput {
public:
    explicit BufferOutput(std::uint8_t* destination) : to_(destination) {}
    bool Copy(std::int32_t o, const std::uint8_t* from, std::int32_t length) {
        std::memcpy(to_ + o, from, std::size_t(length));
        return true;
    }
    bool Fill(std::int32_t o, std::uint8_t value, std::int32_t length) {
        std::memset(to_ + o, value, std::size_t(length));
        return true;
    }
    bool Repeat(std::int32_t o, std::int32_t distance, std::int32_t length) {
        std::uint8_t* to = to_ + o;
        if (distance >= length) {
            std::memcpy(to, to - distance, std::size_t(length));
        } else {
            for (std::int32_t x = 0; x < length; ++x) to[x] = to[x - distance];  // repeats the pattern
        }
        return true;
    }

private:
    std::uint8_t* to_;
};

// Every byte before o already agreed with the expected ones, so a
// back-reference reads the expected bytes themselves.
class ComparingOutput {
public:
    explicit ComparingOutput(const std::uint8_t* expected) : expected_(expected) {}
    bool Copy(std::int32_t o, const std::uint8_t* from, std::int32_t length) {
        return std::memcmp(expected_ + o, from, std::size_t(length)) == 0;
    }
    bool Fill(std::int32_t o, std::uint8_t value, std::int32_t length) {
        const std::uint8_t* at = expected_ + o;
        return std::all_of(at, at + length, [value](std::uint8_t b) { return b == value; });
    }
    bool Repeat(std::int32_t o, std::int32_t distance, std::int32_t length) {
        const std::uint8_t* at = expected_ + o;
        for (std::int32_t x = 0; x < length; ++x)
            if (at[x] != at[x - distance]) return false;
        return true;
    }

private:
    const std::uint8_t* expected_;
};

// Decodes into output, within room bytes; differs is set, and decoding
// stops, when output refuses the bytes.
template <class Output>
PakDecodeResult Decode(const std::uint8_t* compressed, std::size_t compressedSize, Output& output, std::int32_t room,
                       bool& differs) {
    const std::uint8_t* s = compressed;
    const std::uint8_t* end = compressed + compressedSize;
    std::int32_t o = 0;
    room = std::max<std::int32_t>(room, 0);
    differs = false;
    auto fail = [&](PakDecodeStatus status) { return PakDecodeResult{status, o}; };
    auto put = [&](bool agreed, std::int32_t length) {
        differs = !agreed;
        o += length;
        return agreed;
    };

    while (s < end) {
        std::uint8_t t = *s++;
        if (t <= kLiteralRunLast) {
            std::int32_t length = t + 1;
            if (end - s < length) return fail(PakDecodeStatus::NoEndMarker);
            if (room - o < length) return fail(PakDecodeStatus::Overrun);
            if (!put(output.Copy(o, s, length), length)) return fail(PakDecodeStatus::Ok);
            s += length;
        } else if (t <= kZeroRunLast) {
            std::int32_t length = t - kZeroRunBase;
            if (room - o < length) return fail(PakDecodeStatus::Overrun);
            if (!put(output.Fill(o, 0, length), length)) return fail(PakDecodeStatus::Ok);
        } else if (t <= kByteRunLast) {
            std::int32_t length = t - kByteRunBase;
            if (s == end) return fail(PakDecodeStatus::NoEndMarker);
            std::uint8_t value = *s++;
            if (room - o < length) return fail(PakDecodeStatus::Overrun);
            if (!put(output.Fill(o, value, length), length)) return fail(PakDecodeStatus::Ok);
        } else if (t <= kMatchLast) {
            std::int32_t length = t - kMatchBase;
            if (s == end) return fail(PakDecodeStatus::NoEndMarker);
            std::int32_t distance = *s++ + kMinDistance;
            if (distance > o) return fail(PakDecodeStatus::BadDistance);
            if (room - o < length) return fail(PakDecodeStatus::Overrun);
            if (!put(output.Repeat(o, distance, length), length)) return fail(PakDecodeStatus::Ok);
        } else if (t == kNoOperation) {
            continue;
        } else {
            return {PakDecodeStatus::Ok, o};
        }
    }
    return fail(PakDecodeStatus::NoEndMarker);
}

}  // namespace

PakDecodeResult PakDecompress(const std::uint8_t* compressed, std::size_t compressedSize, std::uint8_t* destination,
                              std::int32_t destinationSize) {
    BufferOutput output(destination);
    bool differs = false;
    return Decode(compressed, compressedSize, output, destinationSize, differs);
}

bool PakDecodesTo(const std::uint8_t* compressed, std::size_t compressedSize, const std::uint8_t* expected,
                  std::int32_t n) {
    ComparingOutput output(expected);
    bool differs = false;
    PakDecodeResult result = Decode(compressed, compressedSize, output, n, differs);
    return !differs && result.status == PakDecodeStatus::Ok && result.produced == n;
}

std::string PakRoundTripFault(const std::uint8_t* original, const std::uint8_t* decoded, std::int32_t n,
                              const PakDecodeResult& decoding) {
    std::string report;
    auto differ = std::mismatch(original, original + n, decoded);
    if (differ.first != original + n) {
        std::int32_t p = std::int32_t(differ.first - original);
        for (std::int32_t x = std::max(p - 2, 0); x <= p + 2 && x < n; ++x) {
            char line[48];
            std::snprintf(line, sizeof line, "%d  %02X %02X\n", x, original[x], decoded[x]);
            report += line;
        }
        return report;
    }
    if (decoding.status != PakDecodeStatus::Ok || decoding.produced != n) report = "SIZE ERROR \n";
    return report;
}

PakProvenCompression PakCompressAndProve(const std::uint8_t* buffer, std::int32_t n, std::uint8_t* compressed) {
    n = std::max(n, 0);
    PakProvenCompression proven;
    proven.size = PakCompress(buffer, n, compressed);
    proven.sound = PakDecodesTo(compressed, std::size_t(proven.size), buffer, n);
    return proven;
}

sys::Result<std::int32_t> PakKeepProvenCompression(std::uint8_t* buffer, std::int32_t n, const std::uint8_t* compressed,
                                                   const PakProvenCompression& proven, std::FILE* console) {
    n = std::max(n, 0);
    std::fprintf(console, "File Size  - %d %d\n", n, proven.size);
    if (!proven.sound) {
        std::vector<std::uint8_t> decoded(static_cast<std::size_t>(n));  // zeros where decoding falls short
        PakDecodeResult decoding = PakDecompress(compressed, std::size_t(proven.size), decoded.data(), n);
        std::string report = PakRoundTripFault(buffer, decoded.data(), n, decoding);
        if (!report.empty()) return sys::Failure(std::move(report));
    }
    if (proven.size >= n) return 0;
    std::memcpy(buffer, compressed, std::size_t(proven.size));
    return proven.size;
}

sys::Result<std::int32_t> PakCompressChecked(std::uint8_t* buffer, std::int32_t n, std::FILE* console) {
    auto compressed = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(PakCompressBound(n)));
    PakProvenCompression proven = PakCompressAndProve(buffer, n, compressed.get());
    return PakKeepProvenCompression(buffer, n, compressed.get(), proven, console);
}
