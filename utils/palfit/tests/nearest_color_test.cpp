/*
 * Holds PaletteMatcher::Nearest to the plain search FindNearestColorLiteral, colour by colour, on
 * palettes built to bring out equal distances, repeated entries and cells with many candidates.
 * One test has hand-worked answers for both searches; the others take the literal search as the
 * truth and check that the two agree. Helpers build the palettes and the colours to ask for from
 * generators with fixed seeds, so a given build tests the same inputs on each run.
 */
#include "palfit/nearest_color.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace {

// Entries not listed stay black and take part in the search like the others.
Palette768 Filled(std::initializer_list<std::pair<int, std::array<int, 3>>> entries) {
    Palette768 palette{};
    for (const auto& [index, rgb] : entries)
        for (int c = 0; c < 3; ++c) palette[index * 3 + c] = std::uint8_t(rgb[c]);
    return palette;
}

TEST(NearestColor, TiesGoToTheLowestIndex) {
    Palette768 palette = Filled(
        {{0, {250, 250, 250}}, {3, {100, 100, 100}}, {7, {100, 100, 100}}, {10, {0, 0, 200}}, {20, {0, 0, 220}}});
    // The other 251 entries become copies of entry 0: its colour is then a tie among 252 entries
    // that index 0 must win, and no black entry is left to compete.
    for (int i = 1; i < 256; ++i)
        if (i != 3 && i != 7 && i != 10 && i != 20)
            for (int c = 0; c < 3; ++c) palette[i * 3 + c] = 250;
    PaletteMatcher matcher(palette);
    // Squared distances: (0, 0, 210) is 100 from both 10 and 20; (90, 95, 100) is 100 + 25 = 125
    // from 3 and 7; (0, 0, 230) is 100 from 20 but 900 from 10.
    struct Case {
        int r, g, b, index;
    } cases[] = {
        {100, 100, 100, 3},  // the same colour at 3 and 7
        {0, 0, 210, 10},     // exactly between 10 and 20
        {90, 95, 100, 3},   {250, 250, 250, 0}, {0, 0, 230, 20},
    };
    for (const Case& c : cases) {
        // The reference is checked against the hand-worked index too, since the tests below would
        // not notice a mistake that both searches share.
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
            case 0:
                palette[i] = std::uint8_t(any(random));
                break;
            case 1:
                // Five levels make at most 125 colours for 256 entries, so some must repeat.
                palette[i] = std::uint8_t(levels[random() % levels.size()]);
                break;
            case 2:
                // 30 bytes are ten entries; the 246 after them are black.
                palette[i] = std::uint8_t(i < 30 ? any(random) : 0);
                break;  // a short palette.act
            case 3:
                // Channels run from 100 to 108, across the cell boundary at 104, so the cluster
                // can spread over eight cells.
                palette[i] = std::uint8_t(100 + random() % 9);
                break;  // one tight cluster
            default:
                // Greys of even value, each held twice: entries 2 and 253 are both grey 2. Grey 3
                // is equally far from 2 and 4, and entry 2 must win.
                palette[i] = std::uint8_t((i / 3) % 2 ? 255 - i / 3 : i / 3);
                break;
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
                // Halving rounds down, so the tie is exact only where the sums are even: 0 and 34
                // give 17, but 0 and 17 give 8, nearer to 0.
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

namespace {

// Colours that test a matcher hardest: the corners of its cells (every
// eighth value and the one before it), random ones, and midpoints between two
// entries (the ties).
std::vector<std::array<int, 3>> ProbeColours(const Palette768& palette, std::mt19937& random, int count) {
    std::vector<std::array<int, 3>> colours;
    std::uniform_int_distribution<int> any(0, 255), cell(0, 31), lowOrHigh(0, 1);
    for (int i = 0; i < count; ++i) {
        std::array<int, 3> c;
        for (int& channel : c) channel = any(random);
        if (i % 3 == 0) {
            // A cell's lowest or highest value in each channel: cell 3 gives 24 or 31.
            for (int& channel : c) channel = cell(random) * 8 + lowOrHigh(random) * 7;
        } else if (i % 3 == 1) {
            int a = random() % 256, b = random() % 256;
            // The random 0 or 1 rounds an odd sum down or up, to either side of the true midpoint:
            // 100 and 103 give 101 or 102. An even sum is unchanged by it, and 255 is never
            // passed.
            for (int k = 0; k < 3; ++k) c[k] = (palette[a * 3 + k] + palette[b * 3 + k] + int(random() % 2)) / 2;
        }
        colours.push_back(c);
    }
    return colours;
}

Palette768 PaletteOf(const std::vector<std::array<int, 3>>& colours) {
    Palette768 palette{};
    // The list is repeated until the palette is full, so it must not be empty; colours past the
    // 256th are dropped.
    for (size_t i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) palette[i * 3 + k] = std::uint8_t(colours[i % colours.size()][k]);
    return palette;
}

struct NamedPalette {
    const char* name;
    Palette768 palette;
};

// EveryColourOfACrowdedCorner takes the crowded palette by its position, 3, so the order matters.
// The palettes also share one generator: another draw changes the random ones after it.
std::vector<NamedPalette> HardPalettes() {
    std::mt19937 random(7);
    std::vector<NamedPalette> palettes;
    palettes.push_back({"all entries one colour", PaletteOf({{90, 140, 200}})});
    palettes.push_back({"two colours, repeated in turn", PaletteOf({{0, 0, 0}, {255, 255, 255}})});
    std::vector<std::array<int, 3>> few;
    for (int i = 0; i < 37; ++i) few.push_back({int(random() % 256), int(random() % 256), int(random() % 256)});
    palettes.push_back({"37 colours, each repeated", PaletteOf(few)});
    // 27 entries inside one cell of 8 x 8 x 8 and the rest around it: every
    // one of them wins somewhere in that cell.
    std::vector<std::array<int, 3>> crowded;
    // 8, 11 and 14 in each channel give the 27 entries. So many candidates need at least seven
    // groups of four, which sends Nearest through SearchGroups.
    for (int r = 8; r < 16; r += 3)
        for (int g = 8; g < 16; g += 3)
            for (int b = 8; b < 16; b += 3) crowded.push_back({r, g, b});
    while (crowded.size() < 256) crowded.push_back({int(random() % 40), int(random() % 40), int(random() % 40)});
    palettes.push_back({"crowded cell", PaletteOf(crowded)});
    // Entries spaced two apart along the grey line: equal distances everywhere.
    std::vector<std::array<int, 3>> greys;
    // Grey 5, for example, lies between entries 2 (grey 4) and 3 (grey 6), and 2 must win.
    for (int i = 0; i < 128; ++i) greys.push_back({i * 2, i * 2, i * 2});
    palettes.push_back({"greys two apart", PaletteOf(greys)});
    std::vector<std::array<int, 3>> random256;
    for (int i = 0; i < 256; ++i) random256.push_back({int(random() % 256), int(random() % 256), int(random() % 256)});
    palettes.push_back({"random", PaletteOf(random256)});
    return palettes;
}

TEST(NearestColor, MatcherEqualsLiteralSearchOnHardPalettes) {
    std::mt19937 random(11);
    for (const NamedPalette& p : HardPalettes()) {
        PaletteMatcher matcher(p.palette);
        for (const auto& c : ProbeColours(p.palette, random, 6000))
            ASSERT_EQ(matcher.Nearest(c[0], c[1], c[2]), FindNearestColorLiteral(p.palette, c[0], c[1], c[2]))
                << p.name << ", colour " << c[0] << "," << c[1] << "," << c[2];
    }
}

TEST(NearestColor, EveryColourOfACrowdedCorner) {
    Palette768 palette = HardPalettes()[3].palette;
    PaletteMatcher matcher(palette);
    // These 32 values a side cover 64 whole cells, the crowded one and its neighbours among them.
    for (int r = 0; r < 32; ++r)
        for (int g = 0; g < 32; ++g)
            for (int b = 0; b < 32; ++b)
                ASSERT_EQ(matcher.Nearest(r, g, b), FindNearestColorLiteral(palette, r, g, b))
                    << "colour " << r << "," << g << "," << b;
}

// One matcher for two threads, which fill its cells at the same time.
TEST(NearestColor, TwoThreadsShareAMatcher) {
    std::mt19937 random(13);
    for (const NamedPalette& p : HardPalettes()) {
        // A new matcher has no cell built, so the two threads can meet in BuildCell.
        PaletteMatcher matcher(p.palette);
        auto colours = ProbeColours(p.palette, random, 8000);
        // Each thread appends only to its own list, so the lists need no lock.
        std::vector<int> answers[2];
        auto work = [&](int half) {
            // Both halves visit the same cells, in opposite orders.
            for (size_t i = 0; i < colours.size(); ++i) {
                const auto& c = colours[half ? colours.size() - 1 - i : i];
                answers[half].push_back(matcher.Nearest(c[0], c[1], c[2]));
            }
        };
        std::thread other(work, 1);
        work(0);
        // Answers are compared only after the join: a failed ASSERT leaves the test, and
        // destroying a thread not yet joined would end the program.
        other.join();
        for (size_t i = 0; i < colours.size(); ++i) {
            const auto& c = colours[i];
            int expected = FindNearestColorLiteral(p.palette, c[0], c[1], c[2]);
            ASSERT_EQ(answers[0][i], expected) << p.name;
            // The second thread went backwards, so its answer for colour i is counted from the
            // end.
            ASSERT_EQ(answers[1][colours.size() - 1 - i], expected) << p.name;
        }
    }
}

}  // namespace
