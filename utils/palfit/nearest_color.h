// Finding the palette entry nearest to a colour: the squared distance over
// red, green and blue, unweighted, the lowest index winning among equally
// near entries.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "bmpimage/palette.h"

using Palette768 = std::array<std::uint8_t, kPaletteSize * 3>;

// The reference search: every entry in index order, stopping at an exact
// match. The tests and the benchmark hold the fast search to it.
int FindNearestColorLiteral(const Palette768& palette, int red, int green, int blue);

// Gives the same index as FindNearestColorLiteral for every colour, much
// faster. The colour cube is cut into cells; each cell keeps only the
// entries that can be nearest to some colour inside it (an entry whose
// nearest point of the cell is farther than some other entry's farthest
// point can never win there, not even a tie), ordered by that nearest
// distance, so a search stops as soon as no further entry can come as close
// as the best one found. Cells are filled on first use.
class PaletteMatcher {
public:
    explicit PaletteMatcher(const Palette768& palette);
    int Nearest(int red, int green, int blue);

private:
    struct Entry {
        std::uint8_t red, green, blue, index;
    };
    struct Candidate {
        Entry entry;
        int nearestInCellKey;  // squared distance to the cell's nearest colour, times 256
    };
    static constexpr int kCellShift = 4;  // cells of 16 x 16 x 16 colours
    static constexpr int kCellsPerSide = 256 >> kCellShift;
    static constexpr std::uint32_t kNotBuilt = 0xFFFFFFFF;

    void BuildCell(int cell, int cellRed, int cellGreen, int cellBlue);

    std::vector<Entry> distinct_;  // lowest index of each colour, in index order
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint16_t> cellCount_;
    std::vector<Candidate> candidates_;
};

inline int PaletteMatcher::Nearest(int red, int green, int blue) {
    int cr = red >> kCellShift, cg = green >> kCellShift, cb = blue >> kCellShift;
    int cell = (cr * kCellsPerSide + cg) * kCellsPerSide + cb;
    if (cellStart_[cell] == kNotBuilt) BuildCell(cell, cr, cg, cb);
    const Candidate* candidate = candidates_.data() + cellStart_[cell];
    const Candidate* end = candidate + cellCount_[cell];
    // Distance and index in one number: the smallest is the nearest entry,
    // the lowest index among equally near ones, with no branch to mispredict.
    int best = INT_MAX;
    for (; candidate != end && candidate->nearestInCellKey <= best; ++candidate) {
        const Entry& e = candidate->entry;
        int dr = e.red - red, dg = e.green - green, db = e.blue - blue;
        best = std::min(best, ((dr * dr + dg * dg + db * db) << 8) | e.index);
    }
    return best & 0xFF;
}
