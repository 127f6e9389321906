// libFuzzer target: palgen's median cut against its literal form on small
// fuzzer-made colour sets. Both passes must print the same lines and leave
// the same entries, floats equal bit for bit. The input:
//   byte 0   bit 0: the list pass (Median_Pass) instead of the counted one
//            (Median_PassCounted); bit 1: "-v"; bits 2-5: the depth
//   byte 1   the number of pinned entries (low 3 bits)
//   then     the pinned entries, 5 bytes each: red, green, blue, weight (2)
//   then     the colours: counted, 7 bytes each: red, green, blue, weight
//            (4, below 2^31); or list entries, 7 bytes each: red, green,
//            blue, a byte of fractions in eighths (3 bits for red and green,
//            2 for blue: so some steps of 0.1 fall between colours), weight
//            (2), and a flags byte whose bit 0 pins the entry
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../tests/literal.h"
#include "palgen/median.h"
#include "palgen/median_counted.h"
#include "palgen/run.h"
#include "fuzz_support.h"

namespace {

using fuzz::Check;

// Lists longer than this make the literal pass too slow for the fuzzer.
constexpr std::size_t kMaxColours = 48;
constexpr int kMaxDepth = 14;  // palgen's first pass

// A palgen run whose messages collect in memory.
class CapturedRun {
public:
    explicit CapturedRun(bool verbose) {
        stream_ = open_memstream(&text_, &size_);
        run_ = new PalgenRun(PalgenOptions(verbose ? std::vector<std::string>{"-v"} : std::vector<std::string>{}),
                             stream_);
    }
    ~CapturedRun() {
        delete run_;
        std::fclose(stream_);
        std::free(text_);
    }
    PalgenRun& Run() { return *run_; }
    std::string Text() {
        std::fflush(stream_);
        return std::string(text_, size_);
    }

private:
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
    PalgenRun* run_;
};

struct Entry {
    float red, green, blue, weight;
    std::int32_t index;
    std::uint32_t flags;
};

void Append(ColorList* list, const Entry& e) {
    Check(Color_AddTuple2(list, e.index, e.red, e.green, e.blue, e.flags, 1).Succeeded());
    list->tail->weight = e.weight;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameLists(const ColorList& a, const ColorList& b) {
    if (a.count != b.count) return false;
    const ColorNode *x = a.head, *y = b.head;
    for (; x && y; x = x->next, y = y->next) {
        bool same = SameBits(x->red, y->red) && SameBits(x->green, y->green) && SameBits(x->blue, y->blue) &&
                    SameBits(x->weight, y->weight) && x->index == y->index && x->flags == y->flags;
        if (!same) return false;
    }
    return !x && !y;
}

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Has(std::size_t n) const { return size_ - at_ >= n; }
    std::uint32_t Take(std::size_t n) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= std::uint32_t(data_[at_++]) << (8 * i);
        return v;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    Input in(data, size);
    std::uint32_t mode = in.Take(1);
    bool listPass = mode & 1, verbose = mode & 2;
    int depth = int(mode >> 2 & 15);
    if (depth > kMaxDepth) depth = kMaxDepth;
    if (!listPass && depth == 0) depth = 1;  // a counted pass cuts at least once

    // Pinned entries as a run starts with them: the magenta key, blacks,
    // colours of an .act palette.
    std::vector<Entry> pinned;
    for (std::uint32_t n = in.Take(1) & 7; n > 0 && in.Has(5); --n) {
        float r = float(in.Take(1)), g = float(in.Take(1)), b = float(in.Take(1));
        pinned.push_back(
            {r, g, b, float(in.Take(2)), std::int32_t(pinned.size()), COLOR_PERM | (n % 2 ? COLOR_FIXED : 0)});
    }

    CapturedRun fast(verbose), literal(verbose);
    ColorList fastList(&fast.Run().store), literalList(&literal.Run().store);
    for (const Entry& e : pinned) {
        Append(&fastList, e);
        Append(&literalList, e);
    }
    if (listPass) {
        while (in.Has(7) && std::size_t(fastList.count) < kMaxColours) {
            std::uint32_t r = in.Take(1), g = in.Take(1), b = in.Take(1), fractions = in.Take(1);
            float weight = float(in.Take(2));
            std::uint32_t flags = in.Take(1) & 1;
            Entry e{float(r) + float(fractions & 7) * 0.125f,
                    float(g) + float(fractions >> 3 & 7) * 0.125f,
                    float(b) + float(fractions >> 6) * 0.125f,
                    weight,
                    flags ? std::int32_t(fastList.count) : kUnplacedIndex,
                    flags ? COLOR_PERM : 0};
            Append(&fastList, e);
            Append(&literalList, e);
        }
        Check(Median_Pass(fast.Run(), &fastList, depth).Succeeded());
    } else {
        CountedColors colors;
        while (in.Has(7) && colors.size() < kMaxColours) {
            CountedColor c;
            c.red = std::uint8_t(in.Take(1));
            c.green = std::uint8_t(in.Take(1));
            c.blue = std::uint8_t(in.Take(1));
            c.weight = in.Take(4) & 0x7FFFFFFF;
            colors.push_back(c);
        }
        Check(Median_CanPassCounted(&fastList, depth));
        Check(Color_AppendCounted(&literalList, colors).Succeeded());
        Check(Median_PassCounted(fast.Run(), &fastList, std::move(colors), depth).Succeeded());
    }
    Check(Literal_Median_Pass(literal.Run(), &literalList, depth).Succeeded());

    Check(fast.Text() == literal.Text());
    Check(SameLists(fastList, literalList));
    Color_FreeList(&fastList);
    Color_FreeList(&literalList);
    return 0;
}
