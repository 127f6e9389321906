#include "palfit/nearest_color.h"

#include <algorithm>
#include <climits>

void MapToPalette(PaletteMatcher& matcher, const std::uint8_t* rgb, std::uint8_t* indices, std::size_t count) {
    // Textures repeat colours from one pixel to the next; the last answer is kept.
    int lastKey = -1, lastIndex = 0;
    for (std::size_t i = 0; i < count; ++i, rgb += 3) {
        int key = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
        if (key != lastKey) {
            lastKey = key;
            lastIndex = key == 0xFF00FF ? kMagentaIndex : matcher.Nearest(rgb[0], rgb[1], rgb[2]);
        }
        indices[i] = std::uint8_t(lastIndex);
    }
}

int FindNearestColorLiteral(const Palette768& palette, int red, int green, int blue) {
    double best = 9999999;
    int bestIndex = 0;
    for (int i = 0; i < 256; ++i) {
        double dr = palette[i * 3] - red, dg = palette[i * 3 + 1] - green, db = palette[i * 3 + 2] - blue;
        double d = dr * dr + dg * dg + db * db;
        if (d == 0) return i;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return bestIndex;
}

namespace {

using Entry = PaletteMatcher::Entry;

// The cell of side 1 << shift that holds a colour.
struct Box {
    int low[3];
    int high[3];
};

Box CellAround(int red, int green, int blue, int shift) {
    int mask = ~((1 << shift) - 1), size = 1 << shift;
    Box box{{red & mask, green & mask, blue & mask}, {}};
    for (int c = 0; c < 3; ++c) box.high[c] = box.low[c] + size - 1;
    return box;
}

int NearestSquared(const Entry& e, const Box& box) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        int v = e.channel[c];
        int d = v < box.low[c] ? box.low[c] - v : v > box.high[c] ? v - box.high[c] : 0;
        sum += d * d;
    }
    return sum;
}

int FarthestSquared(const Entry& e, const Box& box) {
    int sum = 0;
    for (int c = 0; c < 3; ++c) {
        int v = e.channel[c];
        int d = std::max(v - box.low[c], box.high[c] - v);
        sum += d * d;
    }
    return sum;
}

// True when `winner` is nearer than `loser` to every colour of the box, or
// as near with a lower index, so that `loser` is never the answer there. The
// difference of the two squared distances is linear in the colour: its
// smallest value over the box lies at one corner.
bool BeatsEverywhere(const Entry& winner, const Entry& loser, const Box& box) {
    int least = 0;
    for (int c = 0; c < 3; ++c) {
        int w = winner.channel[c], l = loser.channel[c];
        int corner = w > l ? box.low[c] : box.high[c];
        least += (w - l) * (2 * corner - w - l);
    }
    return least > 0 || (least == 0 && winner.index < loser.index);
}

// The entries of `from` that can be nearest to some colour of the box, each
// with its squared distance to the box's nearest colour. An entry whose
// nearest colour of the box is farther than another entry's farthest one
// never wins there, not even a tie.
void PossibleWinners(const Entry* from, size_t count, const Box& box, std::vector<std::pair<int, Entry>>* out) {
    int bound = INT_MAX;
    for (size_t i = 0; i < count; ++i) bound = std::min(bound, FarthestSquared(from[i], box));
    out->clear();
    for (size_t i = 0; i < count; ++i) {
        int nearest = NearestSquared(from[i], box);
        if (nearest <= bound) out->push_back({nearest, from[i]});
    }
}

// Sorts the possible winners nearest first and drops those that an entry
// kept before them beats everywhere (the nearest entries beat most; some
// that could go may stay). Worth it for the cells searched, whose lists are
// short; on the larger lists of coarser cells it costs more than it saves.
void DropBeaten(const Box& box, std::vector<std::pair<int, Entry>>* out) {
    std::sort(out->begin(), out->end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.index < b.second.index;
    });
    size_t kept = 0;
    for (size_t i = 0; i < out->size(); ++i) {
        const Entry& entry = (*out)[i].second;
        bool beaten = std::any_of(out->begin(), out->begin() + kept,
                                  [&](const auto& k) { return BeatsEverywhere(k.second, entry, box); });
        if (!beaten) (*out)[kept++] = (*out)[i];
    }
    out->resize(kept);
}

std::uint32_t Packed(const Entry& e) {
    return std::uint32_t(e.channel[0]) | std::uint32_t(e.channel[1]) << 8 | std::uint32_t(e.channel[2]) << 16 |
           std::uint32_t(e.index) << 24;
}

constexpr std::uint32_t kNoList = 0xFFFFFFFF;
// The coarser levels whose lists the cells are built from, coarsest first:
// cells of 64, 32 and 16 colours a side.
constexpr int kListShifts[] = {6, 5, 4};

}  // namespace

PaletteMatcher::PaletteMatcher(const Palette768& palette)
    : cellKinds_(new std::atomic<CellKind>[kCells]()), groupOf_(new std::uint16_t[kCells]), groups_(new Group[kCells]) {
    // A later entry of the same colour always ties with an earlier one and
    // so can never be chosen.
    for (int i = 0; i < 256; ++i) {
        Entry e{{palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]}, std::uint8_t(i)};
        bool known = std::any_of(distinct_.begin(), distinct_.end(), [&](const Entry& d) {
            return d.channel[0] == e.channel[0] && d.channel[1] == e.channel[1] && d.channel[2] == e.channel[2];
        });
        if (!known) distinct_.push_back(e);
    }
    for (int shift : kListShifts) {
        size_t cells = size_t(1) << 3 * (8 - shift);
        levels_.push_back({shift, std::vector<std::uint32_t>(cells, kNoList), std::vector<std::uint16_t>(cells), {}});
    }
}

const PaletteMatcher::Entry* PaletteMatcher::ListOf(size_t level, int red, int green, int blue, size_t* count) {
    ListLevel& list = levels_[level];
    int side = 256 >> list.shift;
    int cell = ((red >> list.shift) * side + (green >> list.shift)) * side + (blue >> list.shift);
    if (list.start[cell] == kNoList) {
        size_t parentCount = distinct_.size();
        const Entry* parent = level == 0 ? distinct_.data() : ListOf(level - 1, red, green, blue, &parentCount);
        PossibleWinners(parent, parentCount, CellAround(red, green, blue, list.shift), &scratch_);
        list.start[cell] = std::uint32_t(list.entries.size());
        list.count[cell] = std::uint16_t(scratch_.size());
        for (const auto& candidate : scratch_) list.entries.push_back(candidate.second);
    }
    *count = list.count[cell];
    return list.entries.data() + list.start[cell];
}

PaletteMatcher::CellKind PaletteMatcher::BuildCell(int cell, int red, int green, int blue) {
    static_assert(sizeof(const SeveralGroups*) <= sizeof(Group));
    static_assert(kCells <= 65536, "a cell's place in groups_ is 16 bits");
    std::lock_guard<std::mutex> lock(building_);
    // Another thread may have built it meanwhile.
    CellKind kind = cellKinds_[cell].load(std::memory_order_relaxed);
    if (kind != kNotBuilt) return kind;
    size_t parentCount = 0;
    const Entry* parent = ListOf(levels_.size() - 1, red, green, blue, &parentCount);
    Box box = CellAround(red, green, blue, kCellShift);
    PossibleWinners(parent, parentCount, box, &scratch_);
    DropBeaten(box, &scratch_);
    auto groupFrom = [&](size_t first) {
        Group group;
        for (size_t k = 0; k < 4; ++k)
            group.candidate[k] = Packed(scratch_[std::min(first + k, scratch_.size() - 1)].second);
        return group;
    };
    if (scratch_.size() <= 4) {
        groups_[groupsUsed_] = groupFrom(0);
        kind = kOneGroup;
    } else {
        auto several = std::make_unique<SeveralGroups>();
        for (size_t first = 0; first < scratch_.size(); first += 4) {
            several->groups.push_back(groupFrom(first));
            several->nearest.push_back(scratch_[first].first);
        }
        const SeveralGroups* where = several.get();
        std::memcpy(&groups_[groupsUsed_], &where, sizeof where);
        severalGroups_.push_back(std::move(several));
        kind = kSeveralGroups;
    }
    groupOf_[cell] = groupsUsed_++;
    cellKinds_[cell].store(kind, std::memory_order_release);
    return kind;
}
