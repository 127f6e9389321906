#include "palcheck/texture_measure.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "palcheck/png_writer.h"

namespace palcheck {

namespace {

constexpr std::uint64_t kEmptySlot = ~std::uint64_t(0);
constexpr std::size_t kFirstSlots = std::size_t(1) << 16;
constexpr std::size_t kRecentSlots = std::size_t(1) << 14;
// Beyond this the cache starts again empty rather than grow: a set of
// millions of colours must not take memory in proportion to them.
constexpr std::size_t kMostSlots = std::size_t(1) << 21;

std::size_t SlotOf(std::uint32_t key, std::size_t mask) {
    return std::size_t((std::uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// The sums of a thumbnail's pixels while the texture is measured.
struct ThumbnailSums {
    ThumbnailSums(int width, int height) {
        step = std::max(1, (std::max(width, height) + kThumbnailSide - 1) / kThumbnailSide);
        thumbWidth = (width + step - 1) / step;
        thumbHeight = (height + step - 1) / step;
        std::size_t cells = std::size_t(thumbWidth) * std::size_t(thumbHeight);
        original.assign(cells * 3, 0);
        mapped.assign(cells * 3, 0);
        count.assign(cells, 0);
        worst.assign(cells, 0.0f);
    }

    std::vector<std::uint8_t> Averages(const std::vector<std::uint32_t>& sums) const {
        std::vector<std::uint8_t> rgb(sums.size());
        for (std::size_t i = 0; i < sums.size(); ++i)
            rgb[i] = std::uint8_t((sums[i] + count[i / 3] / 2) / count[i / 3]);
        return rgb;
    }

    std::vector<std::uint8_t> DifferenceIndices() const {
        std::vector<std::uint8_t> indices(worst.size());
        for (std::size_t i = 0; i < worst.size(); ++i)
            indices[i] = std::uint8_t(std::lround(std::min(1.0, worst[i] / kDifferenceScaleTop) * 255));
        return indices;
    }

    int step, thumbWidth, thumbHeight;
    std::vector<std::uint32_t> original, mapped, count;
    std::vector<float> worst;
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

DifferenceCache::DifferenceCache(const Palette& palette)
    : recent_(kRecentSlots, kEmptySlot), slots_(kFirstSlots, kEmptySlot) {
    for (int i = 0; i < 256; ++i) paletteLab_[i] = LabFromSrgb(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
}

float DifferenceCache::Difference(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t index) {
    std::uint32_t key = std::uint32_t(red) << 24 | std::uint32_t(green) << 16 | std::uint32_t(blue) << 8 | index;
    std::uint64_t& recent = recent_[SlotOf(key, kRecentSlots - 1)];
    if (recent != kEmptySlot && std::uint32_t(recent >> 32) == key) return std::bit_cast<float>(std::uint32_t(recent));
    float difference = Remembered(key);
    recent = std::uint64_t(key) << 32 | std::bit_cast<std::uint32_t>(difference);
    return difference;
}

float DifferenceCache::Remembered(std::uint32_t key) {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = SlotOf(key, mask);; slot = (slot + 1) & mask) {
        std::uint64_t held = slots_[slot];
        if (held == kEmptySlot) break;
        if (std::uint32_t(held >> 32) == key) return std::bit_cast<float>(std::uint32_t(held));
    }
    std::uint8_t index = std::uint8_t(key);
    float difference = float(Ciede2000(
        LabFromSrgb(std::uint8_t(key >> 24), std::uint8_t(key >> 16), std::uint8_t(key >> 8)), paletteLab_[index]));
    if (2 * (used_ + 1) > slots_.size()) Grow();
    mask = slots_.size() - 1;
    std::size_t slot = SlotOf(key, mask);
    while (slots_[slot] != kEmptySlot) slot = (slot + 1) & mask;
    slots_[slot] = std::uint64_t(key) << 32 | std::bit_cast<std::uint32_t>(difference);
    ++used_;
    return difference;
}

void DifferenceCache::Grow() {
    if (slots_.size() >= kMostSlots) {
        std::fill(slots_.begin(), slots_.end(), kEmptySlot);
        used_ = 0;
        return;
    }
    std::vector<std::uint64_t> old(slots_.size() * 2, kEmptySlot);
    old.swap(slots_);
    std::size_t mask = slots_.size() - 1;
    for (std::uint64_t held : old) {
        if (held == kEmptySlot) continue;
        std::size_t slot = SlotOf(std::uint32_t(held >> 32), mask);
        while (slots_[slot] != kEmptySlot) slot = (slot + 1) & mask;
        slots_[slot] = held;
    }
}

TextureMeasurement MeasureTexture(const TexturePixels& texture, const Palette& palette, DifferenceCache& cache) {
    TextureMeasurement measured;
    TextureFigures& figures = measured.figures;
    figures.pixels = std::int64_t(texture.width) * texture.height;
    if (figures.pixels == 0) {
        figures.psnr = PsnrOfMeanSquaredError(0);
        return measured;
    }
    ThumbnailSums thumb(texture.width, texture.height);
    double differenceSum = 0;
    std::uint64_t squaredErrorSum = 0;
    std::int64_t visible = 0;
    for (int y = 0; y < texture.height; ++y) {
        std::size_t thumbRow = std::size_t(y / thumb.step) * std::size_t(thumb.thumbWidth);
        for (int x = 0; x < texture.width; ++x) {
            std::size_t at = std::size_t(y) * std::size_t(texture.width) + std::size_t(x);
            const std::uint8_t* original = texture.rgb + 3 * at;
            std::uint8_t index = texture.indices[at];
            const std::uint8_t* mapped = palette.data() + 3 * index;
            float difference = cache.Difference(original[0], original[1], original[2], index);
            differenceSum += difference;
            figures.worstDifference = std::max(figures.worstDifference, double(difference));
            if (difference > kVisibleDifference) ++visible;
            measured.entries.set(index);
            std::size_t cell = thumbRow + std::size_t(x / thumb.step);
            thumb.worst[cell] = std::max(thumb.worst[cell], difference);
            ++thumb.count[cell];
            for (int c = 0; c < 3; ++c) {
                int error = int(original[c]) - int(mapped[c]);
                squaredErrorSum += std::uint64_t(error * error);
                thumb.original[3 * cell + c] += original[c];
                thumb.mapped[3 * cell + c] += mapped[c];
            }
        }
    }
    double pixels = double(figures.pixels);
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
        pictures.original = EncodePngRgb(thumb.Averages(thumb.original).data(), thumb.thumbWidth, thumb.thumbHeight);
        pictures.mapped = EncodePngRgb(thumb.Averages(thumb.mapped).data(), thumb.thumbWidth, thumb.thumbHeight);
    }
    pictures.difference = EncodePngIndexed(thumb.DifferenceIndices().data(), thumb.thumbWidth, thumb.thumbHeight,
                                           DifferencePalette().data());
    return measured;
}

}  // namespace palcheck
