// Brute-force reduction: merges the two nearest colours into their weighted
// mean until the list is small enough. Pinned entries are never merged.
#pragma once

#include "palgen/color.h"
#include "sys/result.h"

class PalgenRun;

struct BrutePair {
    ColorNode* a;
    ColorNode* b;
};

// Merges until the list holds at most target entries. Each merge is the one
// Brute_FindClosest would choose, but nearest neighbours are kept from merge
// to merge and only worked out again where a merge may have changed them.
// Its progress lines go to the run's console. Fails when no pair can be
// merged (fewer than two unpinned entries).
sys::Outcome Brute_Reduce(PalgenRun& run, ColorList* list, int target);
// The pair to merge next, recomputing every entry's nearest neighbour.
sys::Result<BrutePair> Brute_FindClosest(ColorList* list);
// The nearest other unpinned entry to e (none if there is no candidate) and
// its squared distance (9999999 if none).
ColorNode* Brute_Closest(const ColorList* list, const ColorNode* e, float* dist);
// Merges b's colour and weight into a, which must not be pinned.
sys::Outcome Brute_AverageRGB(ColorNode* a, ColorNode* b);
// Prints the progress line of one merge.
void Brute_ReportCount(const PalgenRun& run, int count);
