/*
 * Finds the palette entries that the lighting table leaves at one index from top to bottom.
 */
#include "palcheck/palette_source.h"

namespace palcheck {

std::bitset<256> UnshadedEntries(const Palette& colours, const std::vector<std::uint8_t>& lighting) {
    std::bitset<256> unshaded;
    // A table of another size, the empty one included, marks nothing; the loop below relies on all
    // 64 rows being there.
    if (lighting.size() != std::size_t(kLightingColumns) * kLightingRows) return unshaded;
    for (int column = 0; column < kLightingColumns; ++column) {
        bool black = colours[3 * column] == 0 && colours[3 * column + 1] == 0 && colours[3 * column + 2] == 0;
        bool constant = true;
        for (int row = 1; row < kLightingRows && constant; ++row)
            constant = lighting[std::size_t(row) * kLightingColumns + column] == lighting[std::size_t(column)];
        unshaded[std::size_t(column)] = constant && !black;
    }
    return unshaded;
}

}  // namespace palcheck
