/*
 * Runs palgen on temporary texture folders and compares its console text, exit status and colormap
 * bytes with expectations built from formulas for the palette and the shade table. The first tests
 * start the tool as a process of its own, others make its writes fail, and the last calls
 * PalgenMain on two threads and holds each result against a process given the same options. The
 * expected tables rest on two rules: a pixel takes the nearest palette colour, and the first of
 * equal colours wins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <thread>

#include "palgen/driver.h"
#include "palgen_test_util.h"
#include "test_support.h"
#include "tree_fixture.h"

using kvtest::ReadFile;
using kvtest::Run;
using kvtest::TempDir;
using kvtest::ToolPath;
using kvtest::WriteFile;

namespace {

const std::string kBanner = "Palgen v. 1.1      \n";

// Runs the tool with folder as its working folder, where a relative gfx is looked up and the
// diagnostic pictures land.
kvtest::RunResult Palgen(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    return Run(ToolPath("palgen"), args, folder);
}

// The colormap of a palette and a shade table given per column: pixel (r, c)
// is column[c](r).
std::string Colormap(const std::vector<std::uint8_t>& palette, const std::function<int(int, int)>& pixel) {
    std::vector<std::uint8_t> indices;
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 256; ++c) indices.push_back(std::uint8_t(pixel(r, c)));
    return Bmp8(256, 64, indices, palette);
}

std::vector<std::uint8_t> Palette(const std::function<std::array<int, 3>(int)>& colour) {
    std::vector<std::uint8_t> palette;
    for (int i = 0; i < 256; ++i) {
        auto c = colour(i);
        palette.insert(palette.end(), {std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2])});
    }
    return palette;
}

::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    // When one string is the start of the other, at is the shorter length.
    return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                         << ", first difference at byte " << at;
}

}  // namespace

TEST(PalgenRun, ThreeColoursGetTheLowIndicesByFallingHueAndGreyFillers) {
    TempDir dir;
    std::filesystem::create_directory(dir / "gfx");
    WriteFile(dir / "gfx/three.bmp", Bmp24(3, 1, {255, 0, 0, 0, 255, 0, 0, 0, 255}));
    auto result = Palgen({"gfx"}, dir.path());
    EXPECT_EQ(result.exitStatus, 0);
    // Messages spell the path with a backslash although the file lies at gfx/three.bmp. The fourth
    // colour is the magenta at 255, which is counted even when there are no textures.
    EXPECT_EQ(result.output, kBanner +
                                 "Loaded 3 pixels from gfx\\three.bmp. (24 bit, weight 1)\n"
                                 "Loaded 4 colors\n"
                                 "Created color map.\n"
                                 "Wrote colormap to gfx\\colormap.bmp.\n");
    auto palette = Palette([](int i) -> std::array<int, 3> {
        if (i == 0) return {0, 0, 255};  // hue 240
        if (i == 1) return {0, 255, 0};  // hue 120
        if (i == 2) return {255, 0, 0};  // hue 0, before the greys in list order
        if (i == 255) return {255, 0, 255};
        return {128, 128, 128};
    });
    // A shaded column at v = 255 i / 41 is nearer its own colour than the grey
    // when 254 v > 15873, from i = 11 (row 52) upward; below it the grey at 3.
    std::string expected = Colormap(palette, [](int r, int c) {
        if (c <= 2) return r <= 52 ? c : 3;
        // The greys from 3 to 254 are one colour, so their columns hold the first of them; the
        // magenta column is left unshaded.
        return c == 255 ? 255 : 3;
    });
    EXPECT_TRUE(SameBytes(ReadFile(dir / "gfx/colormap.bmp"), expected));
}

TEST(PalgenRun, EmptyFolderGivesGreyFillersAndMagenta) {
    TempDir dir;
    std::filesystem::create_directory(dir / "gfx");
    auto result = Palgen({"gfx"}, dir.path());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, kBanner + "Loaded 1 colors\nCreated color map.\nWrote colormap to gfx\\colormap.bmp.\n");
    auto palette = Palette([](int i) -> std::array<int, 3> {
        return i == 255 ? std::array<int, 3>{255, 0, 255} : std::array<int, 3>{128, 128, 128};
    });
    // The 255 greys are equal, so each of their columns holds index 0 in every row.
    EXPECT_TRUE(SameBytes(ReadFile(dir / "gfx/colormap.bmp"),
                          Colormap(palette, [](int, int c) { return c == 255 ? 255 : 0; })));
}

TEST(PalgenRun, ForcedBlacksArePinnedAndUnshaded) {
    TempDir dir;
    std::filesystem::create_directory(dir / "gfx");
    auto result = Palgen({"-bl", "3", "gfx"}, dir.path());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, kBanner +
                                 "Forced 3 blacks into palette\nLoaded 4 colors\nCreated color map.\n"
                                 "Wrote colormap to gfx\\colormap.bmp.\n");
    // The blacks start at index 2; the 4 colours loaded are these 3 and the magenta.
    auto palette = Palette([](int i) -> std::array<int, 3> {
        if (i >= 2 && i <= 4) return {0, 0, 0};
        return i == 255 ? std::array<int, 3>{255, 0, 255} : std::array<int, 3>{128, 128, 128};
    });
    // Greys take 0, 1, 5, 6, ...; every black column holds the first black.
    EXPECT_TRUE(SameBytes(ReadFile(dir / "gfx/colormap.bmp"), Colormap(palette, [](int, int c) {
                              if (c >= 2 && c <= 4) return 2;
                              // Grey columns hold 0 down to the last row although black is in the
                              // palette, so the fillers are not shaded either.
                              return c == 255 ? 255 : 0;
                          })));
}

TEST(PalgenRun, ActColoursArePinnedAtTheirIndicesAndShaded) {
    TempDir dir;
    std::filesystem::create_directory(dir / "gfx");
    // Two colours, and a file shorter than a palette.
    WriteFile(dir / "pal.act", std::string("\xff\x00\x00\x00\x00\x80", 6));
    auto result = Palgen({"-act", "pal.act", "2", "gfx"}, dir.path());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, kBanner + "Loaded 3 colors\nCreated color map.\nWrote colormap to gfx\\colormap.bmp.\n");
    auto palette = Palette([](int i) -> std::array<int, 3> {
        if (i == 0) return {255, 0, 0};
        if (i == 1) return {0, 0, 128};
        return i == 255 ? std::array<int, 3>{255, 0, 255} : std::array<int, 3>{128, 128, 128};
    });
    // The grey is never nearest: (128 - v)^2 < 32768 + (v - 128)^2 keeps every
    // navy row (v = 128 i / 41) at 1, and a red row at v = 255 i / 41 is nearer
    // navy than red while v^2 + 16384 < (255 - v)^2, that is v < 95.37, for
    // i up to 15 (rows 48 to 63).
    EXPECT_TRUE(SameBytes(ReadFile(dir / "gfx/colormap.bmp"), Colormap(palette, [](int r, int c) {
                              // Row r is shade i = 63 - r. Row 47 has i = 16 and v = 99.5, still
                              // red; row 48 has i = 15 and v = 93.3, below the bound.
                              if (c == 0) return r <= 47 ? 0 : 1;
                              if (c == 1) return 1;
                              return c == 255 ? 255 : 2;
                          })));
}

TEST(PalgenRun, OptionWordsAreCaseSensitive) {
    TempDir dir;
    std::filesystem::create_directory(dir / "gfx");
    auto result = Palgen({"-BMP", "-V", "gfx"}, dir.path());
    EXPECT_EQ(result.exitStatus, 0);
    // -BMP and -V match no option and are passed over without a message; the last word is still
    // taken as the folder.
    EXPECT_EQ(result.output, kBanner + "Loaded 1 colors\nCreated color map.\nWrote colormap to gfx\\colormap.bmp.\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "colors.bmp"));
}

TEST(PalgenRun, DiagnosticPicturesLandInTheWorkingFolder) {
    TempDir dir;
    std::filesystem::create_directory(dir / "gfx");
    WriteFile(dir / "gfx/three.bmp", Bmp24(3, 1, {255, 0, 0, 0, 255, 0, 0, 0, 255}));
    auto result = Palgen({"-bmp", "-t", "gfx"}, dir.path());
    EXPECT_EQ(result.exitStatus, 0);
    // With 4 colours there is nothing to reduce, yet the list is still drawn after each reduction
    // stage, and last comes the list padded to 256.
    EXPECT_EQ(result.output, kBanner +
                                 "Loaded 3 pixels from gfx\\three.bmp. (24 bit, weight 1)\n"
                                 "Loaded 4 colors\n"
                                 "Drew 4 (out of 4) colors to colors.bmp.\n"
                                 "Drew 4 (out of 4) colors to medianw.bmp.\n"
                                 "Drew 4 (out of 4) colors to brutew.bmp.\n"
                                 "Drew 256 (out of 256) colors to simple.bmp.\n"
                                 "Created color map.\n"
                                 "Wrote colormap to gfx\\colormap.bmp.\n");
    // cmap.bmp: 256 x 320, 24-bit; simple.bmp: 256 colours in 2 bands.
    EXPECT_EQ(ReadFile(dir / "cmap.bmp").size(), 54u + 256u * 3u * 320u);
    // A band is 5 rows of 256 colours, and there are count / 256 + 1 bands: 256 colours take 10
    // rows, the second band holding none, while the 4 of colors.bmp take 5. Rows of 768 bytes need
    // no padding, and the 54 bytes are the two headers.
    EXPECT_EQ(ReadFile(dir / "simple.bmp").size(), 54u + 256u * 3u * 10u);
    EXPECT_EQ(ReadFile(dir / "colors.bmp").size(), 54u + 256u * 3u * 5u);
}

TEST(PalgenRun, FullExpandsEveryTextureColourIntoThirtyTwoShades) {
    TempDir dir;
    std::filesystem::create_directory(dir / "gfx");
    WriteFile(dir / "gfx/three.bmp", Bmp24(3, 1, {255, 0, 0, 0, 255, 0, 0, 0, 255}));
    auto result = Palgen({"-full", "gfx"}, dir.path());
    EXPECT_EQ(result.exitStatus, 0);
    // 3 colours times 32 shades is 96; the magenta stays single, which makes 97.
    EXPECT_NE(result.output.find("Loaded 4 colors\nExpanded to 97 colors\nCreated color map.\n"), std::string::npos);
}

namespace {

const std::string kFatal = "\n************ ERROR ************\n";

// Runs palgen with writes beyond a few hundred bytes failing (a small file
// size limit with its signal ignored), as on a disk that fills up midway.
kvtest::RunResult PalgenUnderSizeLimit(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    return kvtest::RunUnderFileSizeLimit(ToolPath("palgen"), args, folder);
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted because a directory is listed in no set order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(PalgenRun, PictureOnAFullDiskEndsWithTheFileNamedAndStatusOne) {
    KV_SKIP_ON_WINDOWS("needs a link to /dev/full");
    // Each case fails at a different picture and its output ends there: what was drawn before is
    // reported, and nothing follows the error.
    struct Case {
        std::vector<std::string> args;
        std::string linkedPicture;  // links to /dev/full
        std::string output;
    } cases[] = {
        {{"gfx"},
         "gfx/colormap.bmp",
         "Skipping gfx\\colormap.bmp\nLoaded 1 colors\nCreated color map.\n" + kFatal +
             "Unable to write gfx\\colormap.bmp.\n"},
        {{"-bmp", "gfx"}, "colors.bmp", "Loaded 1 colors\n" + kFatal + "Unable to write colors.bmp.\n"},
        {{"-bmp", "gfx"},
         "simple.bmp",
         "Loaded 1 colors\nDrew 1 (out of 1) colors to colors.bmp.\nDrew 1 (out of 1) colors to medianw.bmp.\n"
         "Drew 1 (out of 1) colors to brutew.bmp.\n" +
             kFatal + "Unable to write simple.bmp.\n"},
        {{"-t", "gfx"}, "cmap.bmp", "Loaded 1 colors\nCreated color map.\n" + kFatal + "Unable to write cmap.bmp.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linkedPicture);
        TempDir dir;
        std::filesystem::create_directory(dir / "gfx");
        // /dev/full can be opened, but writes to it fail for lack of space. In the first case the
        // link lies in the texture folder under the colormap's name, so loading reports skipping
        // it as well.
        std::filesystem::create_symlink("/dev/full", dir / c.linkedPicture);
        auto result = Palgen(c.args, dir.path());
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.output, kBanner + c.output);
        // The failed run must neither delete the link nor put a file in its place.
        EXPECT_TRUE(std::filesystem::is_symlink(dir / c.linkedPicture));
    }
}

TEST(PalgenRun, ColormapWriteFailingMidwayKeepsThePreviousColormap) {
    KV_SKIP_ON_WINDOWS("needs a file size limit for the process");
    TempDir dir;
    std::filesystem::create_directory(dir / "gfx");
    // A 1 by 1 picture differs from the 256 by 64 table a run writes, so a replaced file would
    // show.
    const std::string previous = Bmp8(1, 1, {0}, std::vector<std::uint8_t>(768, 7));
    WriteFile(dir / "gfx/colormap.bmp", previous);
    auto result = PalgenUnderSizeLimit({"gfx"}, dir.path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output, kBanner + "Skipping gfx\\colormap.bmp\nLoaded 1 colors\nCreated color map.\n" + kFatal +
                                 "Unable to write gfx\\colormap.bmp.\n");
    EXPECT_EQ(ReadFile(dir / "gfx/colormap.bmp"), previous);
    // No partly written file may stay beside the old colormap.
    EXPECT_EQ(NamesIn(dir / "gfx"), std::vector<std::string>{"colormap.bmp"});
}

namespace {

struct RunOutcome {
    int status = -1;
    std::string text, colormap;
    bool operator==(const RunOutcome&) const = default;
};

// A texture folder of random pictures: thousands of colours, so that median
// cut and brute force both run.
void RandomTextures(const std::filesystem::path& folder, unsigned seed) {
    // mt19937 gives the same sequence for the same seed on every platform, so a folder can be made
    // again from its seed.
    std::mt19937 random(seed);
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 4; ++i) {
        std::vector<std::uint8_t> rgb(3 * 48 * 40);
        for (auto& c : rgb) c = std::uint8_t(random());
        WriteFile(folder / ("t" + std::to_string(i) + ".bmp"), Bmp24(48, 40, rgb));
    }
}

RunOutcome PalgenInThisProcess(const std::vector<std::string>& args, const std::string& folder) {
    std::filesystem::remove(folder + "/colormap.bmp");  // else the next run says it skips it
    TempDir scratch;
    // Each run gets a stream of its own, open for reading too, as the text is read back from it
    // before it is closed.
    std::FILE* out = std::fopen((scratch / "out.txt").c_str(), "w+b");
    sys::Console console{stdin, out, stderr};
    RunOutcome run;
    run.status = PalgenMain(args, console);
    run.text = kvtest::ReadBack(out);
    // Closed before scratch, which holds the file, is removed at the end of the function.
    std::fclose(out);
    run.colormap = ReadFile(folder + "/colormap.bmp");
    return run;
}

RunOutcome PalgenProcess(const std::vector<std::string>& args, const std::string& folder) {
    // Both ways of running start from a folder without a colormap, or their texts would differ by
    // the line that skips it.
    std::filesystem::remove(folder + "/colormap.bmp");
    kvtest::RunResult result = Run(ToolPath("palgen"), args);
    return {result.exitStatus, result.output, ReadFile(folder + "/colormap.bmp")};
}

}  // namespace

// Two runs in one process at the same time, on two threads, with options
// and folders of their own: each says and writes exactly what palgen says
// and writes as a process of its own.
TEST(PalgenRun, TwoRunsInOneProcessDoNotMeet) {
    TempDir dir;
    RandomTextures(dir.path() / "first", 1);
    RandomTextures(dir.path() / "second", 2);
    const std::string first = dir / "first", second = dir / "second";
    // The options differ so that state shared between the runs would show: only the first is
    // verbose, only the second forces blacks.
    const std::vector<std::string> firstArgs = {"-v", first}, secondArgs = {"-bl", "3", second};
    RunOutcome a, b;
    // b is written on the other thread and read only after the join; a is written on this one.
    std::thread other([&] { b = PalgenInThisProcess(secondArgs, second); });
    a = PalgenInThisProcess(firstArgs, first);
    other.join();
    EXPECT_EQ(a.status, 0);
    EXPECT_NE(a.text.find("Median: Added"), std::string::npos);
    EXPECT_NE(b.text.find("Forced 3 blacks into palette\n"), std::string::npos);
    EXPECT_EQ(b.text.find("Median: Added"), std::string::npos);
    // The process writes its colormap into the same folder, but a already holds the bytes of the
    // first run in memory.
    EXPECT_TRUE(a == PalgenProcess(firstArgs, first));
    EXPECT_TRUE(b == PalgenProcess(secondArgs, second));
    // And one after the other in the same process.
    EXPECT_TRUE(a == PalgenInThisProcess(firstArgs, first));
}
