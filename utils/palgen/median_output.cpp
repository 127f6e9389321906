#include "palgen/median_output.h"

#include <cmath>
#include <cstring>

#include "palgen/state.h"

namespace {

// Equal floats get equal bits once -0 is turned into +0.
std::uint32_t Bits(float v) {
    v += 0.0f;
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

}  // namespace

std::size_t MergingList::KeyHash::operator()(const Key& k) const {
    return std::size_t(k.r) * 0x9E3779B97F4A7C15ull ^ std::size_t(k.g) * 0xC2B2AE3D27D4EB4Full ^ k.b;
}

void MergingList::Merge(float red, float green, float blue) {
    bool hashable = !std::isnan(red) && !std::isnan(green) && !std::isnan(blue);
    Key key{Bits(red), Bits(green), Bits(blue)};
    if (hashable) {
        auto found = nodes_.find(key);
        if (found != nodes_.end()) {
            found->second->weight += 1.0f;
            return;
        }
    }
    Color_AddTuple2(list_, kUnplacedIndex, red, green, blue, 0, 1);
    if (hashable) nodes_.emplace(key, list_->tail);
}

MedianOutput::MedianOutput(MergingList* result) : result_(result), verbose_(FindArg("-v") != 0) {}

void MedianOutput::Step(long long insertions) {
    if (record_) record_->push_back({MedianEvent::Kind::Steps, insertions, {}});
    else Color_ProgressStep(insertions);
}

void MedianOutput::NodesLeft(long long left) {
    if (record_) record_->push_back({MedianEvent::Kind::NodesLeft, left, {}});
    else Print("WARNING -- %d Nodes left in clist!!!!!!!!!!!\n", int(left));
}

void MedianOutput::Mean(const float mean[3]) {
    if (record_) {
        record_->push_back({MedianEvent::Kind::Mean, 0, {mean[0], mean[1], mean[2]}});
        return;
    }
    result_->Merge(mean[0], mean[1], mean[2]);
    if (verbose_) Print("Median: Added %d colors.\n", result_->List()->count);
}

void MedianOutput::Play(const std::vector<MedianEvent>& record) {
    for (const MedianEvent& event : record) {
        switch (event.kind) {
            case MedianEvent::Kind::Steps: Step(event.count); break;
            case MedianEvent::Kind::Mean: Mean(event.mean); break;
            case MedianEvent::Kind::NodesLeft: NodesLeft(event.count); break;
        }
    }
}
