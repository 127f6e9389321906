// The texture set as a whole: its textures ranked worst first, and for the
// worst the weight that would give them their fair share of the palette.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "palcheck/texture_measure.h"

namespace palcheck {

struct TextureRecord {
    std::string path;  // below the texture folder, '/' between folders
    int weight = 1;    // as palgen takes it from the name
    int bits = 24;     // of the original
    TextureFigures figures;
    TextureThumbnails thumbnails;
};

struct SetFigures {
    std::vector<TextureRecord> textures;  // worst first (see RankWorstFirst)
    std::int64_t coloursCounted = 0;      // distinct colours of the textures that palgen counts (weight above 0)
    std::bitset<256> entriesUsed;         // by any texture's 8-bit form
};

// The number of textures the console and the worst list name.
constexpr std::size_t kWorstShown = 10;

// Highest mean difference first; equal ones by path.
void RankWorstFirst(std::vector<TextureRecord>& textures);

// The mean difference over every pixel of the set, each counted once.
double SetMeanDifference(const std::vector<TextureRecord>& textures);

// A weight a texture's name could carry instead of its own.
struct WeightHint {
    int weight = 1;
    std::string name;     // the file name that carries it
    bool short_ = false;  // 9, the largest a name can give, is less than its fair share
};

// The weight that gives texture i a share of the counted pixels equal to
// its share of all the differences of the set; nothing when its own weight
// gives it that already (or the set has no differences). 8-bit pictures
// take no part: palfit passes them through with their own indices, so no
// weight changes what they look like in the set's palette.
std::optional<WeightHint> FairWeightHint(const std::vector<TextureRecord>& textures, std::size_t i);

// The file name of path with weight in it, as palgen reads weights: the
// digit after the first letter, when an '_' follows later; other names get
// "a<weight>_" in front.
std::string NameWithWeight(const std::string& fileName, int weight);

// Whether palfit passes the texture through instead of mapping it.
inline bool PassedThrough(const TextureRecord& texture) { return texture.bits == 8; }

// The file name of a path (after its last '/').
std::string FileNameOf(const std::string& path);

}  // namespace palcheck
