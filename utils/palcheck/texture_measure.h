// What a palette did to one texture: the colour differences between each
// original pixel and the palette colour its 8-bit form gives it, and the
// small pictures of both and of the differences for the report.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "palcheck/color_difference.h"

namespace palcheck {

using Palette = std::array<std::uint8_t, 256 * 3>;

struct TextureFigures {
    std::int64_t pixels = 0;
    double meanDifference = 0;   // CIEDE2000, over all pixels
    double worstDifference = 0;  // CIEDE2000
    double psnr = 0;             // decibels, of the red, green and blue bytes; infinite when exact
    double visibleShare = 0;     // share of pixels more than kVisibleDifference apart
    int entriesUsed = 0;         // palette entries the 8-bit form uses
};

// The report's pictures of a texture: PNG files no larger than
// kThumbnailSide on either side.
struct TextureThumbnails {
    std::string original;
    std::string mapped;
    std::string difference;
};

constexpr int kThumbnailSide = 128;

// The difference map's scale: black for no difference, through red and
// yellow to white at this CIEDE2000 difference and beyond.
constexpr double kDifferenceScaleTop = 20.0;
// The colours of the difference map, index i for a difference of
// i / 255 * kDifferenceScaleTop.
const Palette& DifferencePalette();

// Remembers the differences of the colour pairs measured last, a slot each
// by a hash of the pair, so that a colour that comes back costs a lookup.
// Its size is fixed: a pair that loses its slot to another is measured
// again when it comes back. One per thread.
class DifferenceCache {
public:
    explicit DifferenceCache(const Palette& palette);
    // The difference between an original colour and palette entry index.
    float Difference(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t index);

private:
    std::array<Lab, 256> paletteLab_;
    std::vector<std::uint64_t> slots_;
};

// A texture as the measurement takes it: its original colours (red, green,
// blue, rows top to bottom) and the palette indices of its 8-bit form.
struct TexturePixels {
    const std::uint8_t* rgb = nullptr;
    const std::uint8_t* indices = nullptr;
    int width = 0;
    int height = 0;
};

struct TextureMeasurement {
    TextureFigures figures;
    std::bitset<256> entries;  // the palette entries used
    TextureThumbnails thumbnails;
};

TextureMeasurement MeasureTexture(const TexturePixels& texture, const Palette& palette, DifferenceCache& cache);

}  // namespace palcheck
