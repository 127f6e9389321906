#include <gtest/gtest.h>

#include "literal.h"
#include "palgen/brute.h"
#include "palgen/state.h"
#include "palgen_test_util.h"

namespace {

std::string Reduce(ColorList* list, int target, bool literal, std::vector<std::string> args = {"palgen"}) {
    OutputCapture capture;
    g_palgen.args = std::move(args);
    if (literal) Literal_Brute_Reduce(list, target);
    else Brute_Reduce(list, target);
    return capture.Text();
}

int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(Brute, ListAtTheTargetIsLeftAlone) {
    ColorList list = MakeList({{0, 0, 0, 1}, {1, 0, 0, 1}});
    ColorList before = CopyList(list);
    EXPECT_EQ(Reduce(&list, 2, false), "");
    EXPECT_TRUE(SameEntries(list, before));
    Color_FreeList(&list);
    Color_FreeList(&before);
}

TEST(Brute, NearestPairMergesIntoTheEarlierEntry) {
    ColorList list = MakeList({{0, 0, 0, 1}, {10, 0, 0, 1}, {100, 0, 0, 2}});
    Reduce(&list, 2, false);
    ColorList expected = MakeList({{5, 0, 0, 2}, {100, 0, 0, 2}});
    EXPECT_TRUE(SameEntries(list, expected));
    Color_FreeList(&list);
    Color_FreeList(&expected);
}

TEST(Brute, PinnedEntriesAreNeverMergedAndEqualColoursGoFirst) {
    // The pinned red equals the unpinned red but is never merged with it; the
    // two equal greens (distance 0) merge before the reds 1 apart.
    ColorList list = MakeList({{200, 0, 0, 1, 2, COLOR_PERM}, {200, 0, 0, 1}, {201, 0, 0, 3},
                               {0, 90, 0, 1}, {0, 90, 0, 5}});
    Reduce(&list, 4, false);
    ColorList expected = MakeList({{200, 0, 0, 1, 2, COLOR_PERM}, {200, 0, 0, 1}, {201, 0, 0, 3}, {0, 90, 0, 6}});
    EXPECT_TRUE(SameEntries(list, expected));
    Reduce(&list, 3, false);
    Color_FreeList(&expected);
    expected = MakeList({{200, 0, 0, 1, 2, COLOR_PERM}, {float((201.0 * 3 + 200.0) / 4), 0, 0, 4}, {0, 90, 0, 6}});
    EXPECT_TRUE(SameEntries(list, expected));
    Color_FreeList(&list);
    Color_FreeList(&expected);
}

TEST(Brute, ProgressLinesFrom1200To256) {
    std::mt19937 random(21);
    std::vector<Entry> entries = GeneratedEntries(random, 1200, false, 1);
    ColorList list = MakeList(entries);
    std::string text = Reduce(&list, 256, false);
    EXPECT_EQ(text,
              "Reduced to 1100 colors.\nReduced to 1000 colors.\nReduced to 900 colors.\nReduced to 800 colors.\n"
              "Reduced to 700 colors.\nReduced to 600 colors.\nReduced to 500 colors.\nReduced to 400 colors.\n"
              "Reduced to 300 colors.\n");
    Color_FreeList(&list);
    list = MakeList(entries);
    text = Reduce(&list, 256, false, {"palgen", "-v", "gfx"});
    EXPECT_EQ(Count(text, "Brute: Color count: "), 944);
    EXPECT_NE(text.find("Brute: Color count: 1199\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 24), "Brute: Color count: 256\n");
    Color_FreeList(&list);
}

TEST(Brute, TooFewUnpinnedEntriesFail) {
    std::string out = ExitOutput([] {
        ColorList list = MakeList({{1, 0, 0, 1, 0, COLOR_PERM}, {2, 0, 0, 1, 1, COLOR_PERM}, {3, 0, 0, 1}});
        Brute_Reduce(&list, 2);
    });
    EXPECT_EQ(out, "\n************ ERROR ************\nBrute_FindClosest failed.\n");
}

TEST(Brute, FastMergesEqualTheLiteralMergesOnGeneratedLists) {
    std::mt19937 random(17);
    for (int round = 0; round < 120; ++round) {
        int n = std::uniform_int_distribution<int>(2, 160)(random);
        int pinned = std::uniform_int_distribution<int>(0, 3)(random);
        std::vector<Entry> entries = GeneratedEntries(random, n, round % 4 == 0, pinned);
        int target = std::uniform_int_distribution<int>(std::min(n, pinned + 1), n)(random);
        std::vector<std::string> args = {"palgen"};
        if (round % 3 == 0) args.push_back("-v");
        ColorList fast = MakeList(entries), literal = MakeList(entries);
        std::string fastText = Reduce(&fast, target, false, args);
        std::string literalText = Reduce(&literal, target, true, args);
        ASSERT_TRUE(SameEntries(fast, literal)) << "round " << round;
        ASSERT_EQ(fastText, literalText);
        Color_FreeList(&fast);
        Color_FreeList(&literal);
    }
}

TEST(Brute, FastMergesEqualTheLiteralMergesWhereFloatRoundingDecides) {
    // Candidates on spheres around shared centres, one float step apart, so
    // that many squared distances round to the same float.
    std::mt19937 random(23);
    for (int round = 0; round < 60; ++round) {
        std::vector<Entry> entries;
        std::uniform_real_distribution<float> unit(0, 1);
        for (int i = 0; i < 120; ++i) {
            float c = 100 + 20 * unit(random), r = 0.5f + 3 * unit(random);
            float v[3] = {c, c, c};
            int axis = i % 3;
            v[axis] += (i % 2) ? r : -r;
            for (float& x : v) {
                for (int s = std::uniform_int_distribution<int>(0, 2)(random); s > 0; --s) x = std::nextafter(x, 0.0f);
            }
            entries.push_back({v[0], v[1], v[2], float(1 + i % 3)});
        }
        ColorList fast = MakeList(entries), literal = MakeList(entries);
        Reduce(&fast, 20, false);
        Reduce(&literal, 20, true);
        ASSERT_TRUE(SameEntries(fast, literal)) << "round " << round;
        Color_FreeList(&fast);
        Color_FreeList(&literal);
    }
}
