#include "palcheck/texture_measure.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "palcheck/png_writer.h"

namespace palcheck {

namespace {

// The cache's slots, 2^15 (256 kB, which the processor keeps close): the
// colours of a texture mostly fit, and a larger table that the processor
// must fetch from memory costs more than measuring again the few colours
// that come back from afar.
constexpr int kSlotBits = 15;

std::size_t SlotOf(std::uint32_t key) {
    return std::size_t((std::uint64_t(key) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}

// A slot holds key << 32 | the difference's float bits, with the sign bit
// (a difference is never negative) set to tell it from an empty slot, 0.
constexpr std::uint64_t kFilled = std::uint64_t(1) << 31;

bool Holds(std::uint64_t slot, std::uint32_t key) { return slot >> 31 == (std::uint64_t(key) << 1 | 1); }

float DifferenceIn(std::uint64_t slot) { return std::bit_cast<float>(std::uint32_t(slot & ~kFilled)); }

// sum / count rounded half up. In doubles, as the processor divides them
// much faster than integers; exact, as sum < 2^32 and the quotient's
// distance from the next integer (at least 1 / count) is far beyond a
// double's rounding.
std::uint8_t RoundedAverage(std::uint32_t sum, std::uint32_t count) {
    return std::uint8_t(double(sum + count / 2) / double(count));
}

// The difference map's colour of a difference: its share of
// kDifferenceScaleTop in 255ths, rounded half up (as std::lround, which is
// much slower).
std::uint8_t DifferenceIndex(float difference) {
    double scaled = std::min(1.0, difference / kDifferenceScaleTop) * 255;
    int whole = int(scaled);
    return std::uint8_t(scaled - whole >= 0.5 ? whole + 1 : whole);
}

// The thumbnails of a texture, made one band of rows at a time: each cell
// the average of step x step pixels (fewer at the right and bottom edges),
// and in the difference map the worst difference of its pixels.
class ThumbnailBuilder {
public:
    ThumbnailBuilder(int width, int height)
        : step(std::max(1, (std::max(width, height) + kThumbnailSide - 1) / kThumbnailSide)),
          width((width + step - 1) / step),
          height((height + step - 1) / step),
          original_(Cells() * 3),
          mapped_(Cells() * 3),
          difference_(Cells()),
          originalSums_(std::size_t(this->width) * 3),
          mappedSums_(std::size_t(this->width) * 3),
          counts_(std::size_t(this->width)),
          worst_(std::size_t(this->width)) {}

    void StartBand() {
        std::fill(originalSums_.begin(), originalSums_.end(), 0);
        std::fill(mappedSums_.begin(), mappedSums_.end(), 0);
        std::fill(counts_.begin(), counts_.end(), 0);
        std::fill(worst_.begin(), worst_.end(), 0.0f);
    }

    void Add(int column, const std::uint8_t* original, const std::uint8_t* mapped, float difference) {
        std::size_t cell = std::size_t(column);
        for (std::size_t c = 0; c < 3; ++c) {
            originalSums_[3 * cell + c] += original[c];
            mappedSums_[3 * cell + c] += mapped[c];
        }
        ++counts_[cell];
        worst_[cell] = std::max(worst_[cell], difference);
    }

    void EndBand(int row) {
        std::size_t first = std::size_t(row) * std::size_t(width);
        for (std::size_t cell = 0; cell < std::size_t(width); ++cell) {
            std::uint32_t count = counts_[cell];
            for (std::size_t c = 0; c < 3; ++c) {
                original_[3 * (first + cell) + c] = RoundedAverage(originalSums_[3 * cell + c], count);
                mapped_[3 * (first + cell) + c] = RoundedAverage(mappedSums_[3 * cell + c], count);
            }
            difference_[first + cell] = DifferenceIndex(worst_[cell]);
        }
    }

    const std::uint8_t* Original() const { return original_.data(); }
    const std::uint8_t* Mapped() const { return mapped_.data(); }
    const std::uint8_t* Difference() const { return difference_.data(); }

    const int step, width, height;

private:
    std::size_t Cells() const { return std::size_t(width) * std::size_t(height); }

    std::vector<std::uint8_t> original_, mapped_, difference_;
    // The band being summed, a cell per thumbnail column.
    std::vector<std::uint32_t> originalSums_, mappedSums_, counts_;
    std::vector<float> worst_;
};

}  // namespace

const Palette& DifferencePalette() {
    static const Palette palette = [] {
        Palette colours{};
        for (int i = 0; i < 256; ++i) {
            double t = i / 255.0;
            colours[3 * i] = std::uint8_t(std::lround(255 * std::clamp(3 * t, 0.0, 1.0)));
            colours[3 * i + 1] = std::uint8_t(std::lround(255 * std::clamp(3 * t - 1, 0.0, 1.0)));
            colours[3 * i + 2] = std::uint8_t(std::lround(255 * std::clamp(3 * t - 2, 0.0, 1.0)));
        }
        return colours;
    }();
    return palette;
}

DifferenceCache::DifferenceCache(const Palette& palette) : slots_(std::size_t(1) << kSlotBits, 0) {
    for (int i = 0; i < 256; ++i) paletteLab_[i] = LabFromSrgb(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
}

float DifferenceCache::Difference(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t index) {
    std::uint32_t key = std::uint32_t(red) << 24 | std::uint32_t(green) << 16 | std::uint32_t(blue) << 8 | index;
    std::uint64_t& slot = slots_[SlotOf(key)];
    if (Holds(slot, key)) return DifferenceIn(slot);
    float difference = float(Ciede2000(LabFromSrgb(red, green, blue), paletteLab_[index]));
    slot = std::uint64_t(key) << 32 | std::bit_cast<std::uint32_t>(difference) | kFilled;
    return difference;
}

TextureMeasurement MeasureTexture(const TexturePixels& texture, const Palette& palette, DifferenceCache& cache) {
    TextureMeasurement measured;
    TextureFigures& figures = measured.figures;
    figures.pixels = std::int64_t(texture.width) * texture.height;
    if (figures.pixels == 0) {
        figures.psnr = PsnrOfMeanSquaredError(0);
        return measured;
    }
    ThumbnailBuilder thumb(texture.width, texture.height);
    // Totals in locals, which the compiler can keep in registers.
    double differenceSum = 0;
    float worst = 0;
    std::uint64_t squaredErrorSum = 0;
    std::int64_t visible = 0;
    std::bitset<256> entries;
    for (int bandTop = 0, row = 0; bandTop < texture.height; bandTop += thumb.step, ++row) {
        thumb.StartBand();
        for (int y = bandTop; y < std::min(texture.height, bandTop + thumb.step); ++y) {
            std::size_t rowStart = std::size_t(y) * std::size_t(texture.width);
            for (int x = 0, column = 0; x < texture.width; ++column) {
                for (int cellEnd = std::min(texture.width, x + thumb.step); x < cellEnd; ++x) {
                    const std::uint8_t* original = texture.rgb + 3 * (rowStart + std::size_t(x));
                    std::uint8_t index = texture.indices[rowStart + std::size_t(x)];
                    const std::uint8_t* mapped = palette.data() + 3 * index;
                    float difference = cache.Difference(original[0], original[1], original[2], index);
                    differenceSum += difference;
                    worst = std::max(worst, difference);
                    if (difference > kVisibleDifference) ++visible;
                    entries.set(index);
                    thumb.Add(column, original, mapped, difference);
                    for (int c = 0; c < 3; ++c) {
                        int error = int(original[c]) - int(mapped[c]);
                        squaredErrorSum += std::uint64_t(error * error);
                    }
                }
            }
        }
        thumb.EndBand(row);
    }
    double pixels = double(figures.pixels);
    measured.entries = entries;
    figures.worstDifference = worst;
    figures.meanDifference = differenceSum / pixels;
    figures.psnr = PsnrOfMeanSquaredError(double(squaredErrorSum) / (3 * pixels));
    figures.visibleShare = double(visible) / pixels;
    figures.entriesUsed = int(measured.entries.count());
    TextureThumbnails& pictures = measured.thumbnails;
    if (thumb.step == 1) {
        // A texture this small is its own thumbnail; its 8-bit form stays indexed.
        pictures.original = EncodePngRgb(texture.rgb, texture.width, texture.height);
        pictures.mapped = EncodePngIndexed(texture.indices, texture.width, texture.height, palette.data());
    } else {
        pictures.original = EncodePngRgb(thumb.Original(), thumb.width, thumb.height);
        pictures.mapped = EncodePngRgb(thumb.Mapped(), thumb.width, thumb.height);
    }
    pictures.difference = EncodePngIndexed(thumb.Difference(), thumb.width, thumb.height, DifferencePalette().data());
    return measured;
}

}  // namespace palcheck
