/*
 * Tests the colour octree of palgen against hand-worked lists and against the pointer octree of
 * the literal stages. Colours go in either one at a time or as packed RGB pixels with a shared
 * weight, and the collected lists are then compared entry by entry. Where both trees are used,
 * they get the same colours in the same order, because float weights and leaf conflicts depend on
 * it. The counted form of the tree is turned back into a list and held to the same result. Each
 * test deletes the trees and frees the lists it made.
 */
#include <gtest/gtest.h>

#include "literal.h"
#include "palgen/octree.h"
#include "palgen_test_util.h"

namespace {

// The counted colours of the tree, made entries, are the colours the pointer
// octree collects.
::testing::AssertionResult CountedAsCollected(const ColorTree* tree, const ColorList& collected) {
    CountedColors counted;
    if (!Octree_GetCounted(&counted, tree)) return ::testing::AssertionFailure() << "no counted colours";
    ColorList list;
    // Building ordinary entries from the counted bytes and integer weights lets one comparison
    // serve both forms of the result.
    if (!Color_AppendCounted(&list, counted)) return ::testing::AssertionFailure() << "no memory";
    ::testing::AssertionResult same = SameEntries(list, collected);
    Color_FreeList(&list);
    return same;
}

}  // namespace

TEST(Octree, WeightsOfOneColourAddUp) {
    ColorTree* tree = Octree_New();
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 100; ++i) pixels.insert(pixels.end(), {12, 34, 56});
    EXPECT_TRUE(Octree_AddPixels(tree, pixels.data(), 100, 2));
    // The third argument counts pixels, not bytes, so this call reads only the first three
    // triples. The leaf ends at 100 x 2 + 3 x 1 = 203.
    EXPECT_TRUE(Octree_AddPixels(tree, pixels.data(), 3, 1));
    ColorList list;
    EXPECT_TRUE(Octree_GetColors(&list, tree));
    ColorList expected = MakeList({{12, 34, 56, 203}});
    EXPECT_TRUE(SameEntries(list, expected));
    Color_FreeList(&list);
    Color_FreeList(&expected);
    Octree_Delete(tree);
}

TEST(Octree, WeightZeroLeavesNoColourOfItsOwn) {
    ColorTree* tree = Octree_New();
    EXPECT_TRUE(Octree_ColorNode(tree, 1, 2, 3, 0));
    EXPECT_TRUE(Octree_ColorNode(tree, 4, 5, 6, 0));
    // The same colour comes again with a real weight: the leaf left by the zero-weight insertion
    // must accept it and then be collected with weight 2, while (1, 2, 3) stays out of the list.
    EXPECT_TRUE(Octree_ColorNode(tree, 4, 5, 6, 2));
    ColorList list;
    EXPECT_TRUE(Octree_GetColors(&list, tree));
    ColorList expected = MakeList({{4, 5, 6, 2}});
    EXPECT_TRUE(SameEntries(list, expected));
    Color_FreeList(&list);
    Color_FreeList(&expected);
    // Octree_Free empties the tree but leaves the object usable, so collecting from it succeeds
    // with no entries and Octree_Delete is still due afterwards.
    Octree_Free(tree);
    EXPECT_TRUE(Octree_GetColors(&list, tree));
    EXPECT_EQ(list.count, 0);
    Octree_Delete(tree);
}

TEST(Octree, CollectionFollowsTheInterleavedBits) {
    ColorTree* tree = Octree_New();
    const float colours[][3] = {{0, 0, 255}, {0, 255, 0}, {1, 0, 0}, {255, 0, 0}, {0, 0, 1}};
    for (const auto& c : colours) ASSERT_TRUE(Octree_ColorNode(tree, c[0], c[1], c[2], 1));
    ColorList list;
    EXPECT_TRUE(Octree_GetColors(&list, tree));
    // The top bits decide first: (1, 0, 0) and (0, 0, 1) have none set, so they precede the three
    // colours with a 255. Within a level red ranks lowest, then green, then blue, which puts (1,
    // 0, 0) before (0, 0, 1) and (255, 0, 0) before (0, 255, 0). The order of insertion plays no
    // part.
    ColorList expected = MakeList({{1, 0, 0, 1}, {0, 0, 1, 1}, {255, 0, 0, 1}, {0, 255, 0, 1}, {0, 0, 255, 1}});
    EXPECT_TRUE(SameEntries(list, expected));
    Color_FreeList(&list);
    Color_FreeList(&expected);
    Octree_Delete(tree);
}

TEST(Octree, EqualsThePointerOctreeOnGeneratedPictures) {
    std::mt19937 random(31);
    for (int round = 0; round < 20; ++round) {
        // Both trees live through all five pictures of a round, so colours shared between pictures
        // must add up across calls with different weights.
        ColorTree* tree = Octree_New();
        LiteralOctreeNode* literal = Literal_Octree_New();
        for (int picture = 0; picture < 5; ++picture) {
            // Few levels give many repeated colours, many levels mostly distinct ones. Red is
            // stretched over the whole byte range while green and blue stay below levels: with 5
            // levels red takes 0, 63, 127, 191 and 255. A single level would divide by zero
            // without the lower bound of 1.
            int levels = std::uniform_int_distribution<int>(1, 256)(random);
            std::uniform_int_distribution<int> channel(0, levels - 1);
            std::vector<std::uint8_t> rgb;
            for (int i = 0; i < 3000; ++i) {
                // Runs of equal pixels, as textures have: short ones, and in
                // every other round long ones too.
                std::uint8_t c[3] = {std::uint8_t(channel(random) * 255 / std::max(1, levels - 1)),
                                     std::uint8_t(channel(random)), std::uint8_t(channel(random))};
                int longest = round % 2 && i % 3 == 0 ? 60 : 4;
                for (int k = std::uniform_int_distribution<int>(1, longest)(random); k > 0; --k)
                    rgb.insert(rgb.end(), c, c + 3);
            }
            float weight = float(std::uniform_int_distribution<int>(0, 9)(random));
            // A picture of weight 0 goes only to the pointer octree. The lists must still agree,
            // since leaves of weight 0 are not collected.
            if (weight != 0) {
                ASSERT_TRUE(Octree_AddPixels(tree, rgb.data(), rgb.size() / 3, weight));
            }
            for (size_t i = 0; i < rgb.size(); i += 3)
                EXPECT_TRUE(Literal_Octree_ColorNode(literal, rgb[i], rgb[i + 1], rgb[i + 2], weight));
        }
        ColorList fast, slow;
        EXPECT_TRUE(Octree_GetColors(&fast, tree));
        EXPECT_TRUE(Literal_Octree_GetColors(&slow, literal));
        ASSERT_TRUE(SameEntries(fast, slow)) << round;
        ASSERT_TRUE(CountedAsCollected(tree, slow)) << round;
        Color_FreeList(&fast);
        Color_FreeList(&slow);
        Octree_Delete(tree);
        Literal_Octree_Delete(literal);
    }
}

TEST(Octree, WeightsPastFloatPrecisionRoundAsSingleAdditions) {
    ColorTree* tree = Octree_New();
    LiteralOctreeNode* literal = Literal_Octree_New();
    // 9 x 2,000,000 passes 2^24, where adding 9 to a float starts to round.
    std::vector<std::uint8_t> rgb(3 * 2000000, 7);
    // The first 1864136 additions of 9 are exact and reach 16777224. From there floats are 2
    // apart: 16777233 is a tie and rounds to 16777232, so each step adds only 8. The additions of
    // 1 that follow are ties too and leave the sum unchanged. Multiplying count by weight would
    // miss all this and give 38000000.
    for (float weight : {9.0f, 1.0f, 9.0f}) {
        EXPECT_TRUE(Octree_AddPixels(tree, rgb.data(), rgb.size() / 3, weight));
        for (size_t i = 0; i < rgb.size() / 3; ++i) ASSERT_TRUE(Literal_Octree_ColorNode(literal, 7, 7, 7, weight));
    }
    ColorList fast, slow;
    EXPECT_TRUE(Octree_GetColors(&fast, tree));
    EXPECT_TRUE(Literal_Octree_GetColors(&slow, literal));
    EXPECT_TRUE(SameEntries(fast, slow));
    EXPECT_TRUE(CountedAsCollected(tree, slow));
    EXPECT_NE(fast.head->weight, 38000000.0f);  // rounded, as the single additions are
    Color_FreeList(&fast);
    Color_FreeList(&slow);
    Octree_Delete(tree);
    Literal_Octree_Delete(literal);
}

TEST(Octree, ColoursOutsideTheCubeAndTakenLeavesFail) {
    struct Case {
        float r, g, b;
        const char* message;
    } cases[] = {
        {256, 0, 0, "ERROR -- Octree_Branch failed. Leaf: 0"},
        {0, -1, 0, "ERROR -- Octree_Branch failed. Leaf: 0"},
        {10.5f, 0, 0, "Octree_AddColor: node in use!!!!"},
    };
    // A leaf is found by the truncated channels, so 10.5 lands in the leaf held by 10, and the
    // differing value is refused. 256 and -1 have no leaf at all.
    for (const Case& c : cases) {
        ColorTree* tree = Octree_New();
        ASSERT_TRUE(Octree_ColorNode(tree, 10, 0, 0, 1));
        EXPECT_EQ(WhyNot(Octree_ColorNode(tree, c.r, c.g, c.b, 1)), c.message);
        EXPECT_EQ(Octree_Size(tree), 1u);  // the tree keeps what it held
        Octree_Delete(tree);
    }
    // A colour just above -1 truncates to 0 and is inside.
    ColorTree* tree = Octree_New();
    EXPECT_TRUE(Octree_ColorNode(tree, -0.5f, 0, 0, 1));
    EXPECT_EQ(Octree_Size(tree), 1u);
    Octree_Delete(tree);
}

// A leaf holding a colour of its own (not whole, or below 0) sends the pixels
// that follow the careful way, colour by colour, as the pointer octree takes
// them: a pixel falling into that leaf fails, unless the leaf's weight
// is 0, which leaves it free for the pixel's own colour.
TEST(Octree, PixelsAfterColoursOfTheirOwnMatchThePointerOctree) {
    // In the first case the pixels miss the leaf of 10.5, leaving three colours. In the second,
    // (10, 0, 0) takes over the weightless leaf, leaving two. The last two cases hit an occupied
    // leaf, since -0.5 truncates to 0.
    const struct {
        float r, g, b, weight;
        std::vector<std::uint8_t> rgb;
        bool endsTheRun;
    } cases[] = {
        {10.5f, 0, 0, 1, {1, 2, 3, 1, 2, 3, 9, 0, 0}, false},
        {10.5f, 0, 0, 0, {1, 2, 3, 10, 0, 0, 10, 0, 0}, false},
        {10.5f, 0, 0, 1, {1, 2, 3, 10, 0, 0}, true},
        {-0.5f, 0, 0, 1, {0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + " weight " + std::to_string(c.weight));
        ColorTree* tree = Octree_New();
        EXPECT_TRUE(Octree_ColorNode(tree, c.r, c.g, c.b, c.weight));
        if (c.endsTheRun) {
            EXPECT_EQ(WhyNot(Octree_AddPixels(tree, c.rgb.data(), c.rgb.size() / 3, 2)),
                      "Octree_AddColor: node in use!!!!");
            Octree_Delete(tree);
            continue;
        }
        LiteralOctreeNode* literal = Literal_Octree_New();
        EXPECT_TRUE(Literal_Octree_ColorNode(literal, c.r, c.g, c.b, c.weight));
        EXPECT_TRUE(Octree_AddPixels(tree, c.rgb.data(), c.rgb.size() / 3, 2));
        for (size_t i = 0; i < c.rgb.size(); i += 3)
            EXPECT_TRUE(Literal_Octree_ColorNode(literal, c.rgb[i], c.rgb[i + 1], c.rgb[i + 2], 2));
        ColorList fast, slow;
        EXPECT_TRUE(Octree_GetColors(&fast, tree));
        EXPECT_TRUE(Literal_Octree_GetColors(&slow, literal));
        EXPECT_TRUE(SameEntries(fast, slow));
        EXPECT_EQ(fast.count, c.weight == 0 ? 2 : 3);
        // A colour of its own cannot be given as a counted colour.
        CountedColors counted;
        // With weight 0 the pixel's whole colour has replaced 10.5 by now, so the counted form
        // exists again.
        EXPECT_EQ(Octree_GetCounted(&counted, tree), c.weight == 0);
        Color_FreeList(&fast);
        Color_FreeList(&slow);
        Octree_Delete(tree);
        Literal_Octree_Delete(literal);
    }
}
