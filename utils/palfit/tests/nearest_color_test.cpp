#include "palfit/nearest_color.h"

#include <gtest/gtest.h>

#include <random>

namespace {

Palette768 Filled(std::initializer_list<std::pair<int, std::array<int, 3>>> entries) {
    Palette768 palette{};
    for (const auto& [index, rgb] : entries)
        for (int c = 0; c < 3; ++c) palette[index * 3 + c] = std::uint8_t(rgb[c]);
    return palette;
}

TEST(NearestColor, TiesGoToTheLowestIndex) {
    Palette768 palette = Filled({{0, {250, 250, 250}}, {3, {100, 100, 100}}, {7, {100, 100, 100}},
                                 {10, {0, 0, 200}}, {20, {0, 0, 220}}});
    for (int i = 1; i < 256; ++i)
        if (i != 3 && i != 7 && i != 10 && i != 20)
            for (int c = 0; c < 3; ++c) palette[i * 3 + c] = 250;
    PaletteMatcher matcher(palette);
    struct Case {
        int r, g, b, index;
    } cases[] = {
        {100, 100, 100, 3},  // the same colour at 3 and 7
        {0, 0, 210, 10},     // exactly between 10 and 20
        {90, 95, 100, 3},
        {250, 250, 250, 0},
        {0, 0, 230, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindNearestColorLiteral(palette, c.r, c.g, c.b), c.index);
        EXPECT_EQ(matcher.Nearest(c.r, c.g, c.b), c.index);
    }
}

// Palettes of several kinds, from spread out to tie-ridden.
Palette768 GeneratedPalette(std::mt19937& random, int kind) {
    Palette768 palette{};
    std::uniform_int_distribution<int> any(0, 255);
    std::vector<int> levels = {0, 17, 34, 128, 255};  // few values: many equal distances
    for (int i = 0; i < 768; ++i) {
        switch (kind) {
            case 0: palette[i] = std::uint8_t(any(random)); break;
            case 1: palette[i] = std::uint8_t(levels[random() % levels.size()]); break;
            case 2: palette[i] = std::uint8_t(i < 30 ? any(random) : 0); break;  // a short palette.act
            case 3: palette[i] = std::uint8_t(100 + random() % 9); break;           // one tight cluster
            default: palette[i] = std::uint8_t((i / 3) % 2 ? 255 - i / 3 : i / 3); break;
        }
    }
    return palette;
}

TEST(NearestColor, MatcherEqualsLiteralSearchOnGeneratedPalettes) {
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> any(0, 255);
    for (int round = 0; round < 60; ++round) {
        int kind = round % 5;
        Palette768 palette = GeneratedPalette(random, kind);
        PaletteMatcher matcher(palette);
        for (int sample = 0; sample < 4000; ++sample) {
            int r = any(random), g = any(random), b = any(random);
            if (sample % 4 == 0) {  // midpoints between two entries: the ties
                int a = random() % 256, c = random() % 256;
                r = (palette[a * 3] + palette[c * 3]) / 2;
                g = (palette[a * 3 + 1] + palette[c * 3 + 1]) / 2;
                b = (palette[a * 3 + 2] + palette[c * 3 + 2]) / 2;
            }
            ASSERT_EQ(matcher.Nearest(r, g, b), FindNearestColorLiteral(palette, r, g, b))
                << "kind " << kind << " colour " << r << "," << g << "," << b;
        }
    }
}

}  // namespace
