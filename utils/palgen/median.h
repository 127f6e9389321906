// Median-cut reduction: cuts the RGB cube recursively into boxes of about
// equal weight and replaces the colours of each final box by their weighted
// mean. Pinned entries pass through unchanged.
#pragma once

#include <vector>

#include "palgen/color.h"
#include "sys/result.h"

class PalgenRun;

// Minimum red, green, blue, then maximum red, green, blue; maxima exclusive.
struct Box {
    float min[3];
    float max[3];
};

constexpr Box kWholeCube = {{0, 0, 0}, {256, 256, 256}};

bool Box_Contains(const Box& box, float red, float green, float blue);

// One pass to the given recursion depth (0 or more); replaces the list's
// contents with the box means followed by copies of the pinned entries. Its
// messages go to the run's console. Fails for a depth below 0 or when memory
// is exhausted.
sys::Outcome Median_Pass(PalgenRun& run, ColorList* list, int depth);

// What finding cuts keeps from cut to cut: the recursion asks for thousands.
struct CutScratch {
    std::vector<float> points;
    std::vector<std::size_t> bucket;
    std::vector<double> atCut;
};

// The cut on one channel: the first point of min, min + 0.1, min + 0.2, ...
// (accumulated in single precision, below max) at which the summed weight of
// the values below it, added up as floats in the given order, reaches half.
// values and weights are in list order; values lie in [min, max).
float Median_FindCut(const float* values, const float* weights, std::size_t count, float min, float max, double half,
                     CutScratch* scratch = nullptr);

// The cut points min, min + 0.1, min + 0.2, ... below max: each step added in
// double precision and stored as a float.
void Median_CutPoints(float min, float max, std::vector<float>& points);

// The number of values a channel of 8-bit colours can take.
constexpr int kChannelValues = 256;

// Median_FindCut for values that are whole numbers 0 to 255 and weights that
// are whole numbers of at most 2^24 in all: weightAt[v] is the summed weight
// of the values equal to v. Gives the cut Median_FindCut gives for the same
// values in any order, in time linear in the number of values.
float Median_FindCutByValue(const double* weightAt, float min, float max, double half, CutScratch* scratch = nullptr);
