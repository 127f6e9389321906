// What a median-cut pass gives, in the order the recursion gives it: progress
// steps (entries moved into sub-lists), warnings of entries left behind, the
// sizes of a shallow pass's cuts, and box means merged into the result list.
// A part of the recursion cut on a second thread records what it gives; the
// record is played after the part before it, as if that part had run in
// turn.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "palgen/color.h"
#include "sys/result.h"

class PalgenRun;

// Color_MergeTuple with weight 1 for a list that only grows through it: finds
// the equal colour through a hash of the channel bits instead of a walk.
class MergingList {
public:
    explicit MergingList(ColorList* list) : list_(list) {}
    // Fails only when memory is exhausted.
    sys::Outcome Merge(float red, float green, float blue);
    const ColorList* List() const { return list_; }

private:
    struct Key {
        std::uint32_t r, g, b;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    ColorList* list_;
    std::unordered_map<Key, ColorNode*, KeyHash> nodes_;
};

struct MedianEvent {
    enum class Kind { Steps, Mean, NodesLeft, Split } kind;
    long long count, second;  // progress insertions, entries left in a list, or the sizes of a cut
    float mean[3];
};

class MedianOutput {
public:
    // Straight to the result and the run's console.
    MedianOutput(const PalgenRun& run, MergingList* result);
    // Into a record, for Play.
    explicit MedianOutput(std::vector<MedianEvent>* record) : record_(record) {}

    void Step(long long insertions);
    void NodesLeft(long long left);
    void Split(long long first, long long second);
    void Mean(const float mean[3]);
    // Gives what another output recorded.
    void Play(const std::vector<MedianEvent>& record);
    // The first failure of a mean that could not be added; from it on the
    // output gives nothing more, as a run that stopped there.
    const std::optional<sys::Failure>& Failed() const { return failure_; }
    sys::Outcome Outcome() const { return failure_ ? sys::Outcome(*failure_) : sys::Outcome::Success(); }

private:
    const PalgenRun* run_ = nullptr;
    MergingList* result_ = nullptr;
    std::vector<MedianEvent>* record_ = nullptr;
    bool verbose_ = false;
    std::optional<sys::Failure> failure_;
};

// The two halves of a pass's first cut on two cores (sys::ForkJoin): first,
// on the calling thread, gives its results to out, second to a record that
// is played after first is done, so out gives what cutting one half after
// the other gives.
void CutHalvesOnTwoCores(MedianOutput& out, const std::function<void(MedianOutput&)>& first,
                         const std::function<void(MedianOutput&)>& second);
