#include "palgen/octree.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bmpimage/bmpimage.h"

namespace {

constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;
constexpr double kExactFloatLimit = 16777216.0;  // 2^24: whole numbers up to here are exact floats

struct Leaf {
    std::uint32_t key;  // red << 16 | green << 8 | blue of the truncated colour
    float weight;
    float red, green, blue;  // the colour as first stored
};

[[noreturn]] void NoTreeMemory() { FatalError("ERROR -- Octree_ColorNode: NULL octree pointer"); }

std::uint32_t Spread3(std::uint32_t v) {
    std::uint32_t s = 0;
    for (int bit = 0; bit < 8; ++bit) s |= ((v >> bit) & 1u) << (3 * bit);
    return s;
}

}  // namespace

struct ColorTree {
    Leaf* slots = nullptr;
    std::size_t capacity = 0;  // a power of two, or 0
    std::size_t used = 0;

    static std::size_t Home(std::uint32_t key, std::size_t mask) {
        return std::size_t((key * 0x9E3779B1u) >> 8) & mask;
    }

    void Allocate(std::size_t newCapacity) {
        Leaf* fresh = static_cast<Leaf*>(std::malloc(newCapacity * sizeof(Leaf)));
        if (!fresh) NoTreeMemory();
        for (std::size_t i = 0; i < newCapacity; ++i) fresh[i].key = kEmptySlot;
        Leaf* old = slots;
        std::size_t oldCapacity = capacity;
        slots = fresh;
        capacity = newCapacity;
        for (std::size_t i = 0; i < oldCapacity; ++i) {
            if (old[i].key != kEmptySlot) *Place(old[i].key) = old[i];
        }
        std::free(old);
    }

    // The slot of key, or the empty slot where it belongs.
    Leaf* Place(std::uint32_t key) const {
        std::size_t mask = capacity - 1;
        std::size_t i = Home(key, mask);
        while (slots[i].key != key && slots[i].key != kEmptySlot) i = (i + 1) & mask;
        return &slots[i];
    }

    Leaf* Find(std::uint32_t key) {
        if (used * 2 >= capacity) Allocate(capacity ? capacity * 2 : 1024);
        Leaf* leaf = Place(key);
        if (leaf->key == kEmptySlot) {
            *leaf = {key, 0.0f, 0.0f, 0.0f, 0.0f};
            ++used;
        }
        return leaf;
    }

    void Clear() {
        std::free(slots);
        slots = nullptr;
        capacity = used = 0;
    }
};

namespace {

// Adds weight to a leaf `times` times in a row, with float rounding as if
// each addition were done on its own.
void AddToLeaf(Leaf* leaf, float red, float green, float blue, float weight, std::size_t times) {
    if (leaf->weight == 0) {
        leaf->red = red;
        leaf->green = green;
        leaf->blue = blue;
        leaf->weight = weight;
        --times;
    } else if (leaf->red != red || leaf->green != green || leaf->blue != blue) {
        FatalError("Octree_AddColor: node in use!!!!");
    }
    if (times == 0) return;
    double exact = double(leaf->weight) + double(times) * double(weight);
    bool wholeAndSmall = leaf->weight >= 0 && weight >= 0 && std::floor(leaf->weight) == leaf->weight &&
                         std::floor(weight) == weight && exact <= kExactFloatLimit;
    if (wholeAndSmall) {
        leaf->weight = float(exact);
    } else {
        for (std::size_t i = 0; i < times; ++i) leaf->weight += weight;
    }
}

bool InsideRoot(float v) { return v > -1.0f && v < 256.0f; }

}  // namespace

std::uint32_t OctreeOrderKey(int red, int green, int blue) {
    return Spread3(std::uint32_t(red)) | Spread3(std::uint32_t(green)) << 1 | Spread3(std::uint32_t(blue)) << 2;
}

ColorTree* Octree_New() {
    return new (std::nothrow) ColorTree;
}

void Octree_ColorNode(ColorTree* tree, float red, float green, float blue, float weight) {
    if (!tree) FatalError("ERROR -- Octree_ColorNode: NULL octree pointer");
    if (!InsideRoot(red) || !InsideRoot(green) || !InsideRoot(blue))
        FatalError("ERROR -- Octree_Branch failed. Leaf: %d", 0);
    std::uint32_t key = std::uint32_t(int(red)) << 16 | std::uint32_t(int(green)) << 8 | std::uint32_t(int(blue));
    AddToLeaf(tree->Find(key), red, green, blue, weight, 1);
}

void Octree_AddPixels(ColorTree* tree, const std::uint8_t* rgb, std::size_t count, float weight) {
    if (!tree) FatalError("ERROR -- Octree_ColorNode: NULL octree pointer");
    std::size_t i = 0;
    while (i < count) {
        const std::uint8_t* p = rgb + 3 * i;
        std::size_t run = 1;
        while (i + run < count && std::memcmp(p, p + 3 * run, 3) == 0) ++run;
        std::uint32_t key = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
        AddToLeaf(tree->Find(key), p[0], p[1], p[2], weight, run);
        i += run;
    }
}

void Octree_GetColors(ColorList* list, const ColorTree* tree) {
    if (!tree) return;
    struct Keyed {
        std::uint32_t order;
        const Leaf* leaf;
    };
    std::vector<Keyed> keyed, sorted;
    keyed.reserve(tree->used);
    for (std::size_t i = 0; i < tree->capacity; ++i) {
        const Leaf& leaf = tree->slots[i];
        if (leaf.key == kEmptySlot || leaf.weight == 0) continue;
        keyed.push_back({OctreeOrderKey(int(leaf.key >> 16), int(leaf.key >> 8 & 0xFF), int(leaf.key & 0xFF)), &leaf});
    }
    // Least significant byte first: three stable counting passes.
    sorted.resize(keyed.size());
    for (int shift = 0; shift < 24; shift += 8) {
        std::size_t start[257] = {};
        for (const Keyed& k : keyed) ++start[((k.order >> shift) & 0xFF) + 1];
        for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
        for (const Keyed& k : keyed) sorted[start[(k.order >> shift) & 0xFF]++] = k;
        keyed.swap(sorted);
    }
    for (const Keyed& k : keyed)
        Color_AddTuple2(list, kUnplacedIndex, k.leaf->red, k.leaf->green, k.leaf->blue, 0,
                        TruncateWeight(k.leaf->weight));
}

void Octree_Free(ColorTree* tree) {
    if (tree) tree->Clear();
}

void Octree_Delete(ColorTree* tree) {
    if (!tree) return;
    tree->Clear();
    delete tree;
}

std::size_t Octree_Size(const ColorTree* tree) { return tree ? tree->used : 0; }
