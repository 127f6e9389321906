// The straightforward forms of the stages that palgen replaces with faster
// ones: a pointer octree, median cut that scans the box at every step of the
// cut, brute-force merging that recomputes every nearest neighbour before each
// merge, and the selection sorts. The tests compare the fast stages with these.
#pragma once

#include "palgen/color.h"
#include "palgen/median.h"

struct LiteralOctreeNode {
    int depth = 0;
    int box[6] = {0, 0, 0, 0, 0, 0};
    LiteralOctreeNode* children[8] = {};
    float red = 0, green = 0, blue = 0;
    float weight = 0;
};

LiteralOctreeNode* Literal_Octree_New();
void Literal_Octree_ColorNode(LiteralOctreeNode* node, float red, float green, float blue, float weight);
void Literal_Octree_GetColors(ColorList* list, const LiteralOctreeNode* node);
// Frees every node, the root included.
void Literal_Octree_Delete(LiteralOctreeNode* node);

void Literal_Median_Pass(ColorList* list, int depth);
float Literal_FindCut(const ColorList* list, const Box& box, int channel, double half);

void Literal_Brute_Reduce(ColorList* list, int target);

void Literal_SortByWeight(ColorList* list);
void Literal_SortByIndex(ColorList* list);
int Literal_FirstFreeIndex(const ColorList* list);
