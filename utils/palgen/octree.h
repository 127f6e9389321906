// The colour tree: a histogram of the distinct 24-bit colours of all texture
// pixels, each with the summed weight of its pixels. It answers to the octree
// operations (insertion, collection in octree order, release), but keeps its
// leaves in a hash table: one slot per distinct colour, no inner nodes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "palgen/color.h"

struct ColorTree;

// A new, empty tree; none when memory is exhausted.
ColorTree* Octree_New();
// Inserts one weighted colour. Channels are truncated to whole numbers to find
// their leaf; the leaf keeps the first colour it was given.
void Octree_ColorNode(ColorTree* tree, float red, float green, float blue, float weight);
// Inserts count pixels of red, green, blue bytes, in order, with one weight.
void Octree_AddPixels(ColorTree* tree, const std::uint8_t* rgb, std::size_t count, float weight);
// Appends every colour of weight other than 0 to list in octree order.
void Octree_GetColors(ColorList* list, const ColorTree* tree);
// Empties the tree (the root stays).
void Octree_Free(ColorTree* tree);
// Releases the root as well.
void Octree_Delete(ColorTree* tree);
// Number of distinct colours the tree holds (weight 0 included).
std::size_t Octree_Size(const ColorTree* tree);

// The order in which the octree visits a colour: the channel bits interleaved
// from the most significant down, blue, green, red in each group.
std::uint32_t OctreeOrderKey(int red, int green, int blue);
