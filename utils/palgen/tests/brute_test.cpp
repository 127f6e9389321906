/*
 * Checks that brute-force reduction merges the nearest unpinned pair again and again until a list
 * is down to its target. Small lists have their result worked out by hand; generated ones go
 * through both the fast and the literal reduction, which must leave the same entries. Lists are
 * reduced in place, so each form gets a list of its own built from the same entries.
 */
#include <gtest/gtest.h>

#include "literal.h"
#include "palgen/brute.h"
#include "palgen_test_util.h"

namespace {

// Runs one of the two reductions under a fresh capture, whose args set the run's options, and
// returns what was printed. A failed reduction is reported here, so tests that expect failure call
// the reductions directly.
std::string Reduce(ColorList* list, int target, bool literal, const std::vector<std::string>& args = {}) {
    OutputCapture capture(args);
    sys::Outcome reduced =
        literal ? Literal_Brute_Reduce(capture.run(), list, target) : Brute_Reduce(capture.run(), list, target);
    EXPECT_TRUE(reduced) << reduced.Why();
    return capture.Text();
}

// Whether some entry's search meets two candidates at the same least float
// distance that differ before rounding.
bool FloatTiesSomewhere(const std::vector<Entry>& entries) {
    for (size_t e = 0; e < entries.size(); ++e) {
        float best = 9999999.0f;
        double bestExact = 0;
        for (size_t x = 0; x < entries.size(); ++x) {
            if (x == e) continue;
            double dr = double(entries[x].red) - entries[e].red, dg = double(entries[x].green) - entries[e].green,
                   db = double(entries[x].blue) - entries[e].blue;
            // Summed in double and narrowed to float only for the comparisons, so two candidates
            // can be equal as floats while d and bestExact still differ.
            double d = (dg * dg + db * db) + dr * dr;
            if (float(d) == best && d != bestExact) return true;
            if (float(d) < best) {
                best = float(d);
                bestExact = d;
            }
        }
    }
    return false;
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
    // Squared distances are 100 between the first two and 8100 between the last two. Equal weights
    // put the merged red at 5, with weight 1 + 1.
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
    ColorList list =
        MakeList({{200, 0, 0, 1, 2, COLOR_PERM}, {200, 0, 0, 1}, {201, 0, 0, 3}, {0, 90, 0, 1}, {0, 90, 0, 5}});
    Reduce(&list, 4, false);
    ColorList expected = MakeList({{200, 0, 0, 1, 2, COLOR_PERM}, {200, 0, 0, 1}, {201, 0, 0, 3}, {0, 90, 0, 6}});
    EXPECT_TRUE(SameEntries(list, expected));
    Reduce(&list, 3, false);
    Color_FreeList(&expected);
    // The reds weigh 1 and 3, so the merged red is (201 * 3 + 200) / 4 = 200.75. The pinned 200
    // stays apart although its distance to the other 200 is 0.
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
    // Without -v a line comes at each multiple of 100 the count reaches on the way down.
    EXPECT_EQ(text,
              "Reduced to 1100 colors.\nReduced to 1000 colors.\nReduced to 900 colors.\nReduced to 800 colors.\n"
              "Reduced to 700 colors.\nReduced to 600 colors.\nReduced to 500 colors.\nReduced to 400 colors.\n"
              "Reduced to 300 colors.\n");
    Color_FreeList(&list);
    list = MakeList(entries);
    text = Reduce(&list, 256, false, {"-v", "gfx"});
    // With -v each merge has its line: 1200 - 256 = 944, each naming the count after the merge.
    // The last line is 24 characters long with its newline.
    EXPECT_EQ(Count(text, "Brute: Color count: "), 944);
    EXPECT_NE(text.find("Brute: Color count: 1199\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 24), "Brute: Color count: 256\n");
    Color_FreeList(&list);
}

TEST(Brute, TooFewUnpinnedEntriesFail) {
    OutputCapture capture;
    // One merge is needed to get from 3 to 2, but the single unpinned entry has no partner. Both
    // forms must fail without changing the count or printing anything.
    ColorList list = MakeList({{1, 0, 0, 1, 0, COLOR_PERM}, {2, 0, 0, 1, 1, COLOR_PERM}, {3, 0, 0, 1}});
    EXPECT_EQ(WhyNot(Brute_Reduce(capture.run(), &list, 2)), "Brute_FindClosest failed.");
    EXPECT_EQ(WhyNot(Literal_Brute_Reduce(capture.run(), &list, 2)), "Brute_FindClosest failed.");
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(capture.Text(), "");
    Color_FreeList(&list);
}

TEST(Brute, FastMergesEqualTheLiteralMergesOnGeneratedLists) {
    std::mt19937 random(17);
    for (int round = 0; round < 120; ++round) {
        int n = std::uniform_int_distribution<int>(2, 160)(random);
        int pinned = std::uniform_int_distribution<int>(0, 3)(random);
        std::vector<Entry> entries = GeneratedEntries(random, n, round % 4 == 0, pinned);
        // Pinned entries never merge, so with an unpinned one present at least pinned + 1 entries
        // remain. The min keeps the bounds in order when that exceeds n: with n = 2 and 3 pinned
        // the target is 2.
        int target = std::uniform_int_distribution<int>(std::min(n, pinned + 1), n)(random);
        std::vector<std::string> args;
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
    // Points on shells of radius about 200 around a centre: their squared
    // distances to the centre differ by less than a float step, so the
    // centre's search meets many candidates at the same float distance.
    std::mt19937 random(23);
    std::uniform_real_distribution<double> unit(0, 1);
    int decided = 0;
    for (int round = 0; round < 40; ++round) {
        std::vector<Entry> entries;
        float centre = float(10 + 20 * unit(random));
        for (int i = 0; i < 100; ++i) {
            if (i == 40) {
                entries.push_back({centre, centre, centre, 2});
                continue;
            }
            // The 0.05 keeps length above zero and puts each point above the centre in all three
            // channels, so channels stay between 10 and about 230.
            double u[3] = {unit(random) + 0.05, unit(random) + 0.05, unit(random) + 0.05};
            double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
            // Even i lie at radius 200, odd ones at 200.002. Floats near the squared distance
            // 40000 are 1/256 apart, and rounding the coordinates to float shifts the exact
            // distances by a similar amount, so points of one shell can tie without being equal.
            double radius = 200 + (i % 2) * 0.002;
            entries.push_back({float(centre + radius * u[0] / length), float(centre + radius * u[1] / length),
                               float(centre + radius * u[2] / length), float(1 + i % 3)});
        }
        decided += FloatTiesSomewhere(entries);
        ColorList fast = MakeList(entries), literal = MakeList(entries);
        Reduce(&fast, 3 + round % 5, false);
        Reduce(&literal, 3 + round % 5, true);
        ASSERT_TRUE(SameEntries(fast, literal)) << "round " << round;
        Color_FreeList(&fast);
        Color_FreeList(&literal);
    }
    EXPECT_GT(decided, 10);  // the lists do reach float ties
}

TEST(Brute, MergedColourLandingAtTheSameFloatDistanceTakesOverTheNeighbour) {
    // x's neighbour is w until a and b merge into a colour m on the other side
    // of x whose squared distance differs from w's but rounds to the same
    // float: m comes first in the list, so it becomes x's neighbour, and the
    // next merge joins x with m.
    const float x[3] = {10, 10, 10};
    auto distance = [&](const float* c) {
        double dr = double(c[0]) - x[0], dg = double(c[1]) - x[1], db = double(c[2]) - x[2];
        return (dg * dg + db * db) + dr * dr;
    };
    auto step = [](float v, int n) {
        for (; n > 0; --n) v = std::nextafter(v, 1000.0f);
        for (; n < 0; ++n) v = std::nextafter(v, -1000.0f);
        return v;
    };
    float w[3] = {11, 10.5f, 10}, m[3] = {0, 0, 10};
    bool found = false;
    // Once found is set, all three loops end before w or m changes again, so both keep the values
    // that matched.
    for (int attempt = 0; attempt < 100 && !found; ++attempt) {
        w[0] = step(11.0f, attempt);
        double dw = distance(w);
        // Points on the far side of x near the same sphere, a few float steps apart.
        double side = std::sqrt(dw / 2);
        // An offset of side in both red and green gives 2 * side^2 = dw. The 81 by 81 float steps
        // around it look for a squared distance that differs from dw exactly but not as a float.
        for (int k = -40; k <= 40 && !found; ++k) {
            for (int j = -40; j <= 40 && !found; ++j) {
                m[0] = step(float(10 - side), k);
                m[1] = step(float(10 - side), j);
                double dm = distance(m);
                found = float(dm) == float(dw) && dm != dw;
            }
        }
    }
    ASSERT_TRUE(found);
    // The two entries at m[2] plus and minus e are 1/32 apart, far nearer than the other pairs, so
    // they merge first; with equal weights their mean is m itself.
    const float e = 1.0f / 64;
    std::vector<Entry> entries = {
        {x[0], x[1], x[2], 1}, {m[0], m[1], m[2] + e, 1}, {m[0], m[1], m[2] - e, 1}, {w[0], w[1], w[2], 1}};
    ColorList fast = MakeList(entries), literal = MakeList(entries);
    Reduce(&fast, 2, false);
    Reduce(&literal, 2, true);
    EXPECT_TRUE(SameEntries(fast, literal));
    // m weighs 2 after the first merge and x weighs 1, hence the thirds; the merged colour takes
    // x's place at the head.
    ColorList expected = MakeList(
        {{float((m[0] * 2.0 + x[0] * 1.0) / 3), float((m[1] * 2.0 + x[1] * 1.0) / 3), 10, 3}, {w[0], w[1], w[2], 1}});
    EXPECT_TRUE(SameEntries(fast, expected));
    Color_FreeList(&fast);
    Color_FreeList(&literal);
    Color_FreeList(&expected);
}
