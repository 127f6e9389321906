// Weighted colour entries and the doubly linked lists that hold them. Every
// stage of palgen picks the first of several equal candidates, so list order
// and the tie rules here decide the palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "sys/large_memory.h"
#include "sys/result.h"

constexpr std::uint32_t COLOR_PERM = 1;   // pinned: never merged or moved, keeps its index
constexpr std::uint32_t COLOR_FIXED = 2;  // its column of the shade table is not darkened
constexpr int kUnplacedIndex = 500;

struct ColorNode {
    float red = 0, green = 0, blue = 0;
    float weight = 0;
    float dist = 0;  // scratch of the brute-force stage
    std::int32_t index = kUnplacedIndex;
    std::uint32_t flags = 0;
    ColorNode* closest = nullptr;  // scratch of the brute-force stage
    ColorNode* prev = nullptr;
    ColorNode* next = nullptr;
};

// What the colour lists of one run share: the store their entries come from
// and the progress dots their insertions print. Entries come from large
// blocks: lists of millions of entries are built and freed whole, and one
// allocation per entry would cost more time and memory than the entries
// themselves. Blocks are kept until the store goes, their entries reused. A
// store serves one thread at a time and must outlive the lists that use it.
class ColorStore {
public:
    // Progress dots go to out (none when out is null).
    explicit ColorStore(std::FILE* out = nullptr);
    ~ColorStore();
    ColorStore(const ColorStore&) = delete;
    ColorStore& operator=(const ColorStore&) = delete;

    // A new entry with the fields' defaults; null when memory is exhausted.
    ColorNode* Take();
    void Give(ColorNode* node);

    // The progress dots (see Color_ProgressOn).
    void CountInsertion();
    void CountInsertions(long long insertions);
    void ProgressOn() { progress_ = 1; }
    void ProgressOff();

private:
    union Slot;
    struct FreeBlock {
        void operator()(Slot* block) const;
    };
    Slot* freeList_ = nullptr;
    std::vector<std::unique_ptr<Slot[], FreeBlock>> blocks_;
    int progress_ = 0;  // 0 while off; else insertions since the last dot, plus 1
    std::FILE* out_;
};

// A list of entries. Lists made from another list (sub-lists, results that
// replace it) take its store; a list without a store takes its entries from
// the heap and prints no dots. Entries only move between lists of one store.
struct ColorList {
    ColorList() = default;
    explicit ColorList(ColorStore* colorStore) : store(colorStore) {}

    std::int32_t count = 0;
    ColorNode* head = nullptr;
    ColorNode* tail = nullptr;
    ColorStore* store = nullptr;
};

// A texture colour as counting leaves it, before it becomes an entry: whole
// channels and a whole weight (the entry's weight is the float of it). The
// colours of a large texture set are held so until the first median pass,
// which reads them without making an entry of each.
struct CountedColor {
    std::uint8_t red, green, blue;
    std::uint32_t weight;  // 0 to 2^31 - 1
};
using CountedColors = std::vector<CountedColor, sys::LargeAllocator<CountedColor>>;

// Empties the list (its store stays).
void Color_InitList(ColorList* list);
void Color_FreeList(ColorList* list);
// Fails only when memory is exhausted.
sys::Outcome Color_AddTuple2(ColorList* list, int index, float red, float green, float blue, std::uint32_t flags,
                             std::int32_t weight);
// Color_AddTuple2 of each colour in turn, with index 500 and flags 0.
sys::Outcome Color_AppendCounted(ColorList* list, const CountedColors& colors);
sys::Outcome Color_MergeTuple(ColorList* list, float red, float green, float blue, std::int32_t weight);
// A copy of node, unlinked, for a list of the given store.
sys::Result<ColorNode*> Color_DupNode(ColorStore* store, const ColorNode* node);
void Color_Append(ColorList* list, ColorNode* node);
void Color_Prepend(ColorList* list, ColorNode* node);
void Color_Remove(ColorList* list, ColorNode* node, bool free);
// Gives the list the entries of from, which is left empty; both share a store.
void Color_TakeOver(ColorList* list, ColorList* from);

// Progress dots of the store's lists: one dot per 10000 insertions into any
// of them while on; off ends the line.
void Color_ProgressOn(ColorStore* store);
void Color_ProgressOff(ColorStore* store);
// Counts insertions made without Color_Append or Color_Prepend.
void Color_ProgressStep(ColorStore* store, long long insertions);

ColorNode* Color_FindNearest(const ColorList* list, float red, float green, float blue);
ColorNode* Color_FindIndex(const ColorList* list, int index);
ColorNode* Color_FindFlagged(const ColorList* list, std::uint32_t mask);
int Color_FirstFreeIndex(const ColorList* list);
ColorNode* Color_MaxHue(const ColorList* list);
void Color_SortByWeight(ColorList* list);
void Color_SortByIndex(ColorList* list);
void RGBToHSV(float red, float green, float blue, float* hue, float* saturation, float* value);
float Color_Hue(const ColorNode* node);
sys::Outcome Color_ExpandShades(ColorList* list);

// A float weight as the whole number stored in a new entry: truncated toward
// zero, and held at the bounds of a 32-bit integer instead of overflowing.
std::int32_t TruncateWeight(float weight);

// Squared distance of two colours, worked out in double precision in the two
// summation orders the stages use; the stages keep it as a float.
inline double DistanceRGFirst(float r1, float g1, float b1, float r2, float g2, float b2) {
    double dr = double(r1) - double(r2), dg = double(g1) - double(g2), db = double(b1) - double(b2);
    return (dr * dr + dg * dg) + db * db;
}
inline double DistanceGBFirst(float r1, float g1, float b1, float r2, float g2, float b2) {
    double dr = double(r1) - double(r2), dg = double(g1) - double(g2), db = double(b1) - double(b2);
    return (dg * dg + db * db) + dr * dr;
}
