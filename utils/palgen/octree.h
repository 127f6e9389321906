// The colour tree: a histogram of the distinct 24-bit colours of all texture
// pixels, each with the summed weight of its pixels. It answers to the octree
// operations (insertion, collection in octree order, release), but keeps its
// leaves in a table indexed by the colour's octree order key: a fixed top
// level over the upper six bits of each channel, and blocks of 64 weights
// (the lower two bits) made when a colour first falls into them. Nearby
// colours share blocks, so counting a picture stays in a few cache lines, and
// collecting is a walk in key order with no sorting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "palgen/color.h"
#include "sys/result.h"

struct ColorTree;

// A new, empty tree; none when memory is exhausted.
ColorTree* Octree_New();
// Inserts one weighted colour. Channels are truncated to whole numbers to find
// their leaf; the leaf keeps the first colour it was given. Fails for a
// colour outside the cube, a leaf that holds another colour, or when memory
// is exhausted (the tree keeps what it held).
sys::Outcome Octree_ColorNode(ColorTree* tree, float red, float green, float blue, float weight);
// Inserts count pixels of red, green, blue bytes, in order, with one weight.
// Fails as Octree_ColorNode does.
sys::Outcome Octree_AddPixels(ColorTree* tree, const std::uint8_t* rgb, std::size_t count, float weight);
// Inserts count pixels given by their OctreeOrderKey, with one weight.
sys::Outcome Octree_AddKeys(ColorTree* tree, const std::uint32_t* keys, std::size_t count, float weight);
// Appends every colour of weight other than 0 to list in octree order.
sys::Outcome Octree_GetColors(ColorList* list, const ColorTree* tree);
// The same colours as Octree_GetColors, in the same order, as counted
// colours (weights truncated as Octree_GetColors truncates them); false, and
// nothing given, when a colour or weight is not a whole number (only
// Octree_ColorNode can store one).
bool Octree_GetCounted(CountedColors* colors, const ColorTree* tree);
// Adds the weight of every colour of from to the same colour of into, one
// float addition each, and empties from (whose memory into may take over).
// from holds colours of pixels only.
sys::Outcome Octree_AddTree(ColorTree* into, ColorTree* from);
// Whether the tree holds no colour and never held one.
bool Octree_IsEmpty(const ColorTree* tree);
// Empties the tree (the root stays).
void Octree_Free(ColorTree* tree);
// Releases the root as well.
void Octree_Delete(ColorTree* tree);
// Number of colours of weight other than 0 the tree holds.
std::size_t Octree_Size(const ColorTree* tree);

namespace octree_detail {
// The bits of a byte moved three places apart: bit i goes to bit 3i.
constexpr std::array<std::uint32_t, 256> MakeSpread() {
    std::array<std::uint32_t, 256> spread{};
    for (std::uint32_t v = 0; v < 256; ++v)
        for (int bit = 0; bit < 8; ++bit) spread[v] |= ((v >> bit) & 1u) << (3 * bit);
    return spread;
}
inline constexpr std::array<std::uint32_t, 256> kSpread = MakeSpread();
}  // namespace octree_detail

// The order in which the octree visits a colour: the channel bits interleaved
// from the most significant down, blue, green, red in each group.
inline std::uint32_t OctreeOrderKey(int red, int green, int blue) {
    using octree_detail::kSpread;
    return kSpread[std::uint8_t(red)] | kSpread[std::uint8_t(green)] << 1 | kSpread[std::uint8_t(blue)] << 2;
}
