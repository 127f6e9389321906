// What a median-cut pass gives, in the order the recursion gives it: progress
// steps (entries moved into sub-lists), warnings of entries left behind, and
// box means merged into the result list. A part of the recursion cut on a
// second thread records what it gives; the record is played after the part
// before it, as if that part had run in turn.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "palgen/color.h"

// Color_MergeTuple with weight 1 for a list that only grows through it: finds
// the equal colour through a hash of the channel bits instead of a walk.
class MergingList {
public:
    explicit MergingList(ColorList* list) : list_(list) {}
    void Merge(float red, float green, float blue);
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
    enum class Kind { Steps, Mean, NodesLeft } kind;
    long long count;  // progress insertions, or entries left in a list
    float mean[3];
};

class MedianOutput {
public:
    // Straight to the result and the console.
    explicit MedianOutput(MergingList* result);
    // Into a record, for Play.
    explicit MedianOutput(std::vector<MedianEvent>* record) : record_(record) {}

    void Step(long long insertions);
    void NodesLeft(long long left);
    void Mean(const float mean[3]);
    // Gives what another output recorded.
    void Play(const std::vector<MedianEvent>& record);

private:
    MergingList* result_ = nullptr;
    std::vector<MedianEvent>* record_ = nullptr;
    bool verbose_ = false;
};
