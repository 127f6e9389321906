/*
 * Exercises the linked colour list and its entry store: adding and merging colours, unlinking and
 * reusing entries, searches, sorts, hue, shades and progress dots. Tests build a list, apply an
 * operation and compare links, counts or contents exactly, floats included. The sorts and the
 * free-index search also run beside their literal forms on random lists, where the order among
 * equal keys has to agree too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "literal.h"
#include "palgen/color.h"
#include "palgen_test_util.h"

namespace {

std::vector<int> Indices(const ColorList& list) {
    std::vector<int> out;
    for (const ColorNode* n = list.head; n; n = n->next) out.push_back(n->index);
    return out;
}

}  // namespace

TEST(ColorList, MergeTupleAddsToAnEqualColourOrAppends) {
    OutputCapture capture;
    ColorList list = MakeList({{10, 20, 30, 3}});
    ASSERT_TRUE(Color_MergeTuple(&list, 10, 20, 30, 4));
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.head->weight, 7.0f);
    // Equality is exact on all channels, so half a step of blue makes a new entry, which gets
    // index 500 and no flags.
    ASSERT_TRUE(Color_MergeTuple(&list, 10, 20, 30.5f, 4));
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.tail->blue, 30.5f);
    EXPECT_EQ(list.tail->index, 500);
    EXPECT_EQ(list.tail->flags, 0u);
    EXPECT_EQ(list.tail->weight, 4.0f);
    Color_FreeList(&list);
}

// Color_Detach belongs to the straightforward median cut.
TEST(ColorList, RemoveAndDetachKeepTheLinksRight) {
    OutputCapture capture;
    ColorList list = MakeList({{1, 0, 0, 1}});
    Color_Remove(&list, list.head, true);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);

    list = MakeList({{1, 0, 0, 1}, {2, 0, 0, 1}, {3, 0, 0, 1}});
    ColorNode* middle = list.head->next;
    // Detaching unlinks an entry without freeing it and returns the one that followed, or null
    // after the last. The caller then holds the entry and has to delete it or link it in again, as
    // the lines below do.
    EXPECT_EQ(Color_Detach(&list, middle), list.tail);
    EXPECT_EQ(middle->prev, nullptr);
    EXPECT_EQ(middle->next, nullptr);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.head->next, list.tail);
    EXPECT_EQ(list.tail->prev, list.head);
    ColorNode* last = list.tail;
    EXPECT_EQ(Color_Detach(&list, last), nullptr);
    delete last;  // an entry of a list without a store comes from the heap
    Color_Prepend(&list, middle);
    EXPECT_EQ(list.head, middle);
    EXPECT_EQ(list.count, 2);
    Color_FreeList(&list);
}

TEST(ColorList, FindNearestTakesTheFirstOfEqualsAndStopsAtAnExactMatch) {
    OutputCapture capture;
    ColorList list = MakeList({{50, 50, 50, 1, 0}, {10, 10, 10, 1, 1}, {10, 10, 10, 1, 2}, {12, 10, 10, 1, 3}});
    EXPECT_EQ(Color_FindNearest(&list, 10, 10, 10)->index, 1);
    EXPECT_EQ(Color_FindNearest(&list, 11, 10, 10)->index, 1);  // ties with entry 3 at distance 1
    // Squared distance 1 to entry 3 against 4 + 1 = 5 to entries 1 and 2.
    EXPECT_EQ(Color_FindNearest(&list, 12, 10, 11)->index, 3);
    ColorList empty;
    EXPECT_EQ(Color_FindNearest(&empty, 1, 2, 3), nullptr);
    Color_FreeList(&list);
}

TEST(ColorList, SearchesByIndexAndFlag) {
    OutputCapture capture;
    ColorList list = MakeList(
        {{0, 0, 0, 1, 5, 0}, {0, 0, 0, 1, 0, 2}, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 2, 3}, {0, 0, 0, 1, 500, 0}});
    // Indices 0, 1 and 2 are taken, so 3 is the first gap; 5 and 500 above it do not matter.
    EXPECT_EQ(Color_FirstFreeIndex(&list), 3);
    EXPECT_EQ(Color_FindIndex(&list, 2), list.tail->prev);
    EXPECT_EQ(Color_FindIndex(&list, 7), nullptr);
    // The entry with flags 2 is passed over and the one with flags 1 found; the entry with both
    // bits comes later in the list, so neither search gets to it.
    EXPECT_EQ(Color_FindFlagged(&list, COLOR_PERM), list.head->next->next);
    EXPECT_EQ(Color_FindFlagged(&list, COLOR_FIXED), list.head->next);
    ColorList empty;
    EXPECT_EQ(Color_FirstFreeIndex(&empty), 0);
    Color_FreeList(&list);
}

TEST(ColorList, SortsPutEqualKeysInReverseListOrder) {
    OutputCapture capture;
    ColorList list = MakeList({{0, 0, 0, 5, 1}, {0, 0, 0, 5, 2}, {0, 0, 0, 1, 3}});  // A, B, C
    Color_SortByWeight(&list);
    // Ascending weight puts C first, and A and B, equal at 5, come out as B, A.
    EXPECT_EQ(Indices(list), (std::vector<int>{3, 2, 1}));
    Color_FreeList(&list);
    list = MakeList({{0, 0, 0, 1, 7}, {0, 0, 0, 1, 2}, {0, 0, 0, 1, 9}});
    Color_SortByIndex(&list);
    EXPECT_EQ(Indices(list), (std::vector<int>{2, 7, 9}));
    Color_FreeList(&list);
}

TEST(ColorList, FastSortsAndFreeIndexEqualTheSelectionForms) {
    OutputCapture capture;
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<Entry> entries;
        int n = std::uniform_int_distribution<int>(0, 60)(random);
        for (int i = 0; i < n; ++i) {
            int key = std::uniform_int_distribution<int>(0, 6)(random);
            // Up to 60 entries share 7 weights, so ties are frequent, and red numbers the entries
            // so that a different order among equals shows. When round % 3 is 0 the indices are
            // only 0 and 1.
            entries.push_back({float(i), 0, 0, float(key), key * (round % 3) + (i % 2), 0});
        }
        ColorList fast = MakeList(entries), literal = MakeList(entries);
        EXPECT_EQ(Color_FirstFreeIndex(&fast), Literal_FirstFreeIndex(&literal));
        Color_SortByWeight(&fast);
        Literal_SortByWeight(&literal);
        ASSERT_TRUE(SameEntries(fast, literal));
        Color_SortByIndex(&fast);
        Literal_SortByIndex(&literal);
        ASSERT_TRUE(SameEntries(fast, literal));
        Color_FreeList(&fast);
        Color_FreeList(&literal);
    }
}

TEST(ColorList, HueOfTheCornersOfTheCube) {
    struct Case {
        float r, g, b, hue;
    } cases[] = {{0, 0, 0, 0},     {77, 77, 77, 0},    {255, 255, 255, 0}, {255, 0, 0, 0},    {255, 255, 0, 60},
                 {0, 255, 0, 120}, {0, 255, 255, 180}, {0, 0, 255, 240},   {255, 0, 255, 300}};
    for (const Case& c : cases) {
        float hue, saturation, value;
        RGBToHSV(c.r, c.g, c.b, &hue, &saturation, &value);
        EXPECT_EQ(hue, c.hue) << c.r << "," << c.g << "," << c.b;
    }
    float hue, saturation, value;
    RGBToHSV(255, 0, 1, &hue, &saturation, &value);
    // r = 1, b = float(1/255): hue = -b * 60 + 360, in float arithmetic.
    float b = float(1.0 / 255);
    // About 359.76: a red with a trace of blue wraps to just below 360 instead of going negative.
    EXPECT_EQ(hue, -b * 60.0f + 360.0f);
    EXPECT_LT(hue, 360.0f);
    EXPECT_GT(hue, 359.0f);
    RGBToHSV(200, 100, 50, &hue, &saturation, &value);
    EXPECT_EQ(value, float(200.0 / 255));
    // This is (max - min) / max, about 0.75 here, with each channel divided by 255 and narrowed to
    // float before the subtraction.
    EXPECT_EQ(saturation, (float(200.0 / 255) - float(50.0 / 255)) / float(200.0 / 255));
}

TEST(ColorList, ExpandShadesGivesPinnedEntriesFirstThenThirtyTwoShades) {
    OutputCapture capture;
    ColorList list = MakeList({{255, 0, 255, 1, 255, 3}, {200, 100, 50, 7.0f}, {0, 0, 0, 1, 2, 3}, {9, 9, 9, 2.0f}});
    ASSERT_TRUE(Color_ExpandShades(&list));
    std::vector<Entry> out = Contents(list);
    // The 2 flagged entries stay single and the 2 others give 32 shades each.
    ASSERT_EQ(out.size(), 2u + 64u);
    EXPECT_EQ(out[0].index, 2);  // the flagged entries, last first
    EXPECT_EQ(out[1].index, 255);
    for (int i = 0; i < 32; ++i) {
        // Shade i is i / 31 of the colour, from black at 0 to the full colour at 31; the product
        // is taken in double and narrowed once.
        double f = i * (1.0 / 31);
        const Entry& e = out[size_t(2 + i)];
        EXPECT_EQ(e.red, float(f * 200));
        EXPECT_EQ(e.green, float(f * 100));
        EXPECT_EQ(e.blue, float(f * 50));
        EXPECT_EQ(e.weight, 7.0f);
        EXPECT_EQ(e.index, 500);
        EXPECT_EQ(out[size_t(34 + i)].red, float(f * 9));
    }
    EXPECT_EQ(out[2].red, 0.0f);
    EXPECT_EQ(out[33].red, 200.0f);
    Color_FreeList(&list);
}

TEST(ColorList, ProgressDotsEveryTenThousandInsertions) {
    OutputCapture capture;
    // Insertions into every list of the store count; a list of another store
    // (or none) does not.
    ColorList list(capture.store()), other(capture.store()), apart;
    Color_ProgressOn(capture.store());
    // The two lists of the store take 12500 entries each, 25000 together, which passes 10000 and
    // 20000: two dots. Counting apart as well would make 50000 and five dots.
    for (int i = 0; i < 25000; ++i) {
        ASSERT_TRUE(Color_AddTuple2(i % 2 ? &list : &other, 500, 0, 0, 0, 0, 1));
        ASSERT_TRUE(Color_AddTuple2(&apart, 500, 0, 0, 0, 0, 1));
    }
    EXPECT_EQ(capture.Text(), "..");
    Color_ProgressOff(capture.store());
    // Turning progress off ends the line of dots.
    EXPECT_EQ(capture.Text(), "..\n");
    ASSERT_TRUE(Color_AddTuple2(&list, 500, 0, 0, 0, 0, 1));  // off: nothing
    EXPECT_EQ(capture.Text(), "..\n");
    Color_FreeList(&list);
    Color_FreeList(&other);
    Color_FreeList(&apart);
}

TEST(ColorList, EntriesOfAStoreAreReusedAndStartFresh) {
    ColorStore store;
    ColorList list(&store);
    ASSERT_TRUE(Color_AddTuple2(&list, 7, 1, 2, 3, COLOR_PERM, 4));
    ColorNode* first = list.head;
    // Changes the entry so that the check after its reuse shows that the store resets it.
    first->dist = 5;
    Color_Remove(&list, first, true);
    ASSERT_TRUE(Color_AddTuple2(&list, 500, 9, 9, 9, 0, 1));
    EXPECT_EQ(list.head, first);  // the freed entry again
    EXPECT_EQ(list.head->dist, 0.0f);
    EXPECT_EQ(list.head->closest, nullptr);
    ColorNode original = *list.head;
    sys::Result<ColorNode*> copy = Color_DupNode(&store, list.head);
    ASSERT_TRUE(copy);
    EXPECT_EQ((*copy)->red, original.red);
    EXPECT_EQ((*copy)->prev, nullptr);
    // The copy comes unlinked; once appended it is freed with the list.
    Color_Append(&list, *copy);
    EXPECT_EQ(list.count, 2);
    Color_FreeList(&list);
}

TEST(ColorList, CountedStepsPrintTheDotsOfSingleInsertions) {
    std::mt19937 random(3);
    for (int round = 0; round < 50; ++round) {
        std::vector<int> steps;
        for (int i = 0; i < 20; ++i) steps.push_back(std::uniform_int_distribution<int>(0, 4000)(random));
        std::string one, counted;
        {
            OutputCapture capture;
            ColorList list(capture.store());
            Color_ProgressOn(capture.store());
            for (int s : steps) {
                for (int i = 0; i < s; ++i) Color_Append(&list, capture.store()->Take());
                // The bar marks the end of each step, so the comparison shows not only how many
                // dots came but during which step.
                capture.run().Print("|");
            }
            one = capture.Text();
            Color_FreeList(&list);
        }
        {
            // A new capture brings a new store, so the count starts from zero again.
            OutputCapture capture;
            Color_ProgressOn(capture.store());
            for (int s : steps) {
                // A step is at most 4000, so a dot falls due only if the count carries over from
                // one step to the next.
                Color_ProgressStep(capture.store(), s);
                capture.run().Print("|");
            }
            counted = capture.Text();
        }
        ASSERT_EQ(one, counted);
    }
}
