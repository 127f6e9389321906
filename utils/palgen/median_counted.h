// The first median-cut pass of a texture set straight from its counted
// colours: the same cuts, moves, means and messages as Median_Pass over the
// list with the colours appended, without making an entry of each colour.
// Channels are whole numbers 0 to 255 and weights whole numbers, so a cut is
// found by counting weight per channel value, exactly while a box weighs at
// most 2^24 (heavier boxes are cut by the float sums in list order).
#pragma once

#include "palgen/color.h"
#include "sys/result.h"

class PalgenRun;

// Whether Median_PassCounted can start from the list: a depth above 0, and
// every entry pinned, with whole channels 0 to 255 and a whole weight of 0
// to 2^31 - 1.
bool Median_CanPassCounted(const ColorList* list, int depth);

// Median_Pass (run, list, depth) after Color_AppendCounted (list, colors),
// where Median_CanPassCounted (list, depth) holds (it fails otherwise).
sys::Outcome Median_PassCounted(PalgenRun& run, ColorList* list, CountedColors colors, int depth);
