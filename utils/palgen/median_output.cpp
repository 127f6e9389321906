/*
 * Takes what the median cut gives and either acts on it at once, as console lines, progress steps
 * and merged means, or stores it as events. The constructor settles which, and the record is
 * tested first because a recording output has no run or result to reach. Playing a record sends
 * its events through the same calls, in their stored order.
 */
#include "palgen/median_output.h"

#include <cmath>
#include <cstring>

#include "palgen/run.h"
#include "sys/two_cores.h"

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

sys::Outcome MergingList::Merge(float red, float green, float blue) {
    // A NaN equals nothing, itself included, so each NaN mean gets its own entry and stays out of
    // the hash, where equal bits would match.
    bool hashable = !std::isnan(red) && !std::isnan(green) && !std::isnan(blue);
    Key key{Bits(red), Bits(green), Bits(blue)};
    if (hashable) {
        auto found = nodes_.find(key);
        if (found != nodes_.end()) {
            // Three equal means leave one entry: added with weight 1, then raised to 2 and 3.
            found->second->weight += 1.0f;
            return sys::Outcome::Success();
        }
    }
    if (sys::Outcome added = Color_AddTuple2(list_, kUnplacedIndex, red, green, blue, 0, 1); !added) return added;
    // Reached only after a successful add, and relies on the new node being the list's tail.
    if (hashable) nodes_.emplace(key, list_->tail);
    return sys::Outcome::Success();
}

MedianOutput::MedianOutput(const PalgenRun& run, MergingList* result)
    : run_(&run), result_(result), verbose_(run.options.Verbose()) {}

void MedianOutput::Step(long long insertions) {
    if (record_) record_->push_back({MedianEvent::Kind::Steps, insertions, 0, {}});
    else if (!failure_) Color_ProgressStep(result_->List()->store, insertions);
}

void MedianOutput::NodesLeft(long long left) {
    if (record_) record_->push_back({MedianEvent::Kind::NodesLeft, left, 0, {}});
    else if (!failure_) run_->Print("WARNING -- %d Nodes left in clist!!!!!!!!!!!\n", int(left));
}

void MedianOutput::Split(long long first, long long second) {
    if (record_) record_->push_back({MedianEvent::Kind::Split, first, second, {}});
    else if (!failure_) run_->Print("split: %d, %d\n", int(first), int(second));
}

void MedianOutput::Mean(const float mean[3]) {
    // Nothing is merged while recording, so a record cannot fail; a failure shows when it is
    // played.
    if (record_) {
        record_->push_back({MedianEvent::Kind::Mean, 0, 0, {mean[0], mean[1], mean[2]}});
        return;
    }
    if (failure_) return;
    if (sys::Outcome merged = result_->Merge(mean[0], mean[1], mean[2]); !merged) {
        failure_ = merged.Error();
        return;
    }
    if (verbose_) run_->Print("Median: Added %d colors.\n", result_->List()->count);
}

void MedianOutput::Play(const std::vector<MedianEvent>& record) {
    for (const MedianEvent& event : record) {
        switch (event.kind) {
            case MedianEvent::Kind::Steps:
                Step(event.count);
                break;
            case MedianEvent::Kind::Mean:
                Mean(event.mean);
                break;
            case MedianEvent::Kind::NodesLeft:
                NodesLeft(event.count);
                break;
            case MedianEvent::Kind::Split:
                Split(event.count, event.second);
                break;
        }
    }
}

void CutHalvesOnTwoCores(MedianOutput& out, const std::function<void(MedianOutput&)>& first,
                         const std::function<void(MedianOutput&)>& second) {
    std::vector<MedianEvent> events;
    MedianOutput record(&events);
    // Each half writes to its own output. If second gives C before first gives A and B, out still
    // gets A, B, C.
    sys::ForkJoin([&] { first(out); }, [&] { second(record); });
    out.Play(events);
}
