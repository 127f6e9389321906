/*
 * Ranks the textures of a set, averages their differences by pixel and works out the weight that
 * would give one texture its fair share of the palette. FairWeightHint sums over the whole set,
 * solves for the weight and has NameWithWeight put the capped digit into the bare file name.
 * Nothing is kept between calls, and the hint does not depend on the ranking.
 */
#include "palcheck/set_report.h"

#include <algorithm>
#include <cmath>

namespace palcheck {

namespace {

constexpr int kLargestWeight = 9;  // one digit in the name

// Whether palgen reads the weight from the second character of the name.
bool NameCarriesWeight(const std::string& name) {
    // The first '_' must stand at index 2 or later, so that name[1] exists and lies before it:
    // "a3_x.bmp" passes, "a_3_x.bmp" does not.
    std::size_t underscore = name.find('_');
    return underscore != std::string::npos && underscore >= 2 && name[1] >= '0' && name[1] <= '9';
}

}  // namespace

void RankWorstFirst(std::vector<TextureRecord>& textures) {
    std::stable_sort(textures.begin(), textures.end(), [](const TextureRecord& a, const TextureRecord& b) {
        if (a.figures.meanDifference != b.figures.meanDifference)
            return a.figures.meanDifference > b.figures.meanDifference;
        return a.path < b.path;
    });
}

double SetMeanDifference(const std::vector<TextureRecord>& textures) {
    double sum = 0, pixels = 0;
    for (const TextureRecord& texture : textures) {
        sum += texture.figures.meanDifference * double(texture.figures.pixels);
        pixels += double(texture.figures.pixels);
    }
    // Large textures count for more: 4 pixels at 25 and 1 pixel at 0 give 100 / 5 = 20, not 12.5.
    // A set without pixels gives 0.
    return pixels > 0 ? sum / pixels : 0;
}

std::optional<WeightHint> FairWeightHint(const std::vector<TextureRecord>& textures, std::size_t i) {
    const TextureRecord& texture = textures[i];
    if (PassedThrough(texture)) return std::nullopt;
    double differences = 0, weighted = 0;
    for (const TextureRecord& other : textures) {
        weighted += double(other.weight) * double(other.figures.pixels);
        if (!PassedThrough(other)) differences += other.figures.meanDifference * double(other.figures.pixels);
    }
    double pixels = double(texture.figures.pixels);
    double othersWeighted = weighted - double(texture.weight) * pixels;
    // Without differences or pixels a division below would be by zero; without other weighted
    // pixels the fair weight would come out as 0.
    if (differences <= 0 || pixels <= 0 || othersWeighted <= 0) return std::nullopt;
    double share = texture.figures.meanDifference * pixels / differences;
    if (share >= 1) return std::nullopt;
    // weight * pixels / (othersWeighted + weight * pixels) = share
    double fair = share * othersWeighted / (pixels * (1 - share));
    // Rounds up, but the 1e-9 keeps a 10 that comes out as 10.0000000001 from becoming 11.
    int weight = int(std::ceil(fair - 1e-9));
    if (weight <= texture.weight || texture.weight >= kLargestWeight) return std::nullopt;
    WeightHint hint;
    hint.short_ = weight > kLargestWeight;
    hint.weight = std::min(weight, kLargestWeight);
    hint.name = NameWithWeight(FileNameOf(texture.path), hint.weight);
    return hint;
}

std::string NameWithWeight(const std::string& fileName, int weight) {
    // Holds for weights 0 to 9 only; FairWeightHint caps the weight before it calls.
    char digit = char('0' + weight);
    if (NameCarriesWeight(fileName)) {
        std::string name = fileName;
        name[1] = digit;
        return name;
    }
    return std::string("a") + digit + "_" + fileName;
}

std::string FileNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace palcheck
