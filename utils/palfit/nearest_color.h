// Finding the palette entry nearest to a colour: the squared distance over
// red, green and blue, unweighted, the lowest index winning among equally
// near entries.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#define KV_NEAREST_SSE2 1
#endif

#include "bmpimage/palette.h"

using Palette768 = std::array<std::uint8_t, kPaletteSize * 3>;

// The reference search: every entry in index order, stopping at an exact
// match. The tests and the benchmark hold the fast search to it.
int FindNearestColorLiteral(const Palette768& palette, int red, int green, int blue);

class PaletteMatcher;

// palfit's mapping of count 24-bit pixels (red, green, blue) to indices:
// pure magenta (255, 0, 255) always to the key's index 255, every other
// colour to its nearest entry.
void MapToPalette(PaletteMatcher& matcher, const std::uint8_t* rgb, std::uint8_t* indices, std::size_t count);

// Gives the same index as FindNearestColorLiteral for every colour, much
// faster. The colour cube is cut into cells of 8 x 8 x 8 colours; each cell
// keeps only the entries that can be nearest to some colour inside it, found
// from the list of the larger cell around it, so most cells keep one to four.
// Those are compared four at a time (with SSE2 where there is SSE2), ordered
// by their nearest distance to the cell, stopping as soon as no further
// entry can come as close as the best one found. Cells are filled on first
// use, under a lock; finding takes no lock, so one matcher serves several
// threads at once.
class PaletteMatcher {
public:
    explicit PaletteMatcher(const Palette768& palette);
    int Nearest(int red, int green, int blue);

    struct Entry {
        std::uint8_t channel[3];  // red, green, blue
        std::uint8_t index;
    };
    // Four candidates, each red | green << 8 | blue << 16 | index << 24; the
    // last places of a group that is not full hold copies of a candidate.
    struct alignas(16) Group {
        std::uint32_t candidate[4];
    };

private:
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
    static constexpr int kCells = kCellsPerSide * kCellsPerSide * kCellsPerSide;
    enum CellKind : std::uint8_t {
        kNotBuilt,
        kOneGroup,       // its group is in groups_
        kSeveralGroups,  // groups_ holds a pointer to its SeveralGroups
    };
    // Allocated one by one, so that they stay in place while others are added.
    struct SeveralGroups {
        std::vector<Group> groups;
        std::vector<int> nearest;  // each group's smallest squared distance to the cell
    };

    // The smallest squared distance << 8 | index of a group's candidates: the
    // nearest of them, the lowest index among equally near ones.
    static int BestKeyOf(const Group& group, int red, int green, int blue);
    CellKind BuildCell(int cell, int red, int green, int blue);
    const Entry* ListOf(size_t level, int red, int green, int blue, size_t* count);
    int SearchGroups(const Group& where, int red, int green, int blue) const;

    std::vector<Entry> distinct_;  // lowest index of each colour, in index order
    // A cell's group and place are written before its kind, which is read first.
    std::unique_ptr<std::atomic<CellKind>[]> cellKinds_;
    // Each built cell's place in groups_, which holds the groups in the order
    // the cells were built: a picture of few colours touches few pages.
    // Neither is cleared: a cell's place and group are written as it is built.
    std::unique_ptr<std::uint16_t[]> groupOf_;
    std::unique_ptr<Group[]> groups_;
    std::mutex building_;  // guards what follows
    std::vector<ListLevel> levels_;
    std::vector<std::unique_ptr<SeveralGroups>> severalGroups_;
    std::vector<std::pair<int, Entry>> scratch_;
    std::uint16_t groupsUsed_ = 0;
};

#ifdef KV_NEAREST_SSE2

inline int PaletteMatcher::BestKeyOf(const Group& group, int red, int green, int blue) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i noIndex = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    __m128i colour = _mm_unpacklo_epi8(_mm_cvtsi32_si128(red | green << 8 | blue << 16), zero);
    colour = _mm_unpacklo_epi64(colour, colour);  // red, green, blue, 0 twice, in 16 bits
    __m128i packed = _mm_load_si128(reinterpret_cast<const __m128i*>(group.candidate));
    __m128i low = _mm_sub_epi16(_mm_unpacklo_epi8(packed, zero), colour);
    __m128i high = _mm_sub_epi16(_mm_unpackhi_epi8(packed, zero), colour);
    // Per candidate: dr * dr + dg * dg and db * db.
    __m128 lowSums = _mm_castsi128_ps(_mm_madd_epi16(low, _mm_and_si128(low, noIndex)));
    __m128 highSums = _mm_castsi128_ps(_mm_madd_epi16(high, _mm_and_si128(high, noIndex)));
    __m128i distances = _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(lowSums, highSums, _MM_SHUFFLE(2, 0, 2, 0))),
                                      _mm_castps_si128(_mm_shuffle_ps(lowSums, highSums, _MM_SHUFFLE(3, 1, 3, 1))));
    // Distance and index in one number each, squared distance << 8 | index.
    __m128i keys = _mm_or_si128(_mm_slli_epi32(distances, 8), _mm_srli_epi32(packed, 24));
    // SSE2 has no minimum of 32-bit integers; doubles hold these exactly.
    __m128d pairs =
        _mm_min_pd(_mm_cvtepi32_pd(keys), _mm_cvtepi32_pd(_mm_shuffle_epi32(keys, _MM_SHUFFLE(1, 0, 3, 2))));
    return _mm_cvttsd_si32(_mm_min_sd(pairs, _mm_unpackhi_pd(pairs, pairs)));
}

#else

inline int PaletteMatcher::BestKeyOf(const Group& group, int red, int green, int blue) {
    int best = 0x7FFFFFFF;
    for (std::uint32_t c : group.candidate) {
        int dr = int(c & 0xFF) - red, dg = int(c >> 8 & 0xFF) - green, db = int(c >> 16 & 0xFF) - blue;
        best = std::min(best, ((dr * dr + dg * dg + db * db) << 8) | int(c >> 24));
    }
    return best;
}

#endif

inline int PaletteMatcher::Nearest(int red, int green, int blue) {
    int cell = ((red >> kCellShift) * kCellsPerSide + (green >> kCellShift)) * kCellsPerSide + (blue >> kCellShift);
    CellKind kind = cellKinds_[cell].load(std::memory_order_acquire);
    if (kind == kNotBuilt) kind = BuildCell(cell, red, green, blue);
    const Group& group = groups_[groupOf_[cell]];
    if (kind == kOneGroup) return BestKeyOf(group, red, green, blue) & 0xFF;
    return SearchGroups(group, red, green, blue);
}

// Groups in order of their nearest distance to the cell, until no further
// one can come as close as the best found.
inline int PaletteMatcher::SearchGroups(const Group& where, int red, int green, int blue) const {
    const SeveralGroups* several;
    std::memcpy(&several, &where, sizeof several);
    const Group* group = several->groups.data();
    const int* nearest = several->nearest.data();
    int groupCount = int(several->groups.size());
    int bestKey = BestKeyOf(group[0], red, green, blue);
    for (int g = 1; g < groupCount && (nearest[g] << 8) <= bestKey; ++g)
        bestKey = std::min(bestKey, BestKeyOf(group[g], red, green, blue));
    return bestKey & 0xFF;
}
