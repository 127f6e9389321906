#include "palgen/median.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "palgen/median_output.h"
#include "palgen/run.h"

namespace {

constexpr double kStep = 0.1;
constexpr double kExactFloatLimit = 16777216.0;  // 2^24

float NextCutPoint(float t) { return float(double(t) + kStep); }

}  // namespace

void Median_CutPoints(float min, float max, std::vector<float>& points) {
    points.clear();
    float t = min;
    while (t < max) {
        int exponent = 0;
        std::frexp(t, &exponent);
        double binadeEnd = std::ldexp(1.0, exponent);  // t lies in [binadeEnd / 2, binadeEnd)
        float next = NextCutPoint(t);
        if (!(t > 0 && t < 256.0f) || next >= binadeEnd) {
            // (Channels stay below 256, where a step always moves t; the
            // check only keeps a broken box from looping.)
            if (!points.empty() && points.back() == t) break;
            points.push_back(t);
            t = next;
            continue;
        }
        // Between 0 and 256 a step moves every float of one binade by the
        // same amount (checked for each of them), so the points of the
        // binade are t + k * step, each exact in a double and a float.
        double step = double(next) - double(t), end = std::min(binadeEnd, double(max));
        double point = t;
        for (int k = 1; point < end; ++k) {
            points.push_back(float(point));
            point = double(t) + k * step;
        }
        t = NextCutPoint(points.back());
    }
}

namespace {

// The position of the first cut point above v: the first cut whose lower
// part holds v. points.size() when there is none.
std::size_t FirstPointAbove(const std::vector<float>& points, float v) {
    std::size_t k = std::size_t(std::clamp((double(v) - double(points[0])) / kStep + 1.0, 0.0, double(points.size())));
    while (k > 0 && points[k - 1] > v) --k;
    while (k < points.size() && points[k] <= v) ++k;
    return k;
}

// The float sum, in list order, of the weights whose values lie below cut k.
float LowerWeight(const std::vector<std::size_t>& bucket, const float* weights, std::size_t count, std::size_t k) {
    float sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += bucket[i] <= k ? weights[i] : 0.0f;
    return sum;
}

// The whole-number weight below each cut would be summed exactly as floats.
// (Whole numbers up to 2^24 are exact floats, and so is every partial sum.)
bool SumsStayExact(double wholeTotal) { return wholeTotal <= kExactFloatLimit; }

}  // namespace

bool Box_Contains(const Box& box, float red, float green, float blue) {
    return box.min[0] <= red && red < box.max[0] && box.min[1] <= green && green < box.max[1] && box.min[2] <= blue &&
           blue < box.max[2];
}

float Median_FindCut(const float* values, const float* weights, std::size_t count, float min, float max, double half,
                     CutScratch* scratch) {
    CutScratch own;
    if (!scratch) scratch = &own;
    std::vector<float>& points = scratch->points;
    std::vector<std::size_t>& bucket = scratch->bucket;
    std::vector<double>& atCut = scratch->atCut;
    Median_CutPoints(min, max, points);
    if (points.empty()) return min;
    // Nothing lies below the first point, so its lower weight is 0.
    if (0.0 >= half) return points[0];

    bucket.resize(count);
    atCut.assign(points.size() + 1, 0.0);
    bool whole = true;
    double exactTotal = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bucket[i] = FirstPointAbove(points, values[i]);
        whole = whole && weights[i] >= 0 && std::floor(weights[i]) == weights[i];
        exactTotal += weights[i];
        atCut[bucket[i]] += weights[i];
    }
    std::size_t last = points.size() - 1;
    if (whole) {
        // The exact weight below each cut (whole numbers add up exactly in a
        // double), and the first cut where it reaches half.
        std::size_t estimate = last;
        double below = 0;
        for (std::size_t k = 0; k <= last; ++k) {
            below += atCut[k];
            if (below >= half) {
                estimate = k;
                break;
            }
        }
        // While every partial sum stays below 2^24 the float sums are exact.
        if (SumsStayExact(exactTotal)) return points[estimate];
        // Otherwise they round, but with weights of one sign they never fall
        // when a term is added, so the float weight below a cut grows with the
        // cut: search for the first cut near the exact one.
        auto reaches = [&](std::size_t k) { return LowerWeight(bucket, weights, count, k) >= half; };
        std::size_t lo, hi;
        estimate = std::max<std::size_t>(estimate, 1);
        if (reaches(estimate)) {
            hi = estimate;
            std::size_t step = 1;
            while (hi > step && reaches(hi - step)) {
                hi -= step;
                step *= 2;
            }
            lo = hi > step ? hi - step + 1 : 1;
        } else {
            lo = estimate + 1;
            std::size_t step = 1;
            while (true) {
                if (lo > last) return points[last];
                hi = std::min(last, estimate + step);
                if (reaches(hi)) break;
                if (hi == last) return points[last];
                lo = hi + 1;
                step *= 2;
            }
        }
        while (lo < hi) {  // reaches(hi) holds
            std::size_t mid = lo + (hi - lo) / 2;
            if (reaches(mid)) hi = mid;
            else lo = mid + 1;
        }
        return points[hi];
    }
    for (std::size_t k = 1; k <= last; ++k) {
        if (LowerWeight(bucket, weights, count, k) >= half) return points[k];
    }
    return points[last];
}

float Median_FindCutByValue(const double* weightAt, float min, float max, double half, CutScratch* scratch) {
    CutScratch own;
    if (!scratch) scratch = &own;
    std::vector<float>& points = scratch->points;
    Median_CutPoints(min, max, points);
    if (points.empty()) return min;
    if (0.0 >= half) return points[0];
    // The weight below a cut is the weight of the values under it, so the cut
    // is the first point above the first value at which the running weight,
    // counted upward by value, reaches half.
    double below = 0;
    for (int v = 0; v < kChannelValues; ++v) {
        below += weightAt[v];
        if (below >= half) return points[std::min(FirstPointAbove(points, float(v)), points.size() - 1)];
    }
    return points.back();
}

namespace {

struct Entry {
    float c[3];
    float weight;
    bool perm;
};

bool Inside(const Box& box, const Entry& e) { return Box_Contains(box, e.c[0], e.c[1], e.c[2]); }

// The smallest and largest values of the entries inside a box, as the box
// shrinks to them; empty while no entry has been seen.
struct Bounds {
    float lo[3] = {9999999.0f, 9999999.0f, 9999999.0f};
    float hi[3] = {-9999999.0f, -9999999.0f, -9999999.0f};
    bool any = false;

    void Add(const Entry& e) {
        any = true;
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], e.c[c]);
            hi[c] = std::max(hi[c], e.c[c]);
        }
    }
    Box Shrunk() const {
        Box box;
        for (int c = 0; c < 3; ++c) {
            box.min[c] = lo[c];
            box.max[c] = hi[c] + 1.0f;
        }
        return box;
    }
};

// The scratch of one thread of the recursion, and where its results go.
struct Part {
    explicit Part(MedianOutput* output) : out(output) {}
    MedianOutput* out;
    std::vector<float> values, weights;
    CutScratch cuts;
};

// Below this many entries the second half of the first cut is cut on the
// calling thread too: a second thread would cost more than it saves.
constexpr std::size_t kTwoThreadsFrom = 1 << 16;

// One pass over a snapshot of the list. A "list" of the recursion is a range
// of one of two buffers, in list order; moving entries into sub-lists copies
// them into the same range of the other buffer, so every walk reads memory in
// order and nothing is copied back. With enough entries the two halves of
// the first cut are cut on two threads: they only read and write their own
// ranges.
class MedianPass {
public:
    MedianPass(const PalgenRun& run, const ColorList* source, ColorList* out, int depth)
        : result_(out), out_(run, &result_), depth_(depth) {
        buffers_[0].reserve(size_t(source->count));
        for (const ColorNode* n = source->head; n; n = n->next)
            buffers_[0].push_back({{n->red, n->green, n->blue}, n->weight, (n->flags & COLOR_PERM) != 0});
        buffers_[1].resize(buffers_[0].size());
        countByValue_ = CanCountByValue(buffers_[0]);
    }

    // Fails when a mean could not be added.
    sys::Outcome Run() {
        Part part(&out_);
        std::size_t n = buffers_[0].size();
        if (depth_ == 0) {
            AddMean(part, 0, 0, n, kWholeCube);
            return out_.Outcome();
        }
        Bounds bounds;
        for (const Entry& e : buffers_[0]) {
            if (Inside(kWholeCube, e)) bounds.Add(e);
        }
        Cut(part, 0, 0, n, bounds, 0);
        return out_.Outcome();
    }

private:
    // Median for a list at a level below the depth, whose entries inside its
    // box span the given bounds.
    void Cut(Part& part, int side, std::size_t lo, std::size_t hi, const Bounds& bounds, int level) {
        if (!bounds.any) return;
        Box box = bounds.Shrunk();
        Box box1, box2;
        Split(part, side, lo, hi, box, &box1, &box2);
        Bounds bounds1, bounds2;
        std::size_t n1, n2, left;
        MoveInBoxes(side, lo, hi, box1, box2, &n1, &n2, &left, &bounds1, &bounds2);
        // The dots of the moves come before the warning of what was left.
        part.out->Step((long long)(n1 + n2));
        if (left > 0) part.out->NodesLeft((long long)left);
        if (depth_ < 2) part.out->Split((long long)n1, (long long)n2);
        int next = 1 - side;
        if (level + 1 == depth_) {
            AddMean(part, next, lo, lo + n1, box1);
            AddMean(part, next, lo + n1, lo + n1 + n2, box2);
        } else if (level == 0 && n1 + n2 >= kTwoThreadsFrom) {
            // The two sub-lists only read and write their own ranges.
            // The first half goes on with this thread's scratch.
            CutHalvesOnTwoCores(
                *part.out, [&](MedianOutput&) { Cut(part, next, lo, lo + n1, bounds1, level + 1); },
                [&](MedianOutput& out) {
                    Part second(&out);
                    Cut(second, next, lo + n1, lo + n1 + n2, bounds2, level + 1);
                });
        } else {
            Cut(part, next, lo, lo + n1, bounds1, level + 1);
            Cut(part, next, lo + n1, lo + n1 + n2, bounds2, level + 1);
        }
    }

    void AddMean(Part& part, int side, std::size_t lo, std::size_t hi, const Box& box) {
        float sum[3] = {0, 0, 0}, weight = 0;
        for (std::size_t i = lo; i < hi; ++i) {
            const Entry& e = buffers_[side][i];
            if (!Inside(box, e)) continue;
            for (int c = 0; c < 3; ++c) sum[c] += e.c[c] * e.weight;
            weight += e.weight;
        }
        if (weight == 0) return;
        float mean[3] = {sum[0] / weight, sum[1] / weight, sum[2] / weight};
        part.out->Mean(mean);
    }

    void Split(Part& part, int side, std::size_t lo, std::size_t hi, const Box& box, Box* box1, Box* box2) {
        float extent[3];
        for (int c = 0; c < 3; ++c) extent[c] = box.max[c] - box.min[c];
        int channel = (extent[0] >= extent[1] && extent[0] >= extent[2])   ? 0
                      : (extent[1] >= extent[0] && extent[1] >= extent[2]) ? 1
                                                                           : 2;
        float t = countByValue_ ? CutByValue(part, side, lo, hi, box, channel)
                                : CutOfValues(part, side, lo, hi, box, channel);
        *box1 = *box2 = box;
        box1->max[channel] = t;
        box2->min[channel] = t;
    }

    // Whether every entry has channels of whole numbers 0 to 255 and a whole
    // weight of at least 0, the weights adding up to at most 2^24: then every
    // cut can be found by counting weight per value. (The first pass over the
    // loaded colours, the one that cuts the most, has all of that.)
    static bool CanCountByValue(const std::vector<Entry>& entries) {
        double total = 0;
        for (const Entry& e : entries) {
            for (float v : e.c) {
                if (!(v >= 0 && v < kChannelValues) || v != float(int(v))) return false;
            }
            if (!(e.weight >= 0) || std::floor(e.weight) != e.weight) return false;
            total += e.weight;
        }
        return SumsStayExact(total);
    }

    float CutByValue(Part& part, int side, std::size_t lo, std::size_t hi, const Box& box, int channel) const {
        double weightAt[kChannelValues] = {};
        float total = 0;
        for (std::size_t i = lo; i < hi; ++i) {
            const Entry& e = buffers_[side][i];
            if (!Inside(box, e)) continue;
            weightAt[int(e.c[channel])] += e.weight;
            total += e.weight;
        }
        return Median_FindCutByValue(weightAt, box.min[channel], box.max[channel], total * 0.5, &part.cuts);
    }

    float CutOfValues(Part& part, int side, std::size_t lo, std::size_t hi, const Box& box, int channel) const {
        part.values.clear();
        part.weights.clear();
        float total = 0;
        for (std::size_t i = lo; i < hi; ++i) {
            const Entry& e = buffers_[side][i];
            if (!Inside(box, e)) continue;
            part.values.push_back(e.c[channel]);
            part.weights.push_back(e.weight);
            total += e.weight;
        }
        return Median_FindCut(part.values.data(), part.weights.data(), part.values.size(), box.min[channel],
                              box.max[channel], total * 0.5, &part.cuts);
    }

    // Moves the unpinned entries inside box1, then those inside box2, to the
    // front of the range in the other buffer, each group in the reverse of
    // its list order; the rest follow. Counts the unpinned entries in
    // neither box as left.
    void MoveInBoxes(int side, std::size_t lo, std::size_t hi, const Box& box1, const Box& box2, std::size_t* n1,
                     std::size_t* n2, std::size_t* nodesLeft, Bounds* bounds1, Bounds* bounds2) {
        const std::vector<Entry>& from = buffers_[side];
        std::vector<Entry>& to = buffers_[1 - side];
        std::size_t c1 = 0, c2 = 0, left = 0;
        for (std::size_t i = lo; i < hi; ++i) {
            const Entry& e = from[i];
            if (e.perm) continue;
            if (Inside(box1, e)) ++c1;
            else if (Inside(box2, e)) ++c2;
            else ++left;
        }
        std::size_t at1 = lo + c1, at2 = lo + c1 + c2, atRest = lo + c1 + c2;
        for (std::size_t i = lo; i < hi; ++i) {
            const Entry& e = from[i];
            if (!e.perm && Inside(box1, e)) {
                to[--at1] = e;
                bounds1->Add(e);
            } else if (!e.perm && Inside(box2, e)) {
                to[--at2] = e;
                bounds2->Add(e);
            } else {
                to[atRest++] = e;
            }
        }
        *n1 = c1;
        *n2 = c2;
        *nodesLeft = left;
    }

    std::vector<Entry> buffers_[2];
    MergingList result_;
    MedianOutput out_;
    int depth_;
    bool countByValue_;
};

}  // namespace

sys::Outcome Median_Pass(PalgenRun& run, ColorList* list, int depth) {
    if (depth < 0) return sys::FailureOf("Median_Pass: depth %d is below 0.", depth);
    ColorList result(list->store);
    sys::Outcome passed = MedianPass(run, list, &result, depth).Run();
    for (const ColorNode* n = list->head; n && passed; n = n->next) {
        if (n->flags & COLOR_PERM)
            passed = Color_AddTuple2(&result, n->index, n->red, n->green, n->blue, n->flags, TruncateWeight(n->weight));
    }
    if (!passed) {
        Color_FreeList(&result);
        return passed;
    }
    Color_FreeList(list);
    Color_TakeOver(list, &result);
    return sys::Outcome::Success();
}
