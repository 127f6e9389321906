#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "literal.h"
#include "palgen/median.h"
#include "palgen/median_counted.h"
#include "palgen_test_util.h"

namespace {

// Runs a pass with progress on, as the driver does, and returns the output.
// The bisected literal cut (as quick as the fast one for long lists) when asked.
// The list goes through the pass as a list of the run's store, so that its
// insertions print their dots.
std::string Pass(ColorList* list, int depth, bool literal, const std::vector<std::string>& args = {},
                 bool bisected = false) {
    OutputCapture capture(args);
    ColorList inRun = MakeList(Contents(*list), capture.store());
    Color_ProgressOn(capture.store());
    sys::Outcome passed = literal && bisected ? Literal_Median_PassBisected(capture.run(), &inRun, depth)
                          : literal           ? Literal_Median_Pass(capture.run(), &inRun, depth)
                                              : Median_Pass(capture.run(), &inRun, depth);
    EXPECT_TRUE(passed) << passed.Why();
    Color_ProgressOff(capture.store());
    Color_FreeList(list);
    *list = MakeList(Contents(inRun));
    Color_FreeList(&inRun);
    return capture.Text();
}

// A texture set as counting leaves it: the pinned entries a run starts with
// (the magenta key, forced blacks, palette colours; weight 1) and colours
// with whole channels, in ranges narrow enough for many ties when asked,
// repeated now and then, with weights of 1 to 9 or heavy enough for a box
// to pass 2^24.
struct CountedSet {
    std::vector<Entry> pinned;
    CountedColors colors;
};

CountedSet GeneratedCountedSet(std::mt19937& random, int count, bool narrow, bool heavy, int pinned) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    CountedSet set;
    for (int i = 0; i < pinned; ++i) {
        if (i == 0) set.pinned.push_back({255, 0, 255, 1, 255, COLOR_PERM | COLOR_FIXED});
        else if (i % 2) set.pinned.push_back({0, 0, 0, 1, 1 + i, COLOR_PERM | COLOR_FIXED});
        else set.pinned.push_back({float(pick(0, 255)), float(pick(0, 255)), float(pick(0, 255)), 1, i, COLOR_PERM});
    }
    int low[3], span[3];
    for (int c = 0; c < 3; ++c) {
        span[c] = narrow ? pick(1, 6) : 256;
        low[c] = pick(0, 256 - span[c]);
    }
    while (int(set.colors.size()) < count) {
        CountedColor c;
        if (!set.colors.empty() && pick(0, 9) == 0) {
            c = set.colors[std::size_t(pick(0, int(set.colors.size()) - 1))];
        } else {
            c.red = std::uint8_t(low[0] + pick(0, span[0] - 1));
            c.green = std::uint8_t(low[1] + pick(0, span[1] - 1));
            c.blue = std::uint8_t(low[2] + pick(0, span[2] - 1));
        }
        c.weight = std::uint32_t(heavy && pick(0, 3) == 0 ? pick(1, 1 << 23) : pick(1, 9));
        set.colors.push_back(c);
    }
    return set;
}

struct PassResult {
    std::string text;
    std::vector<Entry> entries;
};

// The counted pass, or the literal pass over the list the set stands for,
// with progress on as the driver runs them.
PassResult CountedPass(const CountedSet& set, int depth, const std::vector<std::string>& args, bool literal) {
    OutputCapture capture(args);
    ColorList list = MakeList(set.pinned, capture.store());
    if (literal) {
        EXPECT_TRUE(Color_AppendCounted(&list, set.colors));
    }
    Color_ProgressOn(capture.store());
    sys::Outcome passed = !literal                  ? Median_PassCounted(capture.run(), &list, set.colors, depth)
                          : set.colors.size() > 400 ? Literal_Median_PassBisected(capture.run(), &list, depth)
                                                    : Literal_Median_Pass(capture.run(), &list, depth);
    EXPECT_TRUE(passed) << passed.Why();
    Color_ProgressOff(capture.store());
    PassResult result{capture.Text(), Contents(list)};
    Color_FreeList(&list);
    return result;
}

::testing::AssertionResult SamePass(const PassResult& fast, const PassResult& literal) {
    if (fast.text != literal.text)
        return ::testing::AssertionFailure() << "text\n" << fast.text << "\nvs\n" << literal.text;
    ColorList a = MakeList(fast.entries), b = MakeList(literal.entries);
    ::testing::AssertionResult same = SameEntries(a, b);
    Color_FreeList(&a);
    Color_FreeList(&b);
    return same;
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
    std::string text = Pass(&list, 2, false, {"-v", "gfx"});
    EXPECT_EQ(text, "Median: Added 1 colors.\nMedian: Added 2 colors.\nMedian: Added 3 colors.\n\n");
    Color_FreeList(&list);
}

TEST(Median, CutSearchEqualsTheStepwiseScan) {
    std::mt19937 random(11);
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
                float fast =
                    Median_FindCut(values[c].data(), weights.data(), weights.size(), box.min[c], box.max[c], half);
                ASSERT_EQ(fast, Literal_FindCut(&list, box, c, half)) << round << " channel " << c << " half " << half;
                // The benchmark's straightforward palgen finds the same cut by bisection.
                ASSERT_EQ(fast, Literal_FindCutBisected(&list, box, c, half)) << round << " channel " << c;
            }
        }
        Color_FreeList(&list);
    }
}

TEST(Median, CutPointsAreTheSteppedSequence) {
    // Starts anywhere, near the powers of two where a step changes, at 0 and
    // below, and ends anywhere up to past 256.
    std::mt19937 random(19);
    std::vector<float> starts = {0.0f, -0.0f, 1e-30f, 0.05f, -3.5f, 255.95f, 256.0f, 300.0f};
    for (float power = 0.125f; power <= 256; power *= 2) {
        for (float s = power, i = 0; i < 3; ++i, s = std::nextafter(s, 0.0f)) starts.push_back(s);
        starts.push_back(std::nextafter(power, 1000.0f));
        starts.push_back(power - 0.1f);
    }
    for (int i = 0; i < 300; ++i) starts.push_back(std::uniform_real_distribution<float>(0, 256)(random));
    std::vector<float> points;
    for (float start : starts) {
        float anywhere = std::uniform_real_distribution<float>(start, std::max(start, 257.0f))(random);
        for (float end : {start + 0.05f, start + 1.0f, anywhere, 257.0f, std::floor(start) + 2.0f, start}) {
            std::vector<float> stepped;
            for (float t = start; t < end; t = float(double(t) + 0.1)) stepped.push_back(t);
            Median_CutPoints(start, end, points);
            ASSERT_TRUE(
                points.size() == stepped.size() &&
                (points.empty() || std::memcmp(points.data(), stepped.data(), points.size() * sizeof(float)) == 0))
                << "from " << start << " to " << end;
        }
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
            entries.push_back(
                {float(value(random)), float(value(random)), float(value(random)), float(weight(random))});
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
                ASSERT_EQ(counted, Literal_FindCut(&list, box, c, half))
                    << round << " channel " << c << " half " << half;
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
        std::vector<std::string> args = {"-v"};
        std::string fastText = Pass(&fast, 6, false, args);
        std::string literalText = Pass(&literal, 6, true, args, true);
        ASSERT_TRUE(SameEntries(fast, literal)) << whole;
        ASSERT_EQ(fastText, literalText) << whole;
        Color_FreeList(&fast);
        Color_FreeList(&literal);
    }
}

TEST(Median, CountedPassEqualsTheLiteralPassOverTheListItStandsFor) {
    std::mt19937 random(41);
    for (int round = 0; round < 60; ++round) {
        int count = std::uniform_int_distribution<int>(1, round % 4 == 0 ? 300 : 3000)(random);
        bool narrow = round % 3 == 1, heavy = round % 5 == 2;
        CountedSet set = GeneratedCountedSet(random, count, narrow, heavy, round % 4);
        int depth = round < 6 ? 1 + round % 2 : std::uniform_int_distribution<int>(1, 14)(random);
        std::vector<std::string> args = {};
        if (round % 2) args.push_back("-v");
        ASSERT_TRUE(SamePass(CountedPass(set, depth, args, false), CountedPass(set, depth, args, true)))
            << "round " << round << " depth " << depth;
    }
}

TEST(Median, CountedPassOnTwoThreadsEqualsTheLiteralPass) {
    // Sets large enough for the halves of the first cut to be cut on two
    // threads, one of them with boxes heavier than 2^24.
    std::mt19937 random(43);
    for (bool heavy : {false, true}) {
        CountedSet set = GeneratedCountedSet(random, 90000, false, heavy, 3);
        std::vector<std::string> args = {"-v"};
        ASSERT_TRUE(SamePass(CountedPass(set, 7, args, false), CountedPass(set, 7, args, true))) << heavy;
    }
}

TEST(Median, CountedPassSumsHeavyBoxesInListOrder) {
    // Past 2^24 a float sum depends on its order: 2^24 + 1 + 1 stays 2^24,
    // 1 + 1 + 2^24 does not. Here that decides whether red is cut after 10
    // or after 20, in the first box (depth 1) and, after a cut on green, in
    // a sub-list, which holds its entries in the reverse of the list's order
    // (depth 2).
    const CountedColors gadget = {{10, 0, 0, 1u << 24}, {10, 0, 0, 1}, {10, 0, 0, 1}, {20, 0, 0, (1u << 24) + 4}};
    CountedColors reversed(gadget.rbegin(), gadget.rend());
    for (const CountedColors& colors : {gadget, reversed}) {
        for (int depth : {1, 2}) {
            CountedSet set{{}, colors};
            if (depth == 2) set.colors.push_back({15, 200, 0, 1u << 25});
            std::vector<std::string> args = {"-v"};
            ASSERT_TRUE(SamePass(CountedPass(set, depth, args, false), CountedPass(set, depth, args, true)))
                << "depth " << depth;
        }
    }
}

TEST(Median, CountedPassStartsOnlyFromWholePinnedEntries) {
    const struct {
        Entry entry;
        int depth;
        bool can;
    } cases[] = {
        {{255, 0, 255, 1, 255, COLOR_PERM | COLOR_FIXED}, 1, true},
        {{255, 0, 255, 1, 255, COLOR_PERM | COLOR_FIXED}, 0, false},
        {{1, 2, 3, 1, 500, 0}, 14, false},
        {{1.5f, 2, 3, 1, 0, COLOR_PERM}, 14, false},
        {{1, 256, 3, 1, 0, COLOR_PERM}, 14, false},
        {{1, 2, 3, 0.5f, 0, COLOR_PERM}, 14, false},
        {{1, 2, 3, -1, 0, COLOR_PERM}, 14, false},
        {{1, 2, 3, 0, 0, COLOR_PERM}, 14, true},
    };
    for (const auto& c : cases) {
        ColorList list = MakeList({c.entry});
        EXPECT_EQ(Median_CanPassCounted(&list, c.depth), c.can) << c.entry.red << " " << c.entry.weight;
        Color_FreeList(&list);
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
        std::vector<std::string> args = {};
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
