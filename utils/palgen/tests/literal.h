// The straightforward forms of the stages that palgen replaces with faster
// ones: a pointer octree, median cut that scans the box at every step of the
// cut, brute-force merging that recomputes every nearest neighbour before each
// merge, and the selection sorts. The tests compare the fast stages with these.
#pragma once

#include <string>

#include "palgen/color.h"
#include "palgen/driver.h"
#include "palgen/median.h"
#include "palgen/run.h"

struct LiteralOctreeNode {
    int depth = 0;
    int box[6] = {0, 0, 0, 0, 0, 0};
    LiteralOctreeNode* children[8] = {};
    float red = 0, green = 0, blue = 0;
    float weight = 0;
};

LiteralOctreeNode* Literal_Octree_New();
sys::Outcome Literal_Octree_ColorNode(LiteralOctreeNode* node, float red, float green, float blue, float weight);
sys::Outcome Literal_Octree_GetColors(ColorList* list, const LiteralOctreeNode* node);
// Frees every node, the root included.
void Literal_Octree_Delete(LiteralOctreeNode* node);

// The texture walk with each picture read twice (once for its size, once for
// its pixels) and every pixel inserted on its own.
sys::Outcome Literal_ScanMiptexDir(const PalgenRun& run, LiteralOctreeNode* root, const std::string& folder);

// The cut tries min, min + 0.1, ... in turn.
sys::Outcome Literal_Median_Pass(PalgenRun& run, ColorList* list, int depth);
float Literal_FindCut(const ColorList* list, const Box& box, int channel, double half);
// The same cut found by bisecting those points: the weight below a cut only
// grows with the cut, so the first point that reaches half is the same.
sys::Outcome Literal_Median_PassBisected(PalgenRun& run, ColorList* list, int depth);
float Literal_FindCutBisected(const ColorList* list, const Box& box, int channel, double half);

sys::Outcome Literal_Brute_Reduce(PalgenRun& run, ColorList* list, int target);

// The list operations of the colour sets that only these stages use: the
// first entry of greatest weight or index (none for an empty list), and the
// removal that gives the entry that followed.
ColorNode* Color_MaxWeight(const ColorList* list);
ColorNode* Color_MaxIndex(const ColorList* list);
ColorNode* Color_Detach(ColorList* list, ColorNode* node);

void Literal_SortByWeight(ColorList* list);
void Literal_SortByIndex(ColorList* list);
int Literal_FirstFreeIndex(const ColorList* list);

// A whole palgen from the straightforward stages: pointer octree, per-pixel
// loading, median cut with the stepwise or the bisected cut, brute force that
// recomputes every neighbour, selection sort.
const PalgenStages& LiteralStages(bool bisectedCut);
