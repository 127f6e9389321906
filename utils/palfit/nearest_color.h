// Finding the palette entry nearest to a colour: the squared distance over
// red, green and blue, unweighted, the lowest index winning among equally
// near entries.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KV_NEAREST_SSE2 1
#endif

#include "bmpimage/palette.h"

using Palette768 = std::array<std::uint8_t, kPaletteSize * 3>;

// The reference search: every entry in index order, stopping at an exact
// match. The tests and the benchmark hold the fast search to it.
int FindNearestColorLiteral(const Palette768& palette, int red, int green, int blue);

// Gives the same index as FindNearestColorLiteral for every colour, much
// faster. The colour cube is cut into cells of 8 x 8 x 8 colours; each cell
// keeps only the entries that can be nearest to some colour inside it, found
// from the list of the larger cell around it, so most cells keep one or two.
// A cell with one such entry answers at once; the others are searched four
// entries at a time, ordered by their nearest distance to the cell, stopping
// as soon as no further entry can come as close as the best one found.
// Cells are filled on first use; a matcher belongs to one thread.
class PaletteMatcher {
public:
    explicit PaletteMatcher(const Palette768& palette);
    int Nearest(int red, int green, int blue);

    struct Entry {
        std::uint8_t red, green, blue, index;
    };

private:
    // Four candidates, each red | green << 8 | blue << 16 | index << 24; a
    // cell's last group is filled up with copies of its last candidate.
    struct alignas(16) Group {
        std::uint32_t candidate[4];
    };
    // The entries that can win somewhere in each cell of one coarser level,
    // kept to build the cells inside it.
    struct ListLevel {
        int shift;  // cells of (1 << shift) colours a side
        std::vector<std::uint32_t> start;
        std::vector<std::uint16_t> count;
        std::vector<Entry> entries;
    };
    static constexpr int kCellShift = 3;
    static constexpr int kCellsPerSide = 256 >> kCellShift;
    // Cell words: 0 not built yet; odd: the one possible entry, index << 1 | 1;
    // else firstGroup << 8 | groupCount << 1.
    static constexpr std::uint32_t kNotBuilt = 0;

    void BuildCell(int cell, int red, int green, int blue);
    const Entry* ListOf(size_t level, int red, int green, int blue, size_t* count);
    int SearchGroups(std::uint32_t word, int red, int green, int blue) const;

    std::vector<Entry> distinct_;  // lowest index of each colour, in index order
    std::vector<ListLevel> levels_;
    std::vector<std::uint32_t> cells_;
    std::vector<Group> groups_;
    std::vector<int> groupNearest_;  // each group's smallest squared distance to its cell
    std::vector<std::pair<int, Entry>> scratch_;
};

inline int PaletteMatcher::Nearest(int red, int green, int blue) {
    int cell = ((red >> kCellShift) * kCellsPerSide + (green >> kCellShift)) * kCellsPerSide + (blue >> kCellShift);
    std::uint32_t word = cells_[cell];
    if (word == kNotBuilt) {
        BuildCell(cell, red, green, blue);
        word = cells_[cell];
    }
    if (word & 1) return int(word >> 1);
    return SearchGroups(word, red, green, blue);
}

#ifdef KV_NEAREST_SSE2

namespace nearest_detail {

// Distance and index of four candidates in one number each,
// squared distance << 8 | index: the smallest is the nearest entry, the lowest
// index among equally near ones.
inline __m128i GroupKeys(__m128i group, __m128i colour) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i noIndex = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    __m128i low = _mm_sub_epi16(_mm_unpacklo_epi8(group, zero), colour);
    __m128i high = _mm_sub_epi16(_mm_unpackhi_epi8(group, zero), colour);
    // Per candidate: dr * dr + dg * dg and db * db.
    __m128 lowSums = _mm_castsi128_ps(_mm_madd_epi16(low, _mm_and_si128(low, noIndex)));
    __m128 highSums = _mm_castsi128_ps(_mm_madd_epi16(high, _mm_and_si128(high, noIndex)));
    __m128i distances = _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(lowSums, highSums, _MM_SHUFFLE(2, 0, 2, 0))),
                                      _mm_castps_si128(_mm_shuffle_ps(lowSums, highSums, _MM_SHUFFLE(3, 1, 3, 1))));
    return _mm_or_si128(_mm_slli_epi32(distances, 8), _mm_srli_epi32(group, 24));
}

inline __m128i Min32(__m128i a, __m128i b) {
    __m128i aSmaller = _mm_cmplt_epi32(a, b);
    return _mm_or_si128(_mm_and_si128(aSmaller, a), _mm_andnot_si128(aSmaller, b));
}

inline int HorizontalMin(__m128i keys) {
    keys = Min32(keys, _mm_shuffle_epi32(keys, _MM_SHUFFLE(1, 0, 3, 2)));
    keys = Min32(keys, _mm_shuffle_epi32(keys, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(keys);
}

}  // namespace nearest_detail

inline int PaletteMatcher::SearchGroups(std::uint32_t word, int red, int green, int blue) const {
    using namespace nearest_detail;
    const Group* group = groups_.data() + (word >> 8);
    int groupCount = int(word >> 1) & 0x7F;
    __m128i colour = _mm_unpacklo_epi8(_mm_cvtsi32_si128(red | green << 8 | blue << 16), _mm_setzero_si128());
    colour = _mm_unpacklo_epi64(colour, colour);  // red, green, blue, 0 twice, in 16 bits
    __m128i best = GroupKeys(_mm_load_si128(reinterpret_cast<const __m128i*>(group)), colour);
    if (groupCount == 1) return HorizontalMin(best) & 0xFF;
    const int* nearest = groupNearest_.data() + (word >> 8);
    int bestKey = HorizontalMin(best);
    for (int g = 1; g < groupCount && (nearest[g] << 8) <= bestKey; ++g) {
        best = Min32(best, GroupKeys(_mm_load_si128(reinterpret_cast<const __m128i*>(group + g)), colour));
        bestKey = HorizontalMin(best);
    }
    return bestKey & 0xFF;
}

#else

inline int PaletteMatcher::SearchGroups(std::uint32_t word, int red, int green, int blue) const {
    const Group* group = groups_.data() + (word >> 8);
    const int* nearest = groupNearest_.data() + (word >> 8);
    int groupCount = int(word >> 1) & 0x7F;
    int bestKey = 0x7FFFFFFF;
    for (int g = 0; g < groupCount && (nearest[g] << 8) <= bestKey; ++g) {
        for (std::uint32_t c : group[g].candidate) {
            int dr = int(c & 0xFF) - red, dg = int(c >> 8 & 0xFF) - green, db = int(c >> 16 & 0xFF) - blue;
            int key = ((dr * dr + dg * dg + db * db) << 8) | int(c >> 24);
            if (key < bestKey) bestKey = key;
        }
    }
    return bestKey & 0xFF;
}

#endif
