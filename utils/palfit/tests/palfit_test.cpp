// palfit as a program on pictures made here: console output, exit status and
// every byte it writes (usage and the missing palette are case folders).
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>
#include <tuple>

#include "bmp_bytes.h"
#include "palfit/nearest_color.h"
#include "palfit/palfit.h"
#include "test_support.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using kvtest::ReadFile;
using kvtest::TempDir;
using kvtest::WriteFile;

namespace {

// Heads the expected text of failing runs as well as good ones, so palfit has to print it before
// it looks for a palette.
const std::string kBanner = "Palfit v. 1.1\n\n";
// Expected straight after the banner when the source folder has no palette.act. It is a notice and
// not an error: a run that then finds an 8-bit colormap.bmp still ends with status 0.
const std::string kNoAct = "Unable to find palette.act\n";
const std::string kFatal = "\n************ ERROR ************\n";

using Rgb = std::array<int, 3>;
using Palette = std::vector<Rgb>;  // missing entries are black

// Lays the colours out as red, green and blue bytes in list order, so {{1, 2, 3}, {4, 5, 6}} gives
// 1 to 6. Values must lie in 0 to 255, as larger ones lose their high bits.
std::vector<std::uint8_t> Flat(const Palette& colours) {
    std::vector<std::uint8_t> bytes;
    for (const Rgb& c : colours) bytes.insert(bytes.end(), c.begin(), c.end());
    return bytes;
}

// An 8-bit BMP file as it must be written; rows are given top to bottom.
std::string Bmp8(const Palette& palette, const std::vector<std::vector<int>>& rows) {
    std::vector<std::uint8_t> indices;
    for (const auto& row : rows) indices.insert(indices.end(), row.begin(), row.end());
    // The first row gives the width, so there must be at least one row and all rows must be
    // equally long.
    return kvtest::Bmp8(int(rows[0].size()), int(rows.size()), indices, Flat(palette));
}

std::string Bmp24(const std::vector<std::vector<Rgb>>& rows) {
    std::vector<std::uint8_t> rgb;
    for (const auto& row : rows) {
        auto bytes = Flat(row);
        rgb.insert(rgb.end(), bytes.begin(), bytes.end());
    }
    return kvtest::Bmp24(int(rows[0].size()), int(rows.size()), rgb);
}

// Builds the full 768 bytes first and then cuts them, so a length of 6 keeps just the first two
// colours. More than 256 colours would write past the end of the string.
std::string Act(const Palette& palette, size_t length = 768) {
    std::string bytes(768, '\0');
    for (size_t i = 0; i < palette.size(); ++i)
        for (int c = 0; c < 3; ++c) bytes[i * 3 + c] = char(palette[i][c]);
    return bytes.substr(0, length);
}

// A palette where the answers are known: black at 0..255 except these.
Palette TiePalette() {
    Palette palette(256, Rgb{0, 0, 0});
    palette[3] = palette[7] = {100, 100, 100};
    palette[5] = {255, 0, 255};
    palette[10] = {0, 0, 200};
    palette[20] = {0, 0, 220};
    // Entry 255 is far from magenta, so a magenta pixel that ends up there got its index by a rule
    // of its own and not by distance.
    palette[255] = {1, 2, 3};
    return palette;
}

// Gives each test a folder of its own, in which palfit is started. That is why the tests can pass
// plain names such as gfx, and why the expected messages show gfx8/pic.bmp without a longer path.
class Palfit : public ::testing::Test {
protected:
    kvtest::RunResult Run(const std::vector<std::string>& args) {
        return kvtest::Run(kvtest::ToolPath("palfit"), args, dir.path());
    }
    void Put(const std::string& name, const std::string& bytes) {
        // The folder part of the name is made first, so a test that puts a file into gfx8 also
        // creates the destination before the run.
        fs::create_directories((dir.path() / name).parent_path());
        WriteFile(dir.path() / name, bytes);
    }
    std::string Get(const std::string& name) { return ReadFile(dir.path() / name); }
    TempDir dir;
};

TEST_F(Palfit, NearestColoursTiesAndMagenta) {
    Put("gfx/palette.act", Act(TiePalette()));
    // The blue of 210 lies 10 from both 200 and 220. (90, 95, 100) is 10 off entry 3 in red and 5
    // off in green, so it maps there without being equal. (254, 0, 255) is one step from magenta
    // and must not be taken for it.
    Put("gfx/pic.bmp",
        Bmp24({{{100, 100, 100}, {0, 0, 210}, {255, 0, 255}}, {{0, 0, 0}, {90, 95, 100}, {254, 0, 255}}}));
    auto result = Run({"gfx", "gfx8"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, kBanner + "Wrote gfx8/pic.bmp\n");
    // 3: first of two equal entries; 10: tie between 10 and 20; 255: magenta
    // although entry 5 is magenta too; 5: nearest to almost-magenta.
    EXPECT_EQ(Get("gfx8/pic.bmp"), Bmp8(TiePalette(), {{3, 10, 255}, {0, 3, 5}}));
}

TEST_F(Palfit, PaletteFromColormapAndSkipsItInAnyCase) {
    if (kvtest::FolderNamesIgnoreCase()) GTEST_SKIP() << "needs colormap.bmp and COLORMAP.BMP side by side";
    Palette palette = {{10, 20, 30}, {200, 100, 50}};
    std::vector<std::vector<int>> mapRows(16, std::vector<int>(16, 1));
    Put("gfx/colormap.bmp", Bmp8(palette, mapRows));
    // Read as a picture, this file would end the run with an error; status 0 shows that it was
    // passed over because of its name.
    Put("gfx/COLORMAP.BMP", "not even a picture");
    // The first pixel is 10 off entry 1 in each channel and the second 2 off entry 0, which gives
    // the indices 1 and 0. The upper-case extension must be accepted, and kept in the output name.
    Put("gfx/wall.BMP", Bmp24({{{190, 90, 60}, {12, 22, 28}}}));
    Put("gfx/notes.txt", "");
    auto result = Run({"gfx", "gfx8"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, kBanner + kNoAct + "Wrote gfx8/wall.BMP\n");
    EXPECT_EQ(Get("gfx8/wall.BMP"), Bmp8(palette, {{1, 0}}));
    // Counts the entries of the output folder: wall.BMP alone, so neither the colour maps nor
    // notes.txt left anything there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "gfx8"), fs::directory_iterator()), 1);
}

TEST_F(Palfit, EightBitPicturesPassThroughWithTheirOwnPalette) {
    Put("gfx/palette.act", Act(TiePalette()));
    // A row of five one-byte pixels is not a multiple of four bytes, so the padding of BMP rows
    // has to come through correctly too.
    std::string eight = Bmp8({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {{0, 1, 2, 1, 0}, {2, 2, 2, 2, 2}});
    Put("gfx/eight.bmp", eight);
    Put("gfx8/eight.bmp", "an older file to replace");
    auto result = Run({"gfx", "gfx8"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, kBanner + "THE FILE gfx8/eight.bmp is 8 bit\nWrote gfx8/eight.bmp\n");
    // Being equal to the input means that neither the indices nor the palette were changed,
    // although palette.act holds quite different colours.
    EXPECT_EQ(Get("gfx8/eight.bmp"), eight);
}

TEST_F(Palfit, ShortOrEmptyPaletteActLeavesTheRestBlack) {
    // With the short palette, (190, 0, 0) is 10 from entry 1, black meets the first unfilled entry
    // 2, magenta takes 255, and (8, 8, 8) is nearer to (9, 9, 9) than to black.
    std::vector<std::vector<Rgb>> rows = {{{190, 0, 0}, {0, 0, 0}, {255, 0, 255}, {8, 8, 8}}};
    Palette shortPalette = {{9, 9, 9}, {200, 0, 0}};
    Put("gfx/palette.act", Act(shortPalette, 6));
    Put("gfx/pic.bmp", Bmp24(rows));
    EXPECT_EQ(Run({"gfx", "out1"}).exitStatus, 0);
    EXPECT_EQ(Get("out1/pic.bmp"), Bmp8(shortPalette, {{1, 2, 255, 0}}));

    // Now all 256 entries are black, so every colour ties and entry 0 wins, except for magenta,
    // which still goes to 255. The new output folder keeps the two results apart.
    Put("gfx/palette.act", "");
    EXPECT_EQ(Run({"gfx", "out2"}).exitStatus, 0);
    EXPECT_EQ(Get("out2/pic.bmp"), Bmp8({}, {{0, 0, 255, 0}}));
}

TEST_F(Palfit, PaletteActWinsOverAnyColormap) {
    Put("gfx/palette.act", Act({{1, 2, 3}}));
    Put("gfx/colormap.bmp", Bmp24({{{1, 2, 3}}}));  // would be refused if it were read
    auto result = Run({"gfx", "gfx8"});
    EXPECT_EQ(result.exitStatus, 0);
    // The banner alone shows that colormap.bmp is not converted as a picture either, even when
    // palette.act supplies the colours. The destination is made although nothing goes into it.
    EXPECT_EQ(result.output, kBanner);
    EXPECT_TRUE(fs::is_directory(dir.path() / "gfx8"));
}

TEST_F(Palfit, FolderWithOnlyColormapWritesNothing) {
    Put("gfx/colormap.bmp", Bmp8({}, {{0}}));
    auto result = Run({"gfx", "gfx8"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, kBanner + kNoAct);
    // is_empty throws for a missing folder, so this line also checks that gfx8 was made.
    EXPECT_TRUE(fs::is_empty(dir.path() / "gfx8"));
}

TEST_F(Palfit, LargePicturesMapEveryPixelAsTheWholePaletteScanDoes) {
    // Large enough to be mapped on two threads, with an odd number of pixels;
    // the messages come in file order.
    std::mt19937 random(3);
    Palette768 palette{};
    // Six levels per channel allow 6 * 6 * 6 = 216 different colours for 256 entries, so at least
    // 40 entries repeat an earlier one, whatever numbers are drawn.
    for (auto& c : palette) c = std::uint8_t(random() % 6 * 51);  // repeated entries: ties
    std::string act(palette.begin(), palette.end());
    Put("gfx/palette.act", act);
    Palette expectedPalette;
    for (int i = 0; i < 256; ++i) expectedPalette.push_back({palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]});
    std::vector<std::pair<std::string, std::string>> expectedFiles;
    // a and b are converted side by side, c alone with its pixels split.
    for (auto [name, width, height] :
         {std::tuple{"b.bmp", 131, 129}, std::tuple{"a.bmp", 256, 256}, std::tuple{"c.bmp", 200, 100}}) {
        std::vector<std::vector<Rgb>> rows(height, std::vector<Rgb>(width));
        std::vector<std::vector<int>> indices(height, std::vector<int>(width));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Braces evaluate their values from left to right, so the fixed seed gives the
                // same pictures on each run. One pixel in about fifty is made magenta on purpose,
                // since chance alone would hardly produce it.
                Rgb c = random() % 50 == 0 ? Rgb{255, 0, 255} : Rgb{int(random() % 256), int(random() % 256), y % 256};
                rows[y][x] = c;
                // Magenta is settled before the search, so FindNearestColorLiteral supplies the
                // expected index for the other colours only.
                indices[y][x] = c == Rgb{255, 0, 255} ? 255 : FindNearestColorLiteral(palette, c[0], c[1], c[2]);
            }
        }
        // The files are made in the order b, a, c while the expected text names a, b, c, so the
        // order of creation must not show. b.bmp has 131 * 129 = 16899 pixels, the odd number.
        Put(std::string("gfx/") + name, Bmp24(rows));
        expectedFiles.push_back({name, Bmp8(expectedPalette, indices)});
    }
    auto result = Run({"gfx", "gfx8"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, kBanner + "Wrote gfx8/a.bmp\nWrote gfx8/b.bmp\nWrote gfx8/c.bmp\n");
    for (const auto& [name, bytes] : expectedFiles) EXPECT_EQ(Get("gfx8/" + name), bytes) << name;
}

TEST_F(Palfit, FatalErrors) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string output;
        // Whether gfx8 is a folder after the run. A refused colour map stops the run before the
        // folder is made, a bad picture only afterwards.
        bool destinationMade;
    } cases[] = {
        {"24-bit colormap",
         {{"gfx/colormap.bmp", Bmp24({{{1, 2, 3}}})}},
         kNoAct + kFatal + "Expected 8 bit colormap.bmp\n",
         false},
        {"bad picture",
         {{"gfx/palette.act", ""}, {"gfx/a.bmp", "XX is not a picture at all"}, {"gfx/b.bmp", Bmp24({{{0, 0, 0}}})}},
         kFatal + "Invalid BMP file: gfx/a.bmp\n",
         true},
        {"destination is a file",
         {{"gfx/palette.act", ""}, {"gfx/a.bmp", Bmp24({{{0, 0, 0}}})}, {"gfx8", ""}},
         kFatal + "Unable to open gfx8/a.bmp.\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put writes into the fixture's one folder, so each case gets a fresh one and leaves no
        // files to the next.
        TempDir scratch;
        for (const auto& [name, bytes] : c.files) {
            fs::create_directories((scratch.path() / name).parent_path());
            WriteFile(scratch.path() / name, bytes);
        }
        auto result = kvtest::Run(kvtest::ToolPath("palfit"), {"gfx", "gfx8"}, scratch.path());
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.output, kBanner + c.output);
        // is_directory is false for a missing gfx8 and also for a plain file of that name, which
        // is what the last case needs.
        EXPECT_EQ(fs::is_directory(scratch.path() / "gfx8"), c.destinationMade);
        // exists answers false, without throwing, even where gfx8 is a plain file. In the bad
        // picture case it shows that the good b.bmp is not written once a.bmp has failed.
        EXPECT_FALSE(fs::exists(scratch.path() / "gfx8" / "b.bmp"));
    }
}

// Pictures are converted two at a time, the first of the next two read
// ahead; whichever picture is unreadable, the run reports in file order and
// stops there. The 24-bit pictures are large enough together for palfit to
// use its second thread.
TEST_F(Palfit, AnUnreadablePictureAnywhereStopsTheRunInFileOrder) {
    std::vector<std::vector<Rgb>> rows(150, std::vector<Rgb>(150, Rgb{100, 100, 100}));
    rows[0][0] = {0, 0, 200};
    const std::string good24 = Bmp24(rows);
    const std::string good8 = Bmp8(TiePalette(), {{1, 2}});
    // Seven pictures make three pairs and one left over, and the bad one visits each place, so
    // both halves of a pair and the single last picture are tried.
    for (int bad = 0; bad < 7; ++bad) {
        SCOPED_TRACE(bad);
        TempDir scratch;
        fs::create_directories(scratch.path() / "gfx");
        WriteFile(scratch.path() / "gfx/palette.act", Act(TiePalette()));
        std::string expected = kBanner;
        for (int i = 0; i < 7; ++i) {
            std::string name = "p" + std::to_string(i) + ".bmp";
            bool eightBit = i % 3 == 1;  // p1 (a second) and p4 (a first read ahead)
            WriteFile(scratch.path() / "gfx" / name, i == bad   ? "XX is not a picture at all"
                                                     : eightBit ? good8
                                                                : good24);
            // Only pictures ahead of the bad one may be reported. With bad = 2 the text names p0
            // and p1, with the 8 bit line just before p1's own Wrote line.
            if (i < bad)
                expected += (eightBit ? "THE FILE gfx8/" + name + " is 8 bit\n" : "") + "Wrote gfx8/" + name + "\n";
        }
        expected += kFatal + "Invalid BMP file: gfx/p" + std::to_string(bad) + ".bmp\n";
        auto result = kvtest::Run(kvtest::ToolPath("palfit"), {"gfx", "gfx8"}, scratch.path());
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(result.output, expected);
        // The files must agree with the messages: with bad = 2 there are exactly two, so a later
        // picture that was already read must not reach the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path() / "gfx8"), fs::directory_iterator()), bad);
    }
}

}  // namespace

namespace {

// A picture large enough that its 8-bit form is beyond a 512-byte file size limit.
std::string LargeBmp24() { return Bmp24(std::vector<std::vector<Rgb>>(32, std::vector<Rgb>(32, Rgb{100, 100, 100}))); }

TEST_F(Palfit, PictureOnAFullDiskEndsWithTheFileNamedAndStatusOne) {
    KV_SKIP_ON_WINDOWS("needs a link to /dev/full");
    Put("gfx/palette.act", Act(TiePalette()));
    Put("gfx/a.bmp", Bmp24({{{0, 0, 0}}}));
    Put("gfx/b.bmp", Bmp24({{{0, 0, 0}}}));
    // Made by hand because the link has to be in place before palfit starts. Opening /dev/full
    // succeeds and writing to it fails for lack of space, hence the message says write and not
    // open.
    fs::create_directory(dir.path() / "gfx8");
    fs::create_symlink("/dev/full", dir.path() / "gfx8/a.bmp");
    auto result = Run({"gfx", "gfx8"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output, kBanner + kFatal + "Unable to write gfx8/a.bmp.\n");
    // The link must still be a link, so the failed run may not have removed it or put a regular
    // file in its place.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "gfx8/a.bmp"));
    EXPECT_FALSE(fs::exists(dir.path() / "gfx8/b.bmp"));
}

TEST_F(Palfit, WriteFailingMidwayKeepsThePreviousPictures) {
    KV_SKIP_ON_WINDOWS("needs a file size limit for the process");
    Put("gfx/palette.act", Act(TiePalette()));
    // In 8-bit form this is 54 bytes of headers, 1024 of palette and 1024 of pixels, 2102 in all,
    // so the limit is hit partway through the file.
    Put("gfx/big.bmp", LargeBmp24());
    Put("gfx8/big.bmp", "the previous picture");
    auto result = kvtest::RunUnderFileSizeLimit(kvtest::ToolPath("palfit"), {"gfx", "gfx8"}, dir.path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output, kBanner + kFatal + "Unable to write gfx8/big.bmp.\n");
    EXPECT_EQ(Get("gfx8/big.bmp"), "the previous picture");
    // One entry means that no half-written file was left beside the old picture.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "gfx8"), fs::directory_iterator()), 1);
}

}  // namespace

namespace {

// Two runs in one process at the same time, on two threads, with palettes of
// their own: each says and writes exactly what palfit says and writes as a
// process of its own.
TEST_F(Palfit, TwoRunsInOneProcessDoNotMeet) {
    std::mt19937 random(5);
    std::vector<std::vector<Rgb>> rows(64, std::vector<Rgb>(64));
    for (auto& row : rows)
        for (Rgb& c : row) c = {int(random() % 256), int(random() % 256), int(random() % 256)};
    Palette other;
    for (int i = 0; i < 256; ++i) other.push_back({i, 255 - i, i / 2});
    // Both folders get the same pictures, so a difference between a8 and b8 can come only from the
    // palettes. q.bmp is already 8-bit and brings the pass-through message into the compared text.
    for (const char* folder : {"a", "b"}) {
        Put(std::string(folder) + "/p.bmp", Bmp24(rows));
        Put(std::string(folder) + "/q.bmp", Bmp8(TiePalette(), {{1, 2}}));
    }
    Put("a/palette.act", Act(TiePalette()));
    Put("b/palette.act", Act(other));
    struct Outcome {
        int status;
        std::string text;
        bool operator==(const Outcome&) const = default;
    };
    // Runs PalfitMain on the calling thread with its output going to a file in a scratch folder of
    // its own. The file is opened for reading too, because ReadBack needs it before it is closed.
    auto inProcess = [&](const std::string& from, const std::string& to) {
        TempDir scratch;
        std::FILE* out = std::fopen((scratch / "out.txt").c_str(), "w+b");
        sys::Console console{stdin, out, stderr};
        Outcome outcome{PalfitMain({dir / from, dir / to}, console), ""};
        outcome.text = kvtest::ReadBack(out);
        std::fclose(out);
        return outcome;
    };
    // The second thread writes b, so nothing may read it before the join; a belongs to this thread
    // alone.
    Outcome b;
    std::thread second([&] { b = inProcess("b", "b8"); });
    Outcome a = inProcess("a", "a8");
    second.join();
    // The same runs as processes, into the same folders once the first
    // runs' pictures are put aside.
    for (const char* to : {"a8", "b8"}) fs::rename(dir.path() / to, dir.path() / (std::string(to) + ".in-process"));
    // Passes the same path strings as inProcess, because the messages quote the destination and
    // the texts could not be equal otherwise.
    auto process = [&](const std::string& from, const std::string& to) {
        auto result = Run({dir / from, dir / to});
        return Outcome{result.exitStatus, result.output};
    };
    EXPECT_TRUE(a == process("a", "a8"));
    EXPECT_TRUE(b == process("b", "b8"));
    for (const char* name : {"/p.bmp", "/q.bmp"}) {
        for (const char* to : {"a8", "b8"})
            EXPECT_EQ(Get(std::string(to) + ".in-process" + name), Get(to + std::string(name))) << to << name;
    }
    // Shows that the test can tell the runs apart: had both used one palette, these two files
    // would be the same.
    EXPECT_NE(Get("a8/p.bmp"), Get("b8/p.bmp"));
}

}  // namespace
