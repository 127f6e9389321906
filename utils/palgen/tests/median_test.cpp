#include <gtest/gtest.h>

#include "literal.h"
#include "palgen/median.h"
#include "palgen/state.h"
#include "palgen_test_util.h"

namespace {

// Runs a pass with progress on, as the driver does, and returns the output.
// The bisected literal cut (as quick as the fast one for long lists) when asked.
std::string Pass(ColorList* list, int depth, bool literal, std::vector<std::string> args = {"palgen"},
                 bool bisected = false) {
    OutputCapture capture;
    g_palgen.args = std::move(args);
    Color_ProgressOn();
    if (literal && bisected) Literal_Median_PassBisected(list, depth);
    else if (literal) Literal_Median_Pass(list, depth);
    else Median_Pass(list, depth);
    Color_ProgressOff();
    return capture.Text();
}

}  // namespace

TEST(Median, TwoEntryCasesFromTheCutRule) {
    struct Case {
        std::vector<Entry> in;
        std::vector<Entry> out;
        const char* text;
    } cases[] = {
        // The cut falls just above 100: box1 takes both, box2 stays empty.
        {{{0, 0, 0, 1}, {100, 0, 0, 3}}, {{75, 0, 0, 1}}, "split: 2, 0\n\n"},
        {{{0, 0, 0, 3}, {100, 0, 0, 1}}, {{0, 0, 0, 1}, {100, 0, 0, 1}}, "split: 1, 1\n\n"},
    };
    for (const Case& c : cases) {
        ColorList list = MakeList(c.in);
        EXPECT_EQ(Pass(&list, 1, false), c.text);
        ColorList expected = MakeList(c.out);
        EXPECT_TRUE(SameEntries(list, expected));
        Color_FreeList(&list);
        Color_FreeList(&expected);
    }
}

TEST(Median, SingleColourComesBackWithWeightOne) {
    for (int depth : {0, 1, 5, 14}) {
        ColorList list = MakeList({{12.5f, 3, 200, 40}});
        Pass(&list, depth, false);
        ColorList expected = MakeList({{12.5f, 3, 200, 1}});
        EXPECT_TRUE(SameEntries(list, expected)) << depth;
        Color_FreeList(&list);
        Color_FreeList(&expected);
    }
}

TEST(Median, DepthZeroAveragesEverythingAndKeepsThePinned) {
    ColorList list = MakeList({{255, 0, 255, 1, 255, 3}, {0, 0, 0, 2}, {30, 60, 90, 1}});
    Pass(&list, 0, false);
    // (255*1 + 0 + 30) / 4, (0 + 0 + 60) / 4, (255 + 0 + 90) / 4, summed as floats.
    ColorList expected = MakeList({{285.0f / 4, 60.0f / 4, 345.0f / 4, 1}, {255, 0, 255, 1, 255, 3}});
    EXPECT_TRUE(SameEntries(list, expected));
    Color_FreeList(&list);
    Color_FreeList(&expected);
}

TEST(Median, ExtentTiesCutRedThenGreen) {
    // Red and blue both span 10: red is cut, so the two blue-distinct pairs
    // are separated by red.
    ColorList list = MakeList({{0, 0, 0, 1}, {0, 0, 10, 1}, {10, 0, 0, 1}, {10, 0, 10, 1}});
    Pass(&list, 1, false);
    ColorList expected = MakeList({{0, 0, 5, 1}, {10, 0, 5, 1}});
    EXPECT_TRUE(SameEntries(list, expected));
    Color_FreeList(&list);
    Color_FreeList(&expected);

    list = MakeList({{0, 0, 0, 1}, {0, 10, 0, 1}, {0, 0, 10, 1}, {0, 10, 10, 1}});
    Pass(&list, 1, false);
    expected = MakeList({{0, 0, 5, 1}, {0, 10, 5, 1}});
    EXPECT_TRUE(SameEntries(list, expected));
    Color_FreeList(&list);
    Color_FreeList(&expected);
}

TEST(Median, VerboseReportsEveryFinalBoxWithWeight) {
    ColorList list = MakeList({{0, 0, 0, 3}, {100, 0, 0, 1}, {100, 50, 0, 1}});
    std::string text = Pass(&list, 2, false, {"palgen", "-v", "gfx"});
    EXPECT_EQ(text, "Median: Added 1 colors.\nMedian: Added 2 colors.\nMedian: Added 3 colors.\n\n");
    Color_FreeList(&list);
}

TEST(Median, CutSearchEqualsTheStepwiseScan) {
    std::mt19937 random(11);
    OutputCapture capture;
    for (int round = 0; round < 400; ++round) {
        bool whole = round % 2;
        int n = std::uniform_int_distribution<int>(1, 40)(random);
        std::vector<Entry> entries = GeneratedEntries(random, n, whole, 0);
        if (round % 5 == 0) {
            // Heavy weights, so that the float sums round.
            for (Entry& e : entries) e.weight = float(std::uniform_int_distribution<int>(1, 1 << 26)(random));
        }
        ColorList list = MakeList(entries);
        Box box = kWholeCube;
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        std::vector<float> values[3], weights;
        float total = 0;
        for (const Entry& e : entries) {
            float v[3] = {e.red, e.green, e.blue};
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], v[c]);
                hi[c] = std::max(hi[c], v[c]);
                values[c].push_back(v[c]);
            }
            weights.push_back(e.weight);
            total += e.weight;
        }
        for (int c = 0; c < 3; ++c) {
            box.min[c] = lo[c];
            box.max[c] = hi[c] + 1;
        }
        for (int c = 0; c < 3; ++c) {
            for (double half : {total * 0.5, total * 0.25, double(total), 0.0}) {
                float fast = Median_FindCut(values[c].data(), weights.data(), weights.size(), box.min[c], box.max[c],
                                            half);
                ASSERT_EQ(fast, Literal_FindCut(&list, box, c, half)) << round << " channel " << c << " half " << half;
                // The benchmark's straightforward palgen finds the same cut by bisection.
                ASSERT_EQ(fast, Literal_FindCutBisected(&list, box, c, half)) << round << " channel " << c;
            }
        }
        Color_FreeList(&list);
    }
}

TEST(Median, CutCountedByValueEqualsTheStepwiseScan) {
    // Whole channels in narrow ranges, so that many entries share a value and
    // the running weight often reaches half exactly at a value.
    std::mt19937 random(17);
    for (int round = 0; round < 600; ++round) {
        int n = std::uniform_int_distribution<int>(1, 60)(random);
        int low = std::uniform_int_distribution<int>(0, 255)(random);
        int span = std::uniform_int_distribution<int>(1, std::min(256 - low, round % 3 == 0 ? 256 : 6))(random);
        std::uniform_int_distribution<int> value(low, low + span - 1), weight(0, round % 2 ? 1 : 9);
        std::vector<Entry> entries;
        for (int i = 0; i < n; ++i)
            entries.push_back({float(value(random)), float(value(random)), float(value(random)), float(weight(random))});
        ColorList list = MakeList(entries);
        Box box = kWholeCube;
        for (int c = 0; c < 3; ++c) {
            box.min[c] = 255;
            box.max[c] = 0;
        }
        float total = 0;
        for (const Entry& e : entries) {
            float v[3] = {e.red, e.green, e.blue};
            for (int c = 0; c < 3; ++c) {
                box.min[c] = std::min(box.min[c], v[c]);
                box.max[c] = std::max(box.max[c], v[c] + 1);
            }
            total += e.weight;
        }
        for (int c = 0; c < 3; ++c) {
            double weightAt[kChannelValues] = {};
            for (const Entry& e : entries) weightAt[int(c == 0 ? e.red : c == 1 ? e.green : e.blue)] += e.weight;
            for (double half : {total * 0.5, total * 0.25, double(total), total + 1.0, 0.0}) {
                float counted = Median_FindCutByValue(weightAt, box.min[c], box.max[c], half);
                ASSERT_EQ(counted, Literal_FindCut(&list, box, c, half)) << round << " channel " << c << " half " << half;
                ASSERT_EQ(counted, Literal_FindCutBisected(&list, box, c, half)) << round << " channel " << c;
            }
        }
        Color_FreeList(&list);
    }
}

TEST(Median, PassOverLoadedColoursEqualsTheLiteralPass) {
    // Lists as loading makes them: whole channels and weights, some pinned,
    // at the driver's depths, large enough for every level to cut.
    std::mt19937 random(23);
    for (int round = 0; round < 10; ++round) {
        int n = std::uniform_int_distribution<int>(300, 2000)(random);
        std::vector<Entry> entries = GeneratedEntries(random, n, true, round % 3);
        if (round % 4 == 1) {
            // A narrow range of values: the cuts fall among ties.
            for (Entry& e : entries) {
                e.red = float(int(e.red) % 5 + 100);
                e.green = float(int(e.green) % 3);
            }
        }
        int depth = std::uniform_int_distribution<int>(8, 14)(random);
        ColorList fast = MakeList(entries), literal = MakeList(entries);
        std::string fastText = Pass(&fast, depth, false);
        std::string literalText = Pass(&literal, depth, true);
        ASSERT_TRUE(SameEntries(fast, literal)) << "round " << round << " depth " << depth;
        ASSERT_EQ(fastText, literalText) << "round " << round;
        Color_FreeList(&fast);
        Color_FreeList(&literal);
    }
}

TEST(Median, PassOnTwoThreadsEqualsTheLiteralPass) {
    // Lists long enough for the halves of the first cut to be cut on two
    // threads; the messages, dots included, and the entries come in order.
    std::mt19937 random(29);
    for (bool whole : {true, false}) {
        std::vector<Entry> entries = GeneratedEntries(random, 90000, whole, 3);
        ColorList fast = MakeList(entries), literal = MakeList(entries);
        std::vector<std::string> args = {"palgen", "-v"};
        std::string fastText = Pass(&fast, 6, false, args);
        std::string literalText = Pass(&literal, 6, true, args, true);
        ASSERT_TRUE(SameEntries(fast, literal)) << whole;
        ASSERT_EQ(fastText, literalText) << whole;
        Color_FreeList(&fast);
        Color_FreeList(&literal);
    }
}

TEST(Median, FastPassEqualsTheLiteralPassOnGeneratedLists) {
    std::mt19937 random(5);
    for (int round = 0; round < 150; ++round) {
        bool whole = round % 3 == 0;
        int n = std::uniform_int_distribution<int>(0, 300)(random);
        int pinned = round % 4 == 0 ? 0 : std::uniform_int_distribution<int>(0, 5)(random);
        std::vector<Entry> entries = GeneratedEntries(random, n, whole, pinned);
        if (round % 7 == 0) {
            for (Entry& e : entries)
                if (!(e.flags & COLOR_PERM)) e.weight = float(std::uniform_int_distribution<int>(1, 1 << 25)(random));
        }
        int depth = std::uniform_int_distribution<int>(0, 9)(random);
        std::vector<std::string> args = {"palgen"};
        if (round % 2) args.push_back("-v");
        ColorList fast = MakeList(entries), literal = MakeList(entries);
        std::string fastText = Pass(&fast, depth, false, args);
        std::string literalText = Pass(&literal, depth, true, args);
        ASSERT_TRUE(SameEntries(fast, literal)) << "round " << round << " depth " << depth;
        ASSERT_EQ(fastText, literalText) << "round " << round;
        // A second pass starts from the means of the first, all of weight 1.
        fastText = Pass(&fast, depth > 0 ? depth - 1 : 0, false, args);
        literalText = Pass(&literal, depth > 0 ? depth - 1 : 0, true, args);
        ASSERT_TRUE(SameEntries(fast, literal)) << "second pass, round " << round;
        ASSERT_EQ(fastText, literalText);
        Color_FreeList(&fast);
        Color_FreeList(&literal);
    }
}

TEST(Median, ProgressDotsCountMovesAdditionsAndCopies) {
    std::mt19937 random(9);
    std::vector<Entry> entries = GeneratedEntries(random, 12000, true, 3);
    ColorList fast = MakeList(entries), literal = MakeList(entries);
    std::string fastText = Pass(&fast, 3, false);
    std::string literalText = Pass(&literal, 3, true);
    EXPECT_TRUE(SameEntries(fast, literal));
    EXPECT_EQ(fastText, literalText);
    // 3 levels of moves of about 12000 entries: three or four dots.
    EXPECT_NE(fastText.find("..."), std::string::npos);
    Color_FreeList(&fast);
    Color_FreeList(&literal);
}

TEST(Median, DepthLeavesAtMostTwoToTheDepthPlusPinned) {
    std::mt19937 random(13);
    std::vector<Entry> entries = GeneratedEntries(random, 2000, false, 4);
    for (int depth = 0; depth <= 8; ++depth) {
        ColorList list = MakeList(entries);
        Pass(&list, depth, false);
        int pinned = 0;
        for (const ColorNode* n = list.head; n; n = n->next) pinned += (n->flags & COLOR_PERM) != 0;
        EXPECT_EQ(pinned, 4);
        EXPECT_LE(list.count, (1 << depth) + 4);
        Color_FreeList(&list);
    }
}
