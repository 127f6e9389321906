// The fast stages against the straightforward ones: the same messages, the
// same colours and weights, the same files, on generated texture folders and
// on the sample set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <random>

#include "literal.h"
#include "palgen/driver.h"
#include "palgen/octree.h"
#include "palgen/run.h"
#include "palgen/texture.h"
#include "palgen_test_util.h"
#include "test_support.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using kvtest::ReadFile;
using kvtest::TempDir;
using kvtest::WriteFile;

namespace {

// A picture whose colours come from a few levels per channel, in runs, so
// that pictures share colours and rows repeat pixels.
std::vector<std::uint8_t> RandomColours(std::mt19937& random, int count, int channels, int levels) {
    std::uniform_int_distribution<int> level(0, levels - 1), runLength(1, 6);
    std::vector<std::uint8_t> out;
    while (int(out.size()) < count * channels) {
        std::uint8_t c[3];
        for (int k = 0; k < channels; ++k) c[k] = std::uint8_t(level(random) * 255 / std::max(1, levels - 1));
        for (int n = runLength(random); n > 0; --n) out.insert(out.end(), c, c + channels);
    }
    out.resize(std::size_t(count * channels));
    return out;
}

std::string RandomPicture(std::mt19937& random, int maxLevels) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int width = pick(1, 40), height = pick(1, 30), levels = pick(2, maxLevels);
    std::string bytes;
    std::size_t headers = 54;
    if (pick(0, 2) == 0) {
        headers += 1024;
        std::vector<std::uint8_t> palette = RandomColours(random, 256, 3, levels);
        std::vector<std::uint8_t> indices(std::size_t(width * height));
        for (auto& i : indices) i = std::uint8_t(pick(0, 15));
        bytes = Bmp8(width, height, indices, palette);
    } else {
        bytes = Bmp24(width, height, RandomColours(random, width * height, 3, levels));
    }
    // Now and then a file whose last rows are missing: they count as black.
    if (pick(0, 5) == 0) bytes.resize(bytes.size() - std::size_t(pick(1, int(bytes.size() - headers))));
    return bytes;
}

// A folder of pictures with weights 0 to 9 and 1, a sub-folder, and files
// that are skipped. Channels take at most maxLevels values.
void MakeFolder(std::mt19937& random, const fs::path& folder, int pictures, int maxLevels = 24) {
    fs::create_directories(folder / "sub");
    const char* names[] = {"a%d_p%d.bmp", "p%d_%d.bmp", "sub/b%d_q%d.bmp", "sub/q%d%d.BMP"};
    for (int i = 0; i < pictures; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, names[i % 4], std::uniform_int_distribution<int>(0, 9)(random), i);
        WriteFile(folder / name, RandomPicture(random, maxLevels));
    }
    WriteFile(folder / "clip.bmp", Bmp24(1, 1, {1, 2, 3}));
    WriteFile(folder / "notes.txt", "x");
}

struct Scan {
    std::string text;
    std::vector<Entry> colours;
};

// The folder counted and collected by the stages' loading, as a run does.
Scan ScanWith(const PalgenStages& stages, const std::string& folder,
              std::uint64_t countAsideFrom = kCountAsideFromBytes) {
    OutputCapture capture;
    PalgenRun& run = capture.run();
    run.countAsideFrom = countAsideFrom;
    run.ctree = Octree_New();
    sys::Outcome counted = stages.countTextures(run, folder);
    EXPECT_TRUE(counted) << counted.Why();
    ColorList list;
    EXPECT_TRUE(stages.collectColors(run, &list));
    Scan scan{capture.Text(), Contents(list)};
    Color_FreeList(&list);
    return scan;
}

bool SameColours(const std::vector<Entry>& a, const std::vector<Entry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(float) * 4) != 0) return false;
    }
    return true;
}

struct RunFiles {
    std::string text;
    std::vector<std::string> files;  // colormap.bmp, then the diagnostic pictures
};

// A whole palgen run in folder work, and the files it wrote.
RunFiles RunPalgen(const fs::path& work, const std::vector<std::string>& args, const PalgenStages& stages) {
    const char* written[] = {"gfx/colormap.bmp", "colors.bmp", "medianw.bmp", "brutew.bmp", "cmap.bmp"};
    for (const char* name : written) fs::remove(work / name);
    RunFiles run;
    {
        TempDir scratch;
        std::FILE* out = std::fopen((scratch / "out.txt").c_str(), "w+b");
        sys::Console console{stdin, out, stderr};
        kvtest::InFolder in(work);
        EXPECT_EQ(PalgenMain(args, console, stages), 0);
        run.text = kvtest::ReadBack(out);
        std::fclose(out);
    }
    for (const char* name : written) run.files.push_back(fs::exists(work / name) ? ReadFile(work / name) : "");
    return run;
}

}  // namespace

TEST(FastPath, LoadingCountsAsThePixelByPixelLoadingOnGeneratedFolders) {
    std::mt19937 random(5);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        MakeFolder(random, dir / "gfx", 24);
        Scan fast = ScanWith(FastStages(), dir / "gfx");
        Scan literal = ScanWith(LiteralStages(false), dir / "gfx");
        EXPECT_EQ(fast.text, literal.text);
        ASSERT_TRUE(SameColours(fast.colours, literal.colours));
        EXPECT_GT(fast.colours.size(), 10u);
    }
}

TEST(FastPath, LoadingOnTwoThreadsCountsAsThePixelByPixelLoading) {
    // A second thread from the first file on: every file may be counted on it.
    std::mt19937 random(6);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        MakeFolder(random, dir / "gfx", 40);
        Scan fast = ScanWith(FastStages(), dir / "gfx", 0);
        Scan literal = ScanWith(LiteralStages(false), dir / "gfx");
        EXPECT_EQ(fast.text, literal.text);
        ASSERT_TRUE(SameColours(fast.colours, literal.colours));
    }
}

TEST(FastPath, LoadingPastTwoToTheTwentyFourCountsAsThePixelByPixelLoading) {
    // Weights of 9 on a few colours: the counts pass 2^24, where float sums
    // round and their order matters, while the second thread is at work.
    std::mt19937 random(7);
    TempDir dir;
    fs::create_directories(dir / "gfx");
    for (int i = 0; i < 4; ++i) {
        std::vector<std::uint8_t> rgb(std::size_t(3) * 1024 * 700);
        for (std::size_t p = 0; p < rgb.size(); p += 3) {
            int shade = random() % 5 == 0 ? int(random() % 3) : 0;
            rgb[p] = std::uint8_t(10 * shade);
            rgb[p + 1] = 20;
            rgb[p + 2] = 30;
        }
        WriteFile(fs::path(dir / "gfx") / ("a9_" + std::to_string(i) + ".bmp"), Bmp24(1024, 700, rgb));
    }
    Scan fast = ScanWith(FastStages(), dir / "gfx", 0);
    Scan literal = ScanWith(LiteralStages(false), dir / "gfx");
    EXPECT_EQ(fast.text, literal.text);
    ASSERT_TRUE(SameColours(fast.colours, literal.colours));
    // Past 2^24 the float sums have rounded.
    EXPECT_TRUE(std::any_of(literal.colours.begin(), literal.colours.end(),
                            [](const Entry& e) { return e.weight > 16777216.0f; }));
}

TEST(FastPath, WholeRunsWriteWhatTheStraightforwardPalgenWrites) {
    std::mt19937 random(8);
    TempDir dir;
    WriteFile(dir / "pal.act", std::string(768, '\x40'));
    // Thousands of colours, so that median cut runs, with the plain command
    // line; then every option on folders of a few hundred colours, which keep
    // the straightforward brute force quick.
    struct Case {
        int pictures, maxLevels;
        std::vector<std::vector<std::string>> options;
    } cases[] = {
        {60, 24, {{}, {"-bl", "3", "-v"}}},
        {12, 5, {{}, {"-v"}, {"-bl", "3"}, {"-act", "pal.act", "5"}, {"-bmp", "-t"}}},
        {3, 3, {{"-full"}, {"-full", "-v", "-bmp"}}},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "gfx");
        MakeFolder(random, dir / "gfx", c.pictures, c.maxLevels);
        for (const auto& words : c.options) {
            std::vector<std::string> args = words;
            args.push_back("gfx");
            SCOPED_TRACE(testing::PrintToString(args));
            RunFiles fast = RunPalgen(dir.path(), args, FastStages());
            RunFiles literal = RunPalgen(dir.path(), args, LiteralStages(false));
            EXPECT_EQ(fast.text, literal.text);
            EXPECT_TRUE(fast.files == literal.files);
            EXPECT_FALSE(fast.files[0].empty());
            if (c.pictures == 60) {
                EXPECT_NE(fast.text.find("Reduced to"), std::string::npos);
            }
        }
    }
}

TEST(FastPath, TheSampleSetAndItsShadesGiveWhatTheStraightforwardPalgenGives) {
    TempDir dir;
    const fs::path samples = fs::path(KV_SOURCE_DIR) / "samples/textures/gfx";
    fs::copy(samples, dir / "gfx", fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    RunFiles fast = RunPalgen(dir.path(), {"gfx"}, FastStages());
    RunFiles literal = RunPalgen(dir.path(), {"gfx"}, LiteralStages(false));
    EXPECT_EQ(fast.text, literal.text);
    EXPECT_TRUE(fast.files == literal.files);
    EXPECT_NE(fast.text.find("Reduced to 300 colors.\n"), std::string::npos);  // median cut did run

    fs::remove_all(dir / "gfx");
    fs::create_directory(dir / "gfx");
    for (const char* name : {"water_1.bmp", "magenta_mask.bmp", "stripes8.bmp"})
        fs::copy_file(samples / name, dir.path() / "gfx" / name, fs::copy_options::overwrite_existing);
    fast = RunPalgen(dir.path(), {"-full", "gfx"}, FastStages());
    literal = RunPalgen(dir.path(), {"-full", "gfx"}, LiteralStages(false));
    EXPECT_EQ(fast.text, literal.text);
    EXPECT_TRUE(fast.files == literal.files);
}
