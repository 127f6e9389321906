// The palette a texture set was converted through, as the report shows it:
// its colours, where they came from, and the lighting table beside them
// when colormap.bmp holds one.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "palcheck/texture_measure.h"

namespace palcheck {

constexpr int kLightingColumns = 256;
constexpr int kLightingRows = 64;

struct PaletteSource {
    Palette colours{};
    std::string file;                    // the path it was read from, as shown
    std::vector<std::uint8_t> lighting;  // 64 rows of 256 indices, top row first; empty without colormap.bmp
    std::bitset<256> unshaded;           // entries whose lighting column keeps one index in every row
};

// The entries that keep one index from the top to the bottom of the lighting
// table: the ones palgen leaves unshaded (the magenta key, pinned blacks,
// grey fillers), black ones aside, which every shade leaves black anyway.
std::bitset<256> UnshadedEntries(const Palette& colours, const std::vector<std::uint8_t>& lighting);

}  // namespace palcheck
