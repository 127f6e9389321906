#include "palgen/median_counted.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "palgen/median.h"
#include "palgen/median_output.h"
#include "palgen/run.h"

namespace {

constexpr std::uint64_t kExactFloatSums = std::uint64_t(1) << 24;
// Below this many entries the second half of the first cut is cut on the
// calling thread too: a second thread would cost more than it saves.
constexpr std::size_t kTwoThreadsFrom = 1 << 16;

// The cut points start, start + 0.1, ... (each step added in double precision
// and stored as a float) of every whole start, as two tables: the first point
// above each whole value, and the last point below each whole end.
class WholeCutPoints {
public:
    static const WholeCutPoints& Get() {
        static const WholeCutPoints points;
        return points;
    }

    // The cut of a box [start, end) on a channel whose running weight reaches
    // half at value: the first point above it, or the last point when none
    // above it lies below end.
    float After(int start, int value, int end) const {
        float t = firstAbove_[At(start, value)];
        return t < float(end) ? t : lastBelow_[At(start, end)];
    }
    // The last point below end.
    float Last(int start, int end) const { return lastBelow_[At(start, end)]; }

private:
    static constexpr int kRow = kChannelValues + 1;
    static std::size_t At(int start, int value) { return std::size_t(start) * kRow + std::size_t(value); }

    WholeCutPoints() : firstAbove_(kChannelValues * kRow), lastBelow_(kChannelValues * kRow) {
        std::vector<float> points;
        for (int start = 0; start < kChannelValues; ++start) {
            Median_CutPoints(float(start), float(kChannelValues + 1), points);
            std::size_t k = 0;
            for (int value = start; value < kChannelValues; ++value) {
                while (points[k] <= float(value)) ++k;
                firstAbove_[At(start, value)] = points[k];
            }
            k = 0;
            for (int end = start + 1; end <= kChannelValues; ++end) {
                while (k + 1 < points.size() && points[k + 1] < float(end)) ++k;
                lastBelow_[At(start, end)] = points[k];
            }
        }
    }

    std::vector<float> firstAbove_, lastBelow_;
};

std::uint8_t ChannelOf(const CountedColor& c, int channel) {
    return channel == 0 ? c.red : channel == 1 ? c.green : c.blue;
}

// What the entries of a box add up to: their number, their summed weight
// (exactly), the smallest and largest value on each channel, and one bin per
// value of each channel holding the number of entries of that value in its
// low 32 bits and their summed weight in its high 32 bits. (The weights of a
// bin are exact while the box weighs less than 2^32 and only read when it
// weighs at most 2^24; they never spill into the numbers.) Bins are kept
// only between the bounds of the box the entries come from.
struct BoxStats {
    std::uint64_t count = 0, total = 0;
    int lo[3], hi[3];
    std::uint64_t bins[3][kChannelValues];

    static std::uint64_t BinStep(std::uint64_t weight) { return weight << 32 | 1; }
    std::uint64_t WeightAt(int channel, int value) const { return bins[channel][value] >> 32; }
    bool Holds(int channel, int value) const { return std::uint32_t(bins[channel][value]) != 0; }

    // Empty, with bins within the bounds of outer.
    void ClearWithin(const BoxStats& outer) {
        for (int c = 0; c < 3; ++c) std::fill(bins[c] + outer.lo[c], bins[c] + outer.hi[c] + 1, 0);
        count = total = 0;
    }
    void ClearAll() {
        for (int c = 0; c < 3; ++c) {
            lo[c] = 0;
            hi[c] = kChannelValues - 1;
        }
        ClearWithin(*this);
    }
    void Add(int red, int green, int blue, std::uint64_t weight) {
        ++count;
        total += weight;
        std::uint64_t step = BinStep(weight);
        bins[0][red] += step;
        bins[1][green] += step;
        bins[2][blue] += step;
    }
    // The bounds, from the bins within those of outer.
    void FindBounds(const BoxStats& outer) {
        for (int c = 0; c < 3; ++c) {
            lo[c] = outer.lo[c];
            hi[c] = outer.hi[c];
            if (count == 0) continue;
            while (!Holds(c, lo[c])) ++lo[c];
            while (!Holds(c, hi[c])) --hi[c];
        }
    }
};

// A list of the recursion: a range of one of two buffers. Moving entries
// into sub-lists copies them into the other buffer, the first sub-list
// forward from the start of the range and the second backward from its end,
// so a range holds its entries in list order or in the reverse of it.
struct Range {
    int side;
    std::size_t lo, hi;
    bool reversed;
    std::size_t Size() const { return hi - lo; }
};

// The scratch of one thread of the recursion, and where its results go.
struct Part {
    MedianOutput* out;
    // Two for each level: the boxes its cut makes. Left uninitialised: a
    // cut clears the bins it uses.
    std::unique_ptr<BoxStats[]> halves;
    std::vector<float> values, weights;
    CutScratch cuts;

    Part(MedianOutput* output, int depth) : out(output), halves(new BoxStats[2 * std::size_t(depth)]) {}
};

class CountedPass {
public:
    CountedPass(const PalgenRun& run, const ColorList* list, ColorList* result, CountedColors colors, int depth)
        : list_(list), result_(result), out_(run, &result_), depth_(depth), points_(WholeCutPoints::Get()) {
        buffers_[0] = std::move(colors);
        buffers_[1].resize(buffers_[0].size());
    }

    // Fails when a mean could not be added.
    sys::Outcome Run() {
        // The whole list: the pinned entries count in the first box, but are
        // never moved.
        auto whole = std::make_unique<BoxStats>();
        whole->ClearAll();
        for (const ColorNode* n = list_->head; n; n = n->next)
            whole->Add(int(n->red), int(n->green), int(n->blue), std::uint64_t(n->weight));
        for (const CountedColor& c : buffers_[0]) whole->Add(c.red, c.green, c.blue, c.weight);
        whole->FindBounds(*whole);
        Part part(&out_, depth_);
        Cut(part, {0, 0, buffers_[0].size(), false}, *whole, 0);
        return out_.Outcome();
    }

private:
    // Median at a level below the depth, for a list whose entries add up to
    // stats. Every entry of a list below the top lies inside its box, and
    // every unpinned entry inside a box lies in one of the halves of its cut:
    // no entry is ever left behind.
    void Cut(Part& part, const Range& range, const BoxStats& stats, int level) {
        if (stats.count == 0) return;
        Box box;
        for (int c = 0; c < 3; ++c) {
            box.min[c] = float(stats.lo[c]);
            box.max[c] = float(stats.hi[c]) + 1.0f;
        }
        int channel = WidestChannel(box);
        int split = int(std::ceil(FindCut(part, range, stats, box, channel, level)));
        if (level + 1 == depth_) {
            MeansOfHalves(part, range, channel, split);
            return;
        }
        BoxStats* halves = &part.halves[2 * std::size_t(level)];
        Range first, second;
        Move(range, channel, split, stats, &first, &second, halves);
        part.out->Step((long long)range.Size());
        if (level == 0 && range.Size() >= kTwoThreadsFrom) {
            // The two halves only read and write their own ranges.
            // The first half goes on with this thread's scratch (its levels
            // lie below this one's).
            CutHalvesOnTwoCores(
                *part.out, [&](MedianOutput&) { Cut(part, first, halves[0], 1); },
                [&](MedianOutput& out) {
                    Part own(&out, depth_);
                    Cut(own, second, halves[1], 1);
                });
            return;
        }
        Cut(part, first, halves[0], level + 1);
        Cut(part, second, halves[1], level + 1);
    }

    static int WidestChannel(const Box& box) {
        float extent[3];
        for (int c = 0; c < 3; ++c) extent[c] = box.max[c] - box.min[c];
        return (extent[0] >= extent[1] && extent[0] >= extent[2])   ? 0
               : (extent[1] >= extent[0] && extent[1] >= extent[2]) ? 1
                                                                    : 2;
    }

    float FindCut(Part& part, const Range& range, const BoxStats& stats, const Box& box, int channel, int level) {
        if (stats.total > kExactFloatSums) return CutInListOrder(part, range, box, channel, level);
        // Float sums of whole numbers up to 2^24 are exact: the weight below a
        // cut is the weight of the values under it.
        int start = stats.lo[channel], end = stats.hi[channel] + 1;
        if (stats.total == 0) return float(start);
        std::uint64_t below = 0;
        for (int v = start; v < end; ++v) {
            below += stats.WeightAt(channel, v);
            if (2 * below >= stats.total) return points_.After(start, v, end);
        }
        return points_.Last(start, end);
    }

    // The cut from the float sums in list order, for a box too heavy for
    // exact sums.
    float CutInListOrder(Part& part, const Range& range, const Box& box, int channel, int level) {
        part.values.clear();
        part.weights.clear();
        float total = 0;
        auto take = [&](float value, float weight) {
            part.values.push_back(value);
            part.weights.push_back(weight);
            total += weight;
        };
        if (level == 0) {
            for (const ColorNode* n = list_->head; n; n = n->next)
                take(channel == 0 ? n->red : channel == 1 ? n->green : n->blue, n->weight);
        }
        ForEachInOrder(range, false, [&](const CountedColor& c) { take(ChannelOf(c, channel), float(c.weight)); });
        return Median_FindCut(part.values.data(), part.weights.data(), part.values.size(), box.min[channel],
                              box.max[channel], total * 0.5, &part.cuts);
    }

    // The range's entries in list order, or in the reverse of it.
    template <typename Visit>
    void ForEachInOrder(const Range& range, bool reverse, Visit visit) const {
        const CountedColor* entries = buffers_[range.side].data();
        if (range.reversed == reverse) {
            for (std::size_t i = range.lo; i < range.hi; ++i) visit(entries[i]);
        } else {
            for (std::size_t i = range.hi; i > range.lo; --i) visit(entries[i - 1]);
        }
    }

    // The last level: the means of the two halves of the cut, each summed in
    // the order of its sub-list (the reverse of the list's), without moving.
    void MeansOfHalves(Part& part, const Range& range, int channel, int split) {
        struct Sums {
            float sum[3] = {0, 0, 0}, weight = 0;
            std::size_t count = 0;
        } halves[2];
        ForEachInOrder(range, true, [&](const CountedColor& c) {
            Sums& s = halves[ChannelOf(c, channel) < split ? 0 : 1];
            float w = float(c.weight);
            s.sum[0] += float(c.red) * w;
            s.sum[1] += float(c.green) * w;
            s.sum[2] += float(c.blue) * w;
            s.weight += w;
            ++s.count;
        });
        part.out->Step((long long)range.Size());
        if (depth_ < 2) part.out->Split((long long)halves[0].count, (long long)halves[1].count);
        for (const Sums& s : halves) {
            if (s.weight == 0) continue;
            float mean[3] = {s.sum[0] / s.weight, s.sum[1] / s.weight, s.sum[2] / s.weight};
            part.out->Mean(mean);
        }
    }

    void Move(const Range& range, int channel, int split, const BoxStats& stats, Range* first, Range* second,
              BoxStats* halves) {
        halves[0].ClearWithin(stats);
        halves[1].ClearWithin(stats);
        std::size_t end1 = range.lo;
        switch (channel) {
            case 0:
                end1 = MoveOn<0>(range, split, halves);
                break;
            case 1:
                end1 = MoveOn<1>(range, split, halves);
                break;
            default:
                end1 = MoveOn<2>(range, split, halves);
                break;
        }
        halves[0].FindBounds(stats);
        halves[1].FindBounds(stats);
        int to = 1 - range.side;
        *first = {to, range.lo, end1, !range.reversed};
        *second = {to, end1, range.hi, range.reversed};
    }

    // Moves the entries below split on the channel forward from the start of
    // the range in the other buffer, the others backward from its end; gives
    // where the first group ends.
    template <int kChannel>
    std::size_t MoveOn(const Range& range, int split, BoxStats* halves) {
        const CountedColor* from = buffers_[range.side].data();
        CountedColor* to = buffers_[1 - range.side].data();
        std::size_t front = range.lo, back = range.hi;
        std::uint64_t(*bins[2])[kChannelValues] = {halves[0].bins, halves[1].bins};
        std::uint64_t total1 = 0, total2 = 0;
        // Without branches: which half an entry goes to follows no pattern.
        for (std::size_t i = range.lo; i < range.hi; ++i) {
            const CountedColor c = from[i];
            bool low = ChannelOf(c, kChannel) < split;
            to[low ? front : back - 1] = c;
            front += low;
            back -= !low;
            std::uint64_t weight = c.weight, step = BoxStats::BinStep(weight);
            total1 += low ? weight : 0;
            total2 += low ? 0 : weight;
            std::uint64_t(*bin)[kChannelValues] = bins[!low];
            bin[0][c.red] += step;
            bin[1][c.green] += step;
            bin[2][c.blue] += step;
        }
        halves[0].count = front - range.lo;
        halves[0].total = total1;
        halves[1].count = range.hi - front;
        halves[1].total = total2;
        return front;
    }

    const ColorList* list_;
    MergingList result_;
    MedianOutput out_;
    int depth_;
    const WholeCutPoints& points_;
    CountedColors buffers_[2];
};

bool IsWholeBelow(float v, float end) { return v >= 0 && v < end && std::floor(v) == v; }

}  // namespace

bool Median_CanPassCounted(const ColorList* list, int depth) {
    if (depth < 1) return false;
    for (const ColorNode* n = list->head; n; n = n->next) {
        if (!(n->flags & COLOR_PERM)) return false;
        for (float v : {n->red, n->green, n->blue}) {
            if (!IsWholeBelow(v, kChannelValues)) return false;
        }
        if (!IsWholeBelow(n->weight, 2147483648.0f)) return false;
    }
    return true;
}

sys::Outcome Median_PassCounted(PalgenRun& run, ColorList* list, CountedColors colors, int depth) {
    if (!Median_CanPassCounted(list, depth))
        return sys::Failure("Median_PassCounted: the list cannot start a counted pass.");
    ColorList result(list->store);
    sys::Outcome passed = CountedPass(run, list, &result, std::move(colors), depth).Run();
    for (const ColorNode* n = list->head; n && passed; n = n->next)
        passed = Color_AddTuple2(&result, n->index, n->red, n->green, n->blue, n->flags, TruncateWeight(n->weight));
    if (!passed) {
        Color_FreeList(&result);
        return passed;
    }
    Color_FreeList(list);
    Color_TakeOver(list, &result);
    return sys::Outcome::Success();
}
