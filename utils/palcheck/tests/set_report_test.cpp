#include "palcheck/set_report.h"

#include <gtest/gtest.h>

namespace {

using palcheck::TextureRecord;

TextureRecord Texture(const std::string& path, int weight, std::int64_t pixels, double mean) {
    TextureRecord record;
    record.path = path;
    record.weight = weight;
    record.figures.pixels = pixels;
    record.figures.meanDifference = mean;
    return record;
}

TEST(NameWithWeight, PutsTheDigitWherePalgenReadsIt) {
    const std::pair<std::pair<const char*, int>, const char*> cases[] = {
        {{"lava.bmp", 3}, "a3_lava.bmp"},    {{"a5_rock.bmp", 7}, "a7_rock.bmp"},
        {{"x0_sky.bmp", 2}, "x2_sky.bmp"},   {{"wall_5.bmp", 3}, "a3_wall_5.bmp"},
        {{"_a.bmp", 2}, "a2__a.bmp"},        {{"brick_red.bmp", 4}, "a4_brick_red.bmp"},
        {{"w1ood_x.bmp", 3}, "w3ood_x.bmp"}, {{"b_x.bmp", 6}, "a6_b_x.bmp"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(palcheck::NameWithWeight(given.first, given.second), expected) << given.first;
}

// Ten textures of 100 pixels and weight 1; nine are 1 apart on average, one
// 5. That one holds 500 of the 1400 units of difference, 5/14 of them; with
// weight w it would hold 100w of the 900 + 100w counted pixels, 5/14 of
// them for w = 5.
TEST(FairWeightHint, GivesTheWeightWhoseShareMatchesTheDifferences) {
    std::vector<TextureRecord> set;
    for (int i = 0; i < 9; ++i) set.push_back(Texture("t" + std::to_string(i) + ".bmp", 1, 100, 1.0));
    set.push_back(Texture("sub/lava.bmp", 1, 100, 5.0));
    auto hint = palcheck::FairWeightHint(set, 9);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->weight, 5);
    EXPECT_EQ(hint->name, "a5_lava.bmp");
    EXPECT_FALSE(hint->short_);
    EXPECT_FALSE(palcheck::FairWeightHint(set, 0)) << "a texture with less than its share needs nothing";

    set[9].weight = 5;
    EXPECT_FALSE(palcheck::FairWeightHint(set, 9)) << "weight 5 is its fair share already";

    set[9].weight = 1;
    set[9].figures.meanDifference = 40.0;  // 4000 of 4900: w = 900 * 40/49 / (100 * 9/49) = 40
    hint = palcheck::FairWeightHint(set, 9);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->weight, 9);
    EXPECT_TRUE(hint->short_);
}

TEST(FairWeightHint, ATextureLeftOutOfThePaletteGetsAWeight) {
    // x0_sky.bmp counts for nothing in the palette but is converted all the same.
    std::vector<TextureRecord> set = {Texture("a.bmp", 1, 100, 1.0), Texture("b.bmp", 1, 100, 1.0),
                                      Texture("x0_sky.bmp", 0, 100, 2.0)};
    // 200 of 400 units of difference: w * 100 / (200 + w * 100) = 1/2 for w = 2.
    auto hint = palcheck::FairWeightHint(set, 2);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->name, "x2_sky.bmp");
}

// palfit passes an 8-bit picture through: no weight changes it, so it gets
// no weight and its differences are no one's share. With it left out the
// set holds 1400 units of difference and 1100 counted pixels of weight 1:
// lava.bmp's fair weight is 5/14 * 1000 / (100 * 9/14) = 5.6.
TEST(FairWeightHint, LeavesOutPicturesPalfitPassesThrough) {
    std::vector<TextureRecord> set;
    for (int i = 0; i < 9; ++i) set.push_back(Texture("t" + std::to_string(i) + ".bmp", 1, 100, 1.0));
    set.push_back(Texture("lava.bmp", 1, 100, 5.0));
    set.push_back(Texture("pal8.bmp", 1, 100, 30.0));
    set.back().bits = 8;
    EXPECT_FALSE(palcheck::FairWeightHint(set, 10));
    auto hint = palcheck::FairWeightHint(set, 9);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->weight, 6);
}

TEST(FairWeightHint, NothingWhereThereIsNoShareToCompare) {
    std::vector<TextureRecord> exact = {Texture("a.bmp", 1, 100, 0.0), Texture("b.bmp", 1, 100, 0.0)};
    EXPECT_FALSE(palcheck::FairWeightHint(exact, 0));
    std::vector<TextureRecord> alone = {Texture("a.bmp", 1, 100, 3.0)};
    EXPECT_FALSE(palcheck::FairWeightHint(alone, 0));
}

TEST(RankWorstFirst, OrdersByMeanDifferenceThenByPath) {
    std::vector<TextureRecord> set = {Texture("b.bmp", 1, 1, 2.0), Texture("c.bmp", 1, 1, 3.0),
                                      Texture("a.bmp", 1, 1, 2.0), Texture("d.bmp", 1, 1, 0.5)};
    palcheck::RankWorstFirst(set);
    std::vector<std::string> order;
    for (const auto& texture : set) order.push_back(texture.path);
    EXPECT_EQ(order, (std::vector<std::string>{"c.bmp", "a.bmp", "b.bmp", "d.bmp"}));
    EXPECT_DOUBLE_EQ(palcheck::SetMeanDifference(set), 7.5 / 4);
}

}  // namespace
