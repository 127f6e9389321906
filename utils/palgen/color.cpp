/*
 * Implements the weighted colour entries, the doubly linked lists that hold them and the pooled
 * store they can come from. A list with a store takes entries from its free list and gives them
 * back there; a list without one uses the heap. Append and Prepend are where entries get linked in
 * and where the store's progress count advances, so sorting and shade expansion, which build on
 * them, count as insertions too. Searches walk from the head and keep the first of equal
 * candidates, so the order the other functions leave matters.
 */
#include "palgen/color.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "sys/large_memory.h"

namespace {

// Far above any squared distance between channels of 0 to 255, which is at most 3 * 255 * 255 =
// 195075.
constexpr float kFarAway = 9999999.0f;
constexpr int kInsertionsPerDot = 10000;
constexpr double kOneOver255 = 1.0 / 255;
constexpr double kOneOver31 = 1.0 / 31;
constexpr int kShadesPerColor = 32;

// Relinks the nodes, in the given order, as the whole content of list.
void RebuildByPrepending(ColorList* list, const std::vector<ColorNode*>& order) {
    Color_InitList(list);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        (*it)->prev = (*it)->next = nullptr;
        // The links are cleared first because prepending to an empty list writes neither of them;
        // a stale next in the last node would run past the tail.
        Color_Prepend(list, *it);
    }
}

std::vector<ColorNode*> Nodes(const ColorList* list) {
    std::vector<ColorNode*> nodes;
    nodes.reserve(size_t(list->count));
    for (ColorNode* n = list->head; n; n = n->next) nodes.push_back(n);
    return nodes;
}

// The order the repeated "take the first greatest, prepend it" selection
// gives: ascending keys, equal keys in the reverse of their list order.
template <typename Key>
void SortAscendingLastFirst(ColorList* list, Key key) {
    // For keys a1 b2 c1 the reversal gives c1 b2 a1 and the stable sort c1 a1 b2: the tied pair
    // ends up swapped.
    std::vector<ColorNode*> nodes = Nodes(list);
    std::reverse(nodes.begin(), nodes.end());
    std::stable_sort(nodes.begin(), nodes.end(), [&](ColorNode* a, ColorNode* b) { return key(a) < key(b); });
    RebuildByPrepending(list, nodes);
}

float WeightOf(const ColorNode* n) { return n->weight; }
int IndexOf(const ColorNode* n) { return n->index; }

// Both sources report exhausted memory as null, which the callers turn into a failure.
ColorNode* NewNode(ColorStore* store) { return store ? store->Take() : new (std::nothrow) ColorNode; }

// An entry must go back where it came from, so a list's store may not change while it holds
// entries.
void DeleteNode(ColorStore* store, ColorNode* node) {
    if (store) store->Give(node);
    else delete node;
}

}  // namespace

// Free entries are linked through their first bytes.
union ColorStore::Slot {
    Slot* nextFree;
    alignas(ColorNode) unsigned char bytes[sizeof(ColorNode)];
};

namespace {
// As many entries as fill one large page: lists of millions of entries take
// hundreds of blocks.
constexpr std::size_t kBlockBytes = sys::kLargePageBytes;
}  // namespace

// The size must match the one Take allocates with.
void ColorStore::FreeBlock::operator()(Slot* block) const { sys::FreeLarge(block, kBlockBytes); }

ColorStore::ColorStore(std::FILE* out) : out_(out) {}

ColorStore::~ColorStore() = default;

ColorNode* ColorStore::Take() {
    if (!freeList_) {
        constexpr std::size_t kSlotsPerBlock = kBlockBytes / sizeof(Slot);
        // Large, zeroed memory: a slot is plain bytes until it holds an entry.
        auto* block = static_cast<Slot*>(sys::AllocateLarge(kBlockBytes));
        if (!block) return nullptr;
        // From here blocks_ owns the block; the free list only points into it.
        blocks_.emplace_back(block);
        for (std::size_t i = 0; i < kSlotsPerBlock; ++i) {
            block[i].nextFree = freeList_;
            freeList_ = &block[i];
        }
    }
    Slot* slot = freeList_;
    freeList_ = slot->nextFree;
    // Constructing anew resets every field, whatever a reused slot held before.
    return new (slot->bytes) ColorNode;
}

void ColorStore::Give(ColorNode* node) {
    if (!node) return;
    // The entry's life ends before nextFree overwrites its first bytes, so callers must read its
    // links beforehand.
    node->~ColorNode();
    Slot* slot = reinterpret_cast<Slot*>(node);
    slot->nextFree = freeList_;
    freeList_ = slot;
}

// The counter runs from 1 to 10000 and the insertion that finds it at 10000 prints the dot.
// Resetting to 0 and then incrementing leaves 1, since a remaining 0 would mean off.
void ColorStore::CountInsertion() {
    if (progress_ == 0) return;
    if (progress_ == kInsertionsPerDot) {
        if (out_) std::fputc('.', out_);
        progress_ = 0;
    }
    ++progress_;
}

void ColorStore::CountInsertions(long long insertions) {
    if (progress_ == 0 || insertions <= 0) return;
    // Insertion k after the counter reads c prints a dot when c + k - 1 hits
    // a multiple of 10000 (counting from the counter's start at 1).
    long long reach = progress_ + insertions;  // the counter as if it never wrapped
    // With the counter at 9999 and 3 insertions, reach is 10002: one dot, and the counter ends at
    // 2, just as three single steps would leave it.
    long long dots = (reach - 1) / kInsertionsPerDot;
    for (long long i = 0; i < dots && out_; ++i) std::fputc('.', out_);
    progress_ = int((reach - 1) % kInsertionsPerDot + 1);
}

void ColorStore::ProgressOff() {
    progress_ = 0;
    if (out_) std::fputc('\n', out_);
}

std::int32_t TruncateWeight(float weight) {
    if (std::isnan(weight)) return 0;
    // The largest 32-bit integer has no exact float, so the test is against 2^31 itself.
    // Converting a float outside the range, or a NaN, would be undefined behaviour.
    if (weight >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (weight <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(weight);
}

void Color_InitList(ColorList* list) {
    list->count = 0;
    list->head = list->tail = nullptr;
}

void Color_FreeList(ColorList* list) {
    ColorNode* n = list->head;
    while (n) {
        // Next is read before the entry is given up, because its memory may be reused at once.
        ColorNode* next = n->next;
        DeleteNode(list->store, n);
        n = next;
    }
    Color_InitList(list);
}

sys::Outcome Color_AddTuple2(ColorList* list, int index, float red, float green, float blue, std::uint32_t flags,
                             std::int32_t weight) {
    ColorNode* n = NewNode(list->store);
    if (!n) return sys::Failure("Color_AddTuple2: malloc failed.");
    n->red = red;
    n->green = green;
    n->blue = blue;
    // A float holds whole numbers exactly only up to 2^24, so heavier weights may be rounded.
    n->weight = float(weight);
    n->index = index;
    n->flags = flags;
    Color_Append(list, n);
    return sys::Outcome::Success();
}

// Stops at the first failure; the colours appended until then stay in the list.
sys::Outcome Color_AppendCounted(ColorList* list, const CountedColors& colors) {
    for (const CountedColor& c : colors) {
        sys::Outcome added = Color_AddTuple2(list, kUnplacedIndex, c.red, c.green, c.blue, 0, std::int32_t(c.weight));
        if (!added) return added;
    }
    return sys::Outcome::Success();
}

sys::Outcome Color_MergeTuple(ColorList* list, float red, float green, float blue, std::int32_t weight) {
    for (ColorNode* n = list->head; n; n = n->next) {
        // Only exactly equal channels merge. Index and flags are not compared, so a pinned entry
        // of the same colour takes the weight as well.
        if (n->red == red && n->green == green && n->blue == blue) {
            n->weight += float(weight);
            return sys::Outcome::Success();
        }
    }
    return Color_AddTuple2(list, kUnplacedIndex, red, green, blue, 0, weight);
}

sys::Result<ColorNode*> Color_DupNode(ColorStore* store, const ColorNode* node) {
    ColorNode* n = NewNode(store);
    if (!n) return sys::Failure("Color_DupNode: malloc failed.");
    *n = *node;
    // The copied links still point at the original's neighbours, and the insert functions expect a
    // node with null links.
    n->closest = n->prev = n->next = nullptr;
    return n;
}

// The node must arrive unlinked: its next is never written here, and on an empty list neither link
// is.
void Color_Append(ColorList* list, ColorNode* node) {
    if (list->store) list->store->CountInsertion();
    if (!list->head) {
        list->head = list->tail = node;
        list->count = 1;
        return;
    }
    node->prev = list->tail;
    list->tail->next = node;
    list->tail = node;
    ++list->count;
}

void Color_Prepend(ColorList* list, ColorNode* node) {
    if (list->store) list->store->CountInsertion();
    if (!list->head) {
        list->head = list->tail = node;
        list->count = 1;
        return;
    }
    node->next = list->head;
    list->head->prev = node;
    list->head = node;
    ++list->count;
}

// The node must belong to this list, as nothing checks it. A null prev marks the head and a null
// next the tail, so the list's own ends are moved in those cases.
void Color_Remove(ColorList* list, ColorNode* node, bool free) {
    if (list->head == node && list->tail == node) {
        Color_InitList(list);
    } else {
        --list->count;
        if (node->prev) node->prev->next = node->next;
        else list->head = node->next;
        if (node->next) node->next->prev = node->prev;
        else list->tail = node->prev;
    }
    if (free) {
        DeleteNode(list->store, node);
    } else {
        node->prev = node->next = nullptr;
    }
}

// Entries the list still holds are not freed, so it should be empty beforehand.
void Color_TakeOver(ColorList* list, ColorList* from) {
    list->count = from->count;
    list->head = from->head;
    list->tail = from->tail;
    Color_InitList(from);
}

void Color_ProgressOn(ColorStore* store) {
    if (store) store->ProgressOn();
}

void Color_ProgressOff(ColorStore* store) {
    if (store) store->ProgressOff();
}

void Color_ProgressStep(ColorStore* store, long long insertions) {
    if (store) store->CountInsertions(insertions);
}

ColorNode* Color_FindNearest(const ColorList* list, float red, float green, float blue) {
    float best = kFarAway;
    ColorNode* found = nullptr;
    for (ColorNode* n = list->head; n; n = n->next) {
        // Distances are compared after rounding to float, so two that differ only in double
        // precision count as equal and the earlier entry wins. An empty list gives null.
        float d = float(DistanceRGFirst(n->red, n->green, n->blue, red, green, blue));
        if (d == 0) return n;
        if (d < best) {
            best = d;
            found = n;
        }
    }
    return found;
}

ColorNode* Color_FindIndex(const ColorList* list, int index) {
    for (ColorNode* n = list->head; n; n = n->next) {
        if (n->index == index) return n;
    }
    return nullptr;
}

ColorNode* Color_FindFlagged(const ColorList* list, std::uint32_t mask) {
    for (ColorNode* n = list->head; n; n = n->next) {
        // One shared bit is enough; not all bits of the mask need be set.
        if (n->flags & mask) return n;
    }
    return nullptr;
}

int Color_FirstFreeIndex(const ColorList* list) {
    // Equal to trying 0, 1, 2, ... with Color_FindIndex, in one walk.
    std::vector<bool> used(size_t(list->count) + 1, false);
    for (ColorNode* n = list->head; n; n = n->next) {
        // Among the count + 1 numbers from 0 to count at least one is unused, so the search below
        // ends inside the vector. Indices 0, 1, 3 and 500 give 2; the 500 lies out of range and is
        // skipped.
        if (n->index >= 0 && n->index <= list->count) used[size_t(n->index)] = true;
    }
    int i = 0;
    while (used[size_t(i)]) ++i;
    return i;
}

ColorNode* Color_MaxHue(const ColorList* list) {
    // Below the lowest hue, so even a list of greys, all of hue 0, yields its first entry.
    float best = -1.0f;
    ColorNode* found = nullptr;
    for (ColorNode* n = list->head; n; n = n->next) {
        float hue = Color_Hue(n);
        if (hue > best) {
            best = hue;
            found = n;
        }
    }
    return found;
}

// Leaves the lightest entry at the head. Ties are reversed on each call, so sorting twice is not
// the same as sorting once.
void Color_SortByWeight(ColorList* list) { SortAscendingLastFirst(list, WeightOf); }
void Color_SortByIndex(ColorList* list) { SortAscendingLastFirst(list, IndexOf); }

// Takes channels of 0 to 255 and gives hue in degrees, saturation and value from 0 to 1. Magenta
// (255, 0, 255) has red as its maximum: (0 - 1) / 1 = -1, times 60 is -60, wrapped to 300.
void RGBToHSV(float red, float green, float blue, float* hue, float* saturation, float* value) {
    float r = float(red * kOneOver255), g = float(green * kOneOver255), b = float(blue * kOneOver255);
    float max = (r >= g && r >= b) ? r : (g >= r && g >= b) ? g : b;
    float min = (r <= g && r <= b) ? r : (g <= r && g <= b) ? g : b;
    *value = max;
    *saturation = max != 0 ? (max - min) / max : 0.0f;
    float h = 0;
    // Greys and black have no spread between channels; they keep hue 0 and avoid a division by
    // zero.
    if (*saturation != 0) {
        float d = max - min;
        if (r == max) h = (g - b) / d;
        else if (g == max) h = 2.0f + (b - r) / d;
        else h = 4.0f + (r - g) / d;
    }
    h *= 60.0f;
    if (h < 0) h += 360.0f;
    *hue = h;
}

float Color_Hue(const ColorNode* node) {
    float hue, saturation, value;
    RGBToHSV(node->red, node->green, node->blue, &hue, &saturation, &value);
    return hue;
}

// Empties the list from its head into a second one, then takes that over. On failure the new
// entries are freed and the list keeps only those not yet converted.
sys::Outcome Color_ExpandShades(ColorList* list) {
    ColorList expanded(list->store);
    while (ColorNode* n = list->head) {
        if (n->flags != 0) {
            sys::Result<ColorNode*> copy = Color_DupNode(list->store, n);
            if (!copy) {
                Color_FreeList(&expanded);
                return copy.AsOutcome();
            }
            // Prepending puts flagged entries before all shades and in reverse order: flagged A
            // and B followed by plain C become B, A and the 32 shades of C.
            Color_Prepend(&expanded, *copy);
        } else {
            std::int32_t weight = TruncateWeight(n->weight);
            for (int i = 0; i < kShadesPerColor; ++i) {
                // Runs from 0, black, to the full colour at i = 31; a red of 62 becomes 20 at i =
                // 10. Each shade carries the whole weight, not a share of it.
                double f = i * kOneOver31;
                sys::Outcome added = Color_AddTuple2(&expanded, kUnplacedIndex, float(f * n->red), float(f * n->green),
                                                     float(f * n->blue), n->flags, weight);
                if (!added) {
                    Color_FreeList(&expanded);
                    return added;
                }
            }
        }
        // Removing the head is what advances the loop.
        Color_Remove(list, n, true);
    }
    Color_TakeOver(list, &expanded);
    return sys::Outcome::Success();
}
