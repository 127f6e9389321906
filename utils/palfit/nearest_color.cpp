#include "palfit/nearest_color.h"

#include <algorithm>

int FindNearestColorLiteral(const Palette768& palette, int red, int green, int blue) {
    double best = 9999999;
    int bestIndex = 0;
    for (int i = 0; i < 256; ++i) {
        double dr = palette[i * 3] - red, dg = palette[i * 3 + 1] - green, db = palette[i * 3 + 2] - blue;
        double d = dr * dr + dg * dg + db * db;
        if (d == 0) return i;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return bestIndex;
}

PaletteMatcher::PaletteMatcher(const Palette768& palette)
    : cellStart_(kCellsPerSide * kCellsPerSide * kCellsPerSide, kNotBuilt),
      cellCount_(cellStart_.size(), 0) {
    // A later entry of the same colour always ties with an earlier one and
    // so can never be chosen.
    for (int i = 0; i < 256; ++i) {
        Entry e{palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2], std::uint8_t(i)};
        bool known = std::any_of(distinct_.begin(), distinct_.end(), [&](const Entry& d) {
            return d.red == e.red && d.green == e.green && d.blue == e.blue;
        });
        if (!known) distinct_.push_back(e);
    }
}

namespace {

// Squared distances from a channel value to the nearest and the farthest
// value of a cell's range [low, low + 7].
int NearSquared(int value, int low, int high) {
    int d = value < low ? low - value : value > high ? value - high : 0;
    return d * d;
}
int FarSquared(int value, int low, int high) {
    int d = std::max(value - low, high - value);
    return d * d;
}

}  // namespace

void PaletteMatcher::BuildCell(int cell, int cellRed, int cellGreen, int cellBlue) {
    const int size = 1 << kCellShift;
    int lowR = cellRed * size, lowG = cellGreen * size, lowB = cellBlue * size;
    int bound = INT_MAX;
    for (const Entry& e : distinct_) {
        int far = FarSquared(e.red, lowR, lowR + size - 1) + FarSquared(e.green, lowG, lowG + size - 1) +
                  FarSquared(e.blue, lowB, lowB + size - 1);
        bound = std::min(bound, far);
    }
    cellStart_[cell] = std::uint32_t(candidates_.size());
    for (const Entry& e : distinct_) {
        int near = NearSquared(e.red, lowR, lowR + size - 1) + NearSquared(e.green, lowG, lowG + size - 1) +
                   NearSquared(e.blue, lowB, lowB + size - 1);
        if (near <= bound) candidates_.push_back({e, near << 8});
    }
    std::stable_sort(candidates_.begin() + cellStart_[cell], candidates_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.nearestInCellKey < b.nearestInCellKey; });
    cellCount_[cell] = std::uint16_t(candidates_.size() - cellStart_[cell]);
}
