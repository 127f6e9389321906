#include "palgen/color.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "bmpimage/bmpimage.h"
#include "palgen/state.h"
#include "sys/large_memory.h"

namespace {

constexpr float kFarAway = 9999999.0f;
constexpr int kInsertionsPerDot = 10000;
constexpr double kOneOver255 = 1.0 / 255;
constexpr double kOneOver31 = 1.0 / 31;
constexpr int kShadesPerColor = 32;

void CountInsertion() {
    int& counter = g_palgen.progress;
    if (counter == 0) return;
    if (counter == kInsertionsPerDot) {
        Print(".");
        counter = 0;
    }
    ++counter;
}

// Relinks the nodes, in the given order, as the whole content of list.
void RebuildByPrepending(ColorList* list, const std::vector<ColorNode*>& order) {
    Color_InitList(list);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        (*it)->prev = (*it)->next = nullptr;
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
    std::vector<ColorNode*> nodes = Nodes(list);
    std::reverse(nodes.begin(), nodes.end());
    std::stable_sort(nodes.begin(), nodes.end(), [&](ColorNode* a, ColorNode* b) { return key(a) < key(b); });
    RebuildByPrepending(list, nodes);
}

template <typename Value>
ColorNode* FirstOfGreatest(const ColorList* list, Value start, Value (*value)(const ColorNode*)) {
    Value best = start;
    ColorNode* found = nullptr;
    for (ColorNode* n = list->head; n; n = n->next) {
        Value v = value(n);
        if (v > best) {
            best = v;
            found = n;
        }
    }
    return found;
}

float WeightOf(const ColorNode* n) { return n->weight; }
int IndexOf(const ColorNode* n) { return n->index; }

// Free entries, linked through their first bytes; blocks are kept for the
// process's lifetime and their entries reused.
struct NodePool {
    union Slot {
        Slot* nextFree;
        alignas(ColorNode) unsigned char bytes[sizeof(ColorNode)];
    };
    // As many as fill one large page: lists of millions of entries take
    // hundreds of blocks.
    static constexpr std::size_t kNodesPerBlock = sys::kLargePageBytes / sizeof(Slot);
    struct FreeBlock {
        void operator()(Slot* block) const { sys::FreeLarge(block, kNodesPerBlock * sizeof(Slot)); }
    };
    Slot* freeList = nullptr;
    std::vector<std::unique_ptr<Slot[], FreeBlock>> blocks;

    void* Take() {
        if (!freeList) {
            // Large, zeroed memory: a slot is plain bytes until it holds an entry.
            auto* block = static_cast<Slot*>(sys::AllocateLarge(kNodesPerBlock * sizeof(Slot)));
            if (!block) return nullptr;
            blocks.emplace_back(block);
            for (std::size_t i = 0; i < kNodesPerBlock; ++i) {
                block[i].nextFree = freeList;
                freeList = &block[i];
            }
        }
        Slot* slot = freeList;
        freeList = slot->nextFree;
        return slot;
    }
    void Give(void* node) {
        Slot* slot = static_cast<Slot*>(node);
        slot->nextFree = freeList;
        freeList = slot;
    }
};

NodePool& Pool() {
    static NodePool pool;
    return pool;
}

}  // namespace

void* ColorNode::operator new(std::size_t, const std::nothrow_t&) noexcept { return Pool().Take(); }

void* ColorNode::operator new(std::size_t) {
    void* node = Pool().Take();
    if (!node) throw std::bad_alloc();
    return node;
}

void ColorNode::operator delete(void* node) noexcept {
    if (node) Pool().Give(node);
}

std::int32_t TruncateWeight(float weight) {
    if (std::isnan(weight)) return 0;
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
        ColorNode* next = n->next;
        delete n;
        n = next;
    }
    Color_InitList(list);
}

void Color_AddTuple2(ColorList* list, int index, float red, float green, float blue, std::uint32_t flags,
                     std::int32_t weight) {
    ColorNode* n = new (std::nothrow) ColorNode;
    if (!n) FatalError("Color_AddTuple2: malloc failed.");
    n->red = red;
    n->green = green;
    n->blue = blue;
    n->weight = float(weight);
    n->index = index;
    n->flags = flags;
    Color_Append(list, n);
}

void Color_AppendCounted(ColorList* list, const CountedColors& colors) {
    for (const CountedColor& c : colors)
        Color_AddTuple2(list, kUnplacedIndex, c.red, c.green, c.blue, 0, std::int32_t(c.weight));
}

void Color_MergeTuple(ColorList* list, float red, float green, float blue, std::int32_t weight) {
    for (ColorNode* n = list->head; n; n = n->next) {
        if (n->red == red && n->green == green && n->blue == blue) {
            n->weight += float(weight);
            return;
        }
    }
    Color_AddTuple2(list, kUnplacedIndex, red, green, blue, 0, weight);
}

ColorNode* Color_DupNode(const ColorNode* node) {
    ColorNode* n = new (std::nothrow) ColorNode(*node);
    if (!n) FatalError("Color_DupNode: malloc failed.");
    n->closest = n->prev = n->next = nullptr;
    return n;
}

void Color_Append(ColorList* list, ColorNode* node) {
    CountInsertion();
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
    CountInsertion();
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
        delete node;
    } else {
        node->prev = node->next = nullptr;
    }
}

ColorNode* Color_Detach(ColorList* list, ColorNode* node) {
    ColorNode* following = node->next;
    Color_Remove(list, node, false);
    return following;
}

void Color_ProgressOn() { g_palgen.progress = 1; }

void Color_ProgressOff() {
    g_palgen.progress = 0;
    Print("\n");
}

void Color_ProgressStep(long long insertions) {
    int& counter = g_palgen.progress;
    if (counter == 0 || insertions <= 0) return;
    // Insertion k after the counter reads c prints a dot when c + k - 1 hits
    // a multiple of 10000 (counting from the counter's start at 1).
    long long reach = counter + insertions;  // the counter as if it never wrapped
    long long dots = (reach - 1) / kInsertionsPerDot;
    for (long long i = 0; i < dots; ++i) Print(".");
    counter = int((reach - 1) % kInsertionsPerDot + 1);
}

ColorNode* Color_FindNearest(const ColorList* list, float red, float green, float blue) {
    float best = kFarAway;
    ColorNode* found = nullptr;
    for (ColorNode* n = list->head; n; n = n->next) {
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
        if (n->flags & mask) return n;
    }
    return nullptr;
}

int Color_FirstFreeIndex(const ColorList* list) {
    // Equal to trying 0, 1, 2, ... with Color_FindIndex, in one walk.
    std::vector<bool> used(size_t(list->count) + 1, false);
    for (ColorNode* n = list->head; n; n = n->next) {
        if (n->index >= 0 && n->index <= list->count) used[size_t(n->index)] = true;
    }
    int i = 0;
    while (used[size_t(i)]) ++i;
    return i;
}

ColorNode* Color_MaxWeight(const ColorList* list) { return FirstOfGreatest(list, -1.0f, WeightOf); }
ColorNode* Color_MaxHue(const ColorList* list) { return FirstOfGreatest(list, -1.0f, Color_Hue); }
ColorNode* Color_MaxIndex(const ColorList* list) { return FirstOfGreatest(list, -1, IndexOf); }

void Color_SortByWeight(ColorList* list) { SortAscendingLastFirst(list, WeightOf); }
void Color_SortByIndex(ColorList* list) { SortAscendingLastFirst(list, IndexOf); }

void RGBToHSV(float red, float green, float blue, float* hue, float* saturation, float* value) {
    float r = float(red * kOneOver255), g = float(green * kOneOver255), b = float(blue * kOneOver255);
    float max = (r >= g && r >= b) ? r : (g >= r && g >= b) ? g : b;
    float min = (r <= g && r <= b) ? r : (g <= r && g <= b) ? g : b;
    *value = max;
    *saturation = max != 0 ? (max - min) / max : 0.0f;
    float h = 0;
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

void Color_ExpandShades(ColorList* list) {
    ColorList expanded;
    while (ColorNode* n = list->head) {
        if (n->flags != 0) {
            Color_Prepend(&expanded, Color_DupNode(n));
        } else {
            std::int32_t weight = TruncateWeight(n->weight);
            for (int i = 0; i < kShadesPerColor; ++i) {
                double f = i * kOneOver31;
                Color_AddTuple2(&expanded, kUnplacedIndex, float(f * n->red), float(f * n->green), float(f * n->blue),
                                n->flags, weight);
            }
        }
        Color_Remove(list, n, true);
    }
    *list = expanded;
}
