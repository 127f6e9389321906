/*
 * Runs the texture measurement on small made-up pictures and compares its figures, thumbnails and
 * cached differences with values worked out by hand or by a plainer computation. Each measuring
 * test builds its cache from the palette it also passes to MeasureTexture, because the cache keeps
 * that palette's Lab colours from its construction. Thumbnails come back as PNG bytes, so helpers
 * here read the sizes from the header and unpack the pixels.
 */
#include "palcheck/texture_measure.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

using palcheck::Palette;

// Entry i is grey i, so an index is also the value of each channel it is shown as, and expected
// colours follow from the indices alone.
Palette GreyPalette() {
    Palette palette{};
    for (int i = 0; i < 256; ++i) palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = std::uint8_t(i);
    return palette;
}

// Reads a big-endian 32-bit number. A PNG begins with 8 signature bytes and the 8 bytes of IHDR's
// length and type, so the width is at 16 and the height at 20. Each char goes through uint8_t
// first: where char is signed, a byte of 128 or more would otherwise set the higher bits too.
std::uint32_t Dimension(const std::string& png, int at) {
    return std::uint32_t(std::uint8_t(png[at])) << 24 | std::uint32_t(std::uint8_t(png[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(png[at + 2])) << 8 | std::uint8_t(png[at + 3]);
}

TEST(MeasureTexture, ATextureThePaletteHoldsScoresZero) {
    Palette palette = GreyPalette();
    palcheck::DifferenceCache cache(palette);
    std::vector<std::uint8_t> rgb, indices;
    for (int i = 0; i < 12; ++i) {
        std::uint8_t grey = std::uint8_t(i * 20);
        rgb.insert(rgb.end(), {grey, grey, grey});
        indices.push_back(grey);
    }
    auto measured = palcheck::MeasureTexture({rgb.data(), indices.data(), 4, 3}, palette, cache);
    EXPECT_EQ(measured.figures.pixels, 12);
    EXPECT_EQ(measured.figures.meanDifference, 0.0);
    EXPECT_EQ(measured.figures.worstDifference, 0.0);
    EXPECT_TRUE(std::isinf(measured.figures.psnr));
    EXPECT_EQ(measured.figures.visibleShare, 0.0);
    EXPECT_EQ(measured.figures.entriesUsed, 12);
    EXPECT_TRUE(measured.entries.test(220));
    EXPECT_FALSE(measured.entries.test(1));
}

// White shown as black, in one pixel of four: white and black lie 100 apart
// in lightness with nothing else between them, and at a mean lightness of 50
// CIEDE2000 weighs lightness by 1, so the pixel is 100 apart. Its three
// channels are each 255 off: a mean squared error of 3 * 255^2 / 12.
TEST(MeasureTexture, OneWrongPixelGivesItsFigures) {
    Palette palette = GreyPalette();
    palcheck::DifferenceCache cache(palette);
    std::vector<std::uint8_t> rgb = {10, 10, 10, 20, 20, 20, 255, 255, 255, 30, 30, 30};
    std::vector<std::uint8_t> indices = {10, 20, 0, 30};
    auto measured = palcheck::MeasureTexture({rgb.data(), indices.data(), 2, 2}, palette, cache);
    EXPECT_NEAR(measured.figures.worstDifference, 100.0, 0.001);
    EXPECT_NEAR(measured.figures.meanDifference, 25.0, 0.001);
    // The mean squared error is 255^2 / 4, and the peak 255^2 over that is 4: about 6.02 dB.
    EXPECT_NEAR(measured.figures.psnr, 10 * std::log10(4.0), 1e-9);
    EXPECT_EQ(measured.figures.visibleShare, 0.25);
    EXPECT_EQ(measured.figures.entriesUsed, 4);
    // A texture this small is its own thumbnail.
    EXPECT_EQ(Dimension(measured.thumbnails.difference, 16), 2u);
    EXPECT_EQ(Dimension(measured.thumbnails.difference, 20), 2u);
}

TEST(MeasureTexture, LargeTexturesGiveThumbnailsOfAtMostTheirSide) {
    Palette palette = GreyPalette();
    palcheck::DifferenceCache cache(palette);
    // The longer side sets one step for both: (300 + 127) / 128 = 3, hence 302 / 3 = 100 columns
    // and 12 / 3 = 4 rows.
    const int width = 300, height = 10;
    std::vector<std::uint8_t> rgb(width * height * 3, 77), indices(width * height, 77);
    auto measured = palcheck::MeasureTexture({rgb.data(), indices.data(), width, height}, palette, cache);
    for (const std::string* png :
         {&measured.thumbnails.original, &measured.thumbnails.mapped, &measured.thumbnails.difference}) {
        EXPECT_EQ(Dimension(*png, 16), 100u) << "every third column";
        EXPECT_EQ(Dimension(*png, 20), 4u) << "every third row, the last one partly";
    }
}

// The pixels of an RGB picture of ours: its one IDAT chunk inflated by zlib,
// each row's "Sub" filter undone.
std::vector<std::uint8_t> RgbPixels(const std::string& png) {
    std::uint32_t width = Dimension(png, 16), height = Dimension(png, 20);
    std::size_t at = png.find("IDAT");
    // A chunk's length stands in the four bytes before its type.
    std::uint32_t size = Dimension(png, int(at) - 4);
    std::vector<std::uint8_t> filtered((width * 3 + 1) * height);
    uLongf filteredSize = uLongf(filtered.size());
    EXPECT_EQ(uncompress(filtered.data(), &filteredSize, reinterpret_cast<const Bytef*>(png.data() + at + 4), size),
              Z_OK);
    std::vector<std::uint8_t> rgb;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = filtered.data() + y * (width * 3 + 1);
        EXPECT_EQ(row[0], 1) << "the Sub filter";
        // Sub stores each byte less the same channel of the pixel to its left, modulo 256: after
        // 250, a stored 10 means 4. A row's first pixel has no left neighbour and must not reach
        // back into the row before.
        for (std::uint32_t i = 0; i < width * 3; ++i)
            rgb.push_back(std::uint8_t(row[1 + i] + (i >= 3 ? rgb[rgb.size() - 3] : 0)));
    }
    return rgb;
}

// Each thumbnail pixel is the average of a cell of step x step pixels,
// rounded half up; the last column's cells hold what is left.
TEST(MeasureTexture, ThumbnailPixelsAverageTheirCells) {
    Palette palette = GreyPalette();
    palcheck::DifferenceCache cache(palette);
    // The step is (260 + 127) / 128 = 3, giving 87 cells, the last 2 columns wide. Both rows fall
    // in one band, so a cell holds 6 pixels and the last one 4. A step above 1 also makes the
    // mapped thumbnail an RGB picture, as RgbPixels needs.
    const int width = 260, height = 2, step = 3;
    std::vector<std::uint8_t> rgb, indices;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgb.insert(rgb.end(), {std::uint8_t(x % 200), std::uint8_t(y * 101), 7});
            indices.push_back(std::uint8_t(x));
        }
    }
    auto measured = palcheck::MeasureTexture({rgb.data(), indices.data(), width, height}, palette, cache);
    std::vector<std::uint8_t> expectedOriginal, expectedMapped;
    for (int cell = 0; cell < (width + step - 1) / step; ++cell) {
        std::uint32_t sums[3] = {}, greys = 0, count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = cell * step; x < std::min(width, cell * step + step); ++x, ++count) {
                for (int c = 0; c < 3; ++c) sums[c] += rgb[3 * (y * width + x) + c];
                greys += indices[y * width + x];
            }
        }
        for (int c = 0; c < 3; ++c) expectedOriginal.push_back(std::uint8_t((sums[c] + count / 2) / count));
        expectedMapped.insert(expectedMapped.end(), 3, std::uint8_t((greys + count / 2) / count));
    }
    EXPECT_EQ(expectedOriginal[1], 51) << "50.5 rounds up";
    EXPECT_EQ(RgbPixels(measured.thumbnails.original), expectedOriginal);
    EXPECT_EQ(RgbPixels(measured.thumbnails.mapped), expectedMapped);
}

TEST(DifferenceCache, GivesWhatTheFormulaGives) {
    std::mt19937 random(11);
    Palette palette{};
    for (auto& channel : palette) channel = std::uint8_t(random());
    palcheck::DifferenceCache cache(palette);
    // Few colours asked many times, and many colours asked once (that take
    // one another's slots).
    for (int i = 0; i < 60000; ++i) {
        // The odd rounds draw from 50 colours and derive the index from the colour, so the same
        // pairs return. Among them is black with index 0, whose key is 0 and must still be told
        // from an empty slot.
        std::uint32_t colour = i % 2 ? random() % 50 * 0x030507u : random();
        std::uint8_t r = std::uint8_t(colour >> 16), g = std::uint8_t(colour >> 8), b = std::uint8_t(colour);
        std::uint8_t index = std::uint8_t(i % 2 ? colour % 7 : random());
        // The cache keeps floats, so the formula's double is narrowed the same way before the
        // exact comparison.
        float expected = float(palcheck::Ciede2000(
            palcheck::LabFromSrgb(r, g, b),
            palcheck::LabFromSrgb(palette[3 * index], palette[3 * index + 1], palette[3 * index + 2])));
        ASSERT_EQ(cache.Difference(r, g, b, index), expected) << i;
    }
}

TEST(DifferencePalette, RunsFromBlackThroughRedAndYellowToWhite) {
    const Palette& palette = palcheck::DifferencePalette();
    // Widened to int to compare with the plain lists below; 85 and 170 are where one channel is
    // full and the next starts to rise.
    auto colour = [&](int i) { return std::vector<int>{palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]}; };
    EXPECT_EQ(colour(0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(colour(85), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(colour(170), (std::vector<int>{255, 255, 0}));
    EXPECT_EQ(colour(255), (std::vector<int>{255, 255, 255}));
}

}  // namespace
