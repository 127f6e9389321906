#include "palgen/octree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "sys/large_memory.h"

namespace {

constexpr int kLeafBits = 6;  // the lower two bits of each channel
constexpr std::uint32_t kLeavesPerBlock = 1u << kLeafBits;
constexpr std::uint32_t kLeafMask = kLeavesPerBlock - 1;
constexpr std::size_t kTopCells = std::size_t(1) << (24 - kLeafBits);
constexpr std::size_t kBlocksPerChunk = 8192;  // 2 MB of weights per allocation
constexpr std::size_t kChunkBytes = kBlocksPerChunk * kLeavesPerBlock * sizeof(float);
constexpr std::size_t kTopBytes = kTopCells * sizeof(float*);
constexpr std::size_t kKeysPerBatch = 1024;
constexpr std::size_t kRunGroup = 16;
constexpr double kExactFloatLimit = 16777216.0;  // 2^24: whole numbers up to here are exact floats

struct Colour {
    float red, green, blue;
    bool operator==(const Colour&) const = default;
};

// The message of a tree that has no memory for a node.
sys::Failure NoTreeMemory() { return sys::Failure("ERROR -- Octree_ColorNode: NULL octree pointer"); }

// The channel whose bits sit at every third place of key, from bit 0.
int Compact3(std::uint32_t key) {
    int value = 0;
    for (int bit = 0; bit < 8; ++bit) value |= int((key >> (3 * bit)) & 1u) << bit;
    return value;
}

Colour ColourOfKey(std::uint32_t key) {
    return {float(Compact3(key)), float(Compact3(key >> 1)), float(Compact3(key >> 2))};
}

// The colour of each of the 64 leaves of a block, in the two lower bits of
// each channel.
struct LeafColours {
    std::uint8_t red[kLeavesPerBlock], green[kLeavesPerBlock], blue[kLeavesPerBlock];
    constexpr LeafColours() : red(), green(), blue() {
        for (std::uint32_t leaf = 0; leaf < kLeavesPerBlock; ++leaf) {
            red[leaf] = std::uint8_t((leaf & 1) | (leaf >> 3 & 1) << 1);
            green[leaf] = std::uint8_t((leaf >> 1 & 1) | (leaf >> 4 & 1) << 1);
            blue[leaf] = std::uint8_t((leaf >> 2 & 1) | (leaf >> 5 & 1) << 1);
        }
    }
};
constexpr LeafColours kLeafColours;

bool IsWhole(float v) { return std::floor(v) == v; }

bool InsideRoot(float v) { return v > -1.0f && v < 256.0f; }

// Adds weight to a leaf `times` times in a row, rounding as the single float
// additions would. Whole, non-negative weights add up exactly below 2^24, so
// there one multiplication does.
void AddRun(float* leaf, float weight, std::size_t times, bool wholeWeights) {
    if (times == 1) {
        *leaf += weight;
        return;
    }
    double exact = double(*leaf) + double(times) * double(weight);
    if (wholeWeights && exact <= kExactFloatLimit) {
        *leaf = float(exact);
        return;
    }
    for (std::size_t i = 0; i < times; ++i) *leaf += weight;
}

}  // namespace

struct ColorTree {
    float** top = nullptr;  // kTopCells blocks of weights, each made on first use
    std::vector<float*> chunks;
    float* nextBlock = nullptr;
    std::size_t blocksLeft = 0;
    // Every weight so far a whole number of 0 or more: then so is every leaf.
    bool wholeWeights = true;
    // Leaves whose stored colour is not their whole-number colour (only
    // Octree_ColorNode can store one); pixels never make them.
    std::map<std::uint32_t, Colour> oddColours;
    // A block that takes the weights of new colours once memory is exhausted:
    // they are lost, and the insertion that met it fails.
    bool outOfMemory = false;
    float spareBlock[kLeavesPerBlock] = {};

    bool EnsureTop() {
        if (!top) top = static_cast<float**>(sys::AllocateLarge(kTopBytes));
        return top != nullptr;
    }

    float* NewBlock() {
        if (blocksLeft == 0) {
            float* chunk = static_cast<float*>(sys::AllocateLarge(kChunkBytes));
            if (!chunk) {
                outOfMemory = true;
                return spareBlock;
            }
            chunks.push_back(chunk);
            nextBlock = chunk;
            blocksLeft = kBlocksPerChunk;
        }
        float* block = nextBlock;
        nextBlock += kLeavesPerBlock;
        --blocksLeft;
        return block;
    }

    // Small enough to be inlined into the loops that count pixels; a new
    // block is the rare case, out of line.
    float* Leaf(std::uint32_t key) {
        float* block = top[key >> kLeafBits];
        if (block) [[likely]]
            return block + (key & kLeafMask);
        return NewLeaf(key);
    }

    [[gnu::noinline]] float* NewLeaf(std::uint32_t key) {
        float* made = NewBlock();
        if (made == spareBlock) return spareBlock + (key & kLeafMask);
        top[key >> kLeafBits] = made;
        return made + (key & kLeafMask);
    }

    // The outcome of the insertions since the last call.
    sys::Outcome Inserted() {
        if (!outOfMemory) return sys::Outcome::Success();
        outOfMemory = false;
        return NoTreeMemory();
    }

    // At least the number of blocks in use.
    std::size_t BlocksMade() const { return chunks.size() * kBlocksPerChunk - blocksLeft; }

    Colour StoredColour(std::uint32_t key) const {
        auto odd = oddColours.find(key);
        return odd != oddColours.end() ? odd->second : ColourOfKey(key);
    }

    void NoteWeight(float weight) { wholeWeights = wholeWeights && weight >= 0 && IsWhole(weight); }

    template <typename Visit>
    void ForEachColour(Visit visit) const {
        if (!top) return;
        for (std::size_t cell = 0; cell < kTopCells; ++cell) {
            const float* block = top[cell];
            if (!block) continue;
            for (std::uint32_t leaf = 0; leaf < kLeavesPerBlock; ++leaf) {
                if (block[leaf] != 0) visit(std::uint32_t(cell) << kLeafBits | leaf, block[leaf]);
            }
        }
    }

    void Clear() {
        outOfMemory = false;
        for (float* chunk : chunks) sys::FreeLarge(chunk, kChunkBytes);
        chunks.clear();
        sys::FreeLarge(top, kTopBytes);
        top = nullptr;
        nextBlock = nullptr;
        blocksLeft = 0;
        wholeWeights = true;
        oddColours.clear();
    }
};

ColorTree* Octree_New() { return new (std::nothrow) ColorTree; }

sys::Outcome Octree_ColorNode(ColorTree* tree, float red, float green, float blue, float weight) {
    if (!tree) return NoTreeMemory();
    if (!InsideRoot(red) || !InsideRoot(green) || !InsideRoot(blue))
        return sys::FailureOf("ERROR -- Octree_Branch failed. Leaf: %d", 0);
    if (!tree->EnsureTop()) return NoTreeMemory();
    std::uint32_t key = OctreeOrderKey(int(red), int(green), int(blue));
    Colour given{red, green, blue};
    float* leaf = tree->Leaf(key);
    if (sys::Outcome inserted = tree->Inserted(); !inserted) return inserted;
    tree->NoteWeight(weight);
    if (*leaf == 0) {
        *leaf = weight;
        if (given == ColourOfKey(key)) tree->oddColours.erase(key);
        else tree->oddColours[key] = given;
        return sys::Outcome::Success();
    }
    if (!(tree->StoredColour(key) == given)) return sys::Failure("Octree_AddColor: node in use!!!!");
    *leaf += weight;
    return sys::Outcome::Success();
}

sys::Outcome Octree_AddKeys(ColorTree* tree, const std::uint32_t* keys, std::size_t count, float weight) {
    if (!tree) return NoTreeMemory();
    if (!tree->oddColours.empty()) {
        // A leaf may hold a colour of its own: take the careful way.
        for (std::size_t i = 0; i < count; ++i) {
            Colour c = ColourOfKey(keys[i]);
            if (sys::Outcome inserted = Octree_ColorNode(tree, c.red, c.green, c.blue, weight); !inserted)
                return inserted;
        }
        return sys::Outcome::Success();
    }
    if (!tree->EnsureTop()) return NoTreeMemory();
    tree->NoteWeight(weight);
    // Runs of one colour are looked for a group of pixels at a time: a test
    // per pixel would cost noisy pictures more than it saves flat ones.
    std::size_t i = 0;
    for (; i + kRunGroup <= count; i += kRunGroup) {
        std::uint32_t key = keys[i];
        bool oneColour = true;
        for (std::size_t k = 1; k < kRunGroup; ++k) oneColour &= keys[i + k] == key;
        if (oneColour) {
            AddRun(tree->Leaf(key), weight, kRunGroup, tree->wholeWeights);
            continue;
        }
        for (std::size_t k = 0; k < kRunGroup; ++k) *tree->Leaf(keys[i + k]) += weight;
    }
    for (; i < count; ++i) *tree->Leaf(keys[i]) += weight;
    return tree->Inserted();
}

sys::Outcome Octree_AddPixels(ColorTree* tree, const std::uint8_t* rgb, std::size_t count, float weight) {
    std::uint32_t keys[kKeysPerBatch];
    for (std::size_t done = 0; done < count;) {
        std::size_t batch = std::min(kKeysPerBatch, count - done);
        const std::uint8_t* p = rgb + 3 * done;
        for (std::size_t i = 0; i < batch; ++i, p += 3) keys[i] = OctreeOrderKey(p[0], p[1], p[2]);
        if (sys::Outcome added = Octree_AddKeys(tree, keys, batch, weight); !added) return added;
        done += batch;
    }
    return sys::Outcome::Success();
}

sys::Outcome Octree_GetColors(ColorList* list, const ColorTree* tree) {
    if (!tree) return sys::Outcome::Success();
    sys::Outcome collected = sys::Outcome::Success();
    tree->ForEachColour([&](std::uint32_t key, float weight) {
        if (!collected) return;
        Colour c = tree->StoredColour(key);
        collected = Color_AddTuple2(list, kUnplacedIndex, c.red, c.green, c.blue, 0, TruncateWeight(weight));
    });
    return collected;
}

bool Octree_GetCounted(CountedColors* colors, const ColorTree* tree) {
    colors->clear();
    if (!tree || !tree->top) return true;
    if (!tree->wholeWeights || !tree->oddColours.empty()) return false;
    // Room for every leaf of every block: pages that are not written cost nothing.
    colors->reserve(tree->BlocksMade() * kLeavesPerBlock);
    for (std::size_t cell = 0; cell < kTopCells; ++cell) {
        const float* block = tree->top[cell];
        if (!block) continue;
        // The upper six bits of each channel come from the cell.
        std::uint32_t upper = std::uint32_t(cell) << kLeafBits;
        auto red = std::uint8_t(Compact3(upper)), green = std::uint8_t(Compact3(upper >> 1));
        auto blue = std::uint8_t(Compact3(upper >> 2));
        // The leaves in use as bits, then those bits in order: a test per
        // leaf would go either way at random.
        std::uint64_t used = 0;
        for (std::uint32_t leaf = 0; leaf < kLeavesPerBlock; ++leaf) used |= std::uint64_t(block[leaf] != 0) << leaf;
        for (; used != 0; used &= used - 1) {
            int leaf = std::countr_zero(used);
            colors->push_back(
                {std::uint8_t(red | kLeafColours.red[leaf]), std::uint8_t(green | kLeafColours.green[leaf]),
                 std::uint8_t(blue | kLeafColours.blue[leaf]), std::uint32_t(TruncateWeight(block[leaf]))});
        }
    }
    return true;
}

sys::Outcome Octree_AddTree(ColorTree* into, ColorTree* from) {
    if (!into) return NoTreeMemory();
    if (!from || !from->top) return sys::Outcome::Success();
    if (!into->EnsureTop()) return NoTreeMemory();
    into->wholeWeights = into->wholeWeights && from->wholeWeights;
    for (std::size_t cell = 0; cell < kTopCells; ++cell) {
        float* block = from->top[cell];
        if (!block) continue;
        float*& own = into->top[cell];
        if (!own) {
            // 0 + w is w: the block is taken over as it is.
            own = block;
            continue;
        }
        for (std::uint32_t leaf = 0; leaf < kLeavesPerBlock; ++leaf) own[leaf] += block[leaf];
    }
    // The blocks of from now belong to into.
    into->chunks.insert(into->chunks.end(), from->chunks.begin(), from->chunks.end());
    from->chunks.clear();
    from->Clear();
    return sys::Outcome::Success();
}

bool Octree_IsEmpty(const ColorTree* tree) { return !tree || (tree->chunks.empty() && tree->oddColours.empty()); }

void Octree_Free(ColorTree* tree) {
    if (tree) tree->Clear();
}

void Octree_Delete(ColorTree* tree) {
    if (!tree) return;
    tree->Clear();
    delete tree;
}

std::size_t Octree_Size(const ColorTree* tree) {
    std::size_t colours = 0;
    if (tree) tree->ForEachColour([&](std::uint32_t, float) { ++colours; });
    return colours;
}
