/*
 * Checks texture loading from file names up to whole folder walks. Most walks build small pictures
 * in a temporary folder, scan it into a fresh tree, and compare both the printed messages and the
 * colours the tree gives back. Colour weights serve as the pixel count: each pixel adds its
 * picture's weight, so sums show which pictures were counted and how often.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "palgen/octree.h"
#include "palgen/texture.h"
#include "palgen_test_util.h"
#include "test_support.h"
#include "tree_fixture.h"

using kvtest::TempDir;
using kvtest::WriteFile;

namespace {

// Scans a folder from the test's temporary folder and returns the output and
// the collected colours.
struct Scan {
    std::string text;
    std::vector<Entry> colours;
};

// Counts into a new tree in the temporary folder and returns the output and
// the collected colours.
Scan CountIn(const TempDir& dir, const std::function<sys::Outcome(PalgenRun&, ColorTree*)>& count) {
    // Working inside the temporary folder lets tests pass relative paths such as "gfx", so the
    // expected messages need not contain the folder's changing name.
    kvtest::InFolder in(dir.path());
    Scan scan;
    OutputCapture capture;
    ColorTree* tree = Octree_New();
    sys::Outcome counted = count(capture.run(), tree);
    EXPECT_TRUE(counted) << counted.Why();
    ColorList list;
    EXPECT_TRUE(Octree_GetColors(&list, tree));
    // The entries are copied out before the list is freed, so the result outlives both list and
    // tree.
    scan.colours = Contents(list);
    Color_FreeList(&list);
    Octree_Delete(tree);
    scan.text = capture.Text();
    return scan;
}

Scan ScanFolder(const TempDir& dir, const std::string& folder) {
    return CountIn(dir, [&](PalgenRun& run, ColorTree* tree) { return ScanMiptexDir(run, tree, folder); });
}

std::string OnePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Bmp24(1, 1, {r, g, b}); }

}  // namespace

// The digit counts only as the name's second character with an underscore somewhere after it:
// a9b_c.bmp gives 9 although the underscore comes fourth, while wall_5.bmp has the letter a second
// and gives 1.
TEST(Texture, WeightComesFromTheSecondCharacterBeforeAnUnderscore) {
    struct Case {
        const char* name;
        int weight;
    } cases[] = {{"a5_rock.bmp", 5}, {"x0_sky.bmp", 0}, {"wall_5.bmp", 1}, {"_a.bmp", 1},
                 {"rock.bmp", 1},    {"a_b.bmp", 1},    {"a9b_c.bmp", 9},  {"ab_9.bmp", 1}};
    for (const Case& c : cases) EXPECT_EQ(WeightFromName(c.name), c.weight) << c.name;
}

// One leading character or a colon in second place keeps the whole path as it is, mixed slashes
// included; the empty path must pass through without a character being looked at.
TEST(Texture, ExpandPathTurnsSlashesUnlessThePathIsRootedOrRelativeToADot) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"gfx/a/b.bmp", "gfx\\a\\b.bmp"}, {"./gfx/b.bmp", "./gfx/b.bmp"}, {"/tmp/x/b.bmp", "/tmp/x/b.bmp"},
                 {"\\x/b.bmp", "\\x/b.bmp"},       {"c:/x/b.bmp", "c:/x/b.bmp"},   {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(ExpandPath(c.in), c.out) << c.in;
}

TEST(Texture, FileTypeLowerCasesExistingFilesAndLooksAtTheLastThreeLetters) {
    TempDir dir;
    WriteFile(dir / "Picture.XBMP", "x");
    WriteFile(dir / "Old.LBM", "x");
    WriteFile(dir / "notes.txt", "x");
    std::filesystem::create_directory(dir / "Sub.BMP");
    std::string file = dir / "Picture.XBMP", lbm = dir / "Old.LBM", txt = dir / "notes.txt";
    std::string folder = dir / "Sub.BMP", missing = dir / "Missing.BMP";
    EXPECT_EQ(FileType(file), FileKind::Bmp);
    // The path is changed in place, including the temporary folder's part, so only the 12
    // characters of the file name are compared.
    EXPECT_EQ(file.substr(file.size() - 12), "picture.xbmp");
    EXPECT_EQ(FileType(lbm), FileKind::Lbm);
    EXPECT_EQ(FileType(txt), FileKind::Other);
    EXPECT_EQ(FileType(folder), FileKind::Directory);
    // Folders and missing files return before the lower-casing, so their text keeps its capitals.
    EXPECT_EQ(folder.substr(folder.size() - 7), "Sub.BMP");
    EXPECT_EQ(FileType(missing), FileKind::Other);
    EXPECT_EQ(missing.substr(missing.size() - 11), "Missing.BMP");
}

// Names are matched in the letter case of the listing, but messages show the lower-cased path.
// That is why mixed/Clip.bmp is loaded and reported as clip.bmp, while the clip.bmp one folder up
// is skipped.
TEST(Texture, NamesThatAreNeverLoadedAreSkippedWithTheirLowerCasedPath) {
    TempDir dir;
    // The names in other cases sit in a folder of their own: a file system
    // that ignores case holds only one of "clip.bmp" and "Clip.bmp".
    std::filesystem::create_directories(dir / "gfx/mixed");
    for (const char* name : {"colormap.bmp", "colormap_old.bmp", "origin.bmp", "clip.bmp", "region.bmp", "notes.txt",
                             "a.tga", "mixed/Colormap.bmp", "mixed/Clip.bmp", "mixed/ORIGIN.BMP"})
        WriteFile(dir / (std::string("gfx/") + name), OnePixel(10, 20, 30));
    Scan scan = ScanFolder(dir, "gfx");
    EXPECT_EQ(scan.text,
              "Skipping gfx\\a.tga\n"
              "Skipping gfx\\clip.bmp\n"
              "Skipping gfx\\colormap.bmp\n"
              "Skipping gfx\\colormap_old.bmp\n"
              "Loaded 1 pixels from gfx\\mixed\\clip.bmp. (24 bit, weight 1)\n"
              "Loaded 1 pixels from gfx\\mixed\\colormap.bmp. (24 bit, weight 1)\n"
              "Loaded 1 pixels from gfx\\mixed\\origin.bmp. (24 bit, weight 1)\n"
              "Skipping gfx\\notes.txt\n"
              "Skipping gfx\\origin.bmp\n"
              "Skipping gfx\\region.bmp\n");
    ASSERT_EQ(scan.colours.size(), 1u);
    EXPECT_EQ(scan.colours[0].weight, 3.0f);  // Clip.bmp, Colormap.bmp, ORIGIN.BMP
}

// The leading dot matters for folders only: .svn is left out without a message, yet the picture
// .dot.bmp is loaded. The weight comes from the file's own name, however deep its folder lies.
TEST(Texture, SubFoldersAreWalkedAndDotFoldersPassedOverSilently) {
    TempDir dir;
    std::filesystem::create_directories(dir / "gfx/metal/old");
    std::filesystem::create_directories(dir / "gfx/.svn");
    WriteFile(dir / "gfx/.svn/hidden.bmp", OnePixel(1, 1, 1));
    WriteFile(dir / "gfx/.dot.bmp", OnePixel(2, 2, 2));
    WriteFile(dir / "gfx/metal/old/a5_rust.bmp", OnePixel(3, 3, 3));
    WriteFile(dir / "gfx/x0_sky.bmp", OnePixel(4, 4, 4));
    WriteFile(dir / "gfx/tall.bmp", Bmp24(2, 3, std::vector<std::uint8_t>(18, 5)));
    Scan scan = ScanFolder(dir, "gfx");
    EXPECT_EQ(scan.text,
              "Loaded 1 pixels from gfx\\.dot.bmp. (24 bit, weight 1)\n"
              "Loaded 1 pixels from gfx\\metal\\old\\a5_rust.bmp. (24 bit, weight 5)\n"
              "Loaded 6 pixels from gfx\\tall.bmp. (24 bit, weight 1)\n"
              "Loaded 1 pixels from gfx\\x0_sky.bmp. (24 bit, weight 0)\n");
    // The sky's weight 0 leaves no colour; the rust counts five times.
    std::vector<Entry> expected = {{2, 2, 2, 1}, {3, 3, 3, 5}, {5, 5, 5, 6}};
    ASSERT_EQ(scan.colours.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Every picture here is grey, so red stands for all three channels.
        EXPECT_EQ(scan.colours[i].red, expected[i].red);
        EXPECT_EQ(scan.colours[i].weight, expected[i].weight);
    }
}

TEST(Texture, EightBitPicturesContributeTheirPaletteColours) {
    TempDir dir;
    std::filesystem::create_directory(dir / "gfx");
    std::vector<std::uint8_t> palette(768, 0);
    palette[3 * 7 + 0] = 200, palette[3 * 7 + 1] = 100, palette[3 * 7 + 2] = 50;
    palette[3 * 9 + 0] = 200, palette[3 * 9 + 1] = 100, palette[3 * 9 + 2] = 50;  // the same colour again
    WriteFile(dir / "gfx/p8.bmp", Bmp8(3, 1, {7, 9, 7}, palette));
    Scan scan = ScanFolder(dir, "gfx");
    EXPECT_EQ(scan.text, "Loaded 3 pixels from gfx\\p8.bmp. (8 bit, weight 1)\n");
    ASSERT_EQ(scan.colours.size(), 1u);
    EXPECT_EQ(scan.colours[0].red, 200.0f);
    EXPECT_EQ(scan.colours[0].blue, 50.0f);
    // Two pixels use palette entry 7 and one uses entry 9; as both hold one colour, their weights
    // add up to 3.
    EXPECT_EQ(scan.colours[0].weight, 3.0f);
}

// The whole picture is what a run loads; a rectangle is read from the file
// and only its part inside the picture is counted.
TEST(Texture, ARectangleCountsOnlyItsPixelsInsideThePicture) {
    TempDir dir;
    std::filesystem::create_directory(dir / "gfx");
    // Top row 10 20 30, bottom row 40 50 60 (grey levels).
    WriteFile(dir / "gfx/p.bmp", Bmp24(3, 2, {10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40, 50, 50, 50, 60, 60, 60}));
    // The rectangle starts at column 1, row 1 and is 5 wide and 4 high. Only columns 1 and 2 of
    // row 1 lie in the 3 by 2 picture, the greys 50 and 60, yet the message gives the requested
    // size, 5 * 4 = 20.
    Scan scan = CountIn(
        dir, [](PalgenRun& run, ColorTree* tree) { return Lump_LoadBMP(run, tree, "gfx/p.bmp", 1, 1, 5, 4, 2); });
    EXPECT_EQ(scan.text, "Loaded 20 pixels from gfx\\p.bmp. (24 bit, weight 2)\n");
    ASSERT_EQ(scan.colours.size(), 2u);
    // Comparing the sum leaves the order of the two colours open.
    EXPECT_EQ(scan.colours[0].red + scan.colours[1].red, 50.0f + 60.0f);
    EXPECT_EQ(scan.colours[0].weight, 2.0f);
    EXPECT_EQ(scan.colours[1].weight, 2.0f);
}

// An unreadable picture ends the walk there: what was said before stays,
// nothing after it is loaded or said, and the failure says why.
TEST(Texture, UnreadablePicturesEndTheWalk) {
    TempDir dir;
    std::filesystem::create_directory(dir / "gfx");
    WriteFile(dir / "gfx/a.bmp", OnePixel(1, 2, 3));
    WriteFile(dir / "gfx/b.lbm", "FORM");
    WriteFile(dir / "gfx/c.bmp", OnePixel(4, 5, 6));
    std::string folder = dir / "gfx";
    // Each call gets a fresh capture and tree, so the second scan's text holds nothing from the
    // first.
    auto scan = [&](const std::string& expectedText, const std::string& expectedFailure) {
        OutputCapture capture;
        ColorTree* tree = Octree_New();
        EXPECT_EQ(WhyNot(ScanMiptexDir(capture.run(), tree, folder)), expectedFailure);
        EXPECT_EQ(capture.Text(), expectedText);
        Octree_Delete(tree);
    };
    // The folder is passed as a full path here, and messages show it lower-cased, with the
    // backslash the walk puts before each name.
    const std::string first = "Loaded 1 pixels from " + sys::ToLowerAscii(folder) + "\\a.bmp. (24 bit, weight 1)\n";
    // The LBM text is expected twice because it is both printed during the walk and returned as
    // the failure.
    scan(first + "LBM files not supported,    .\n", "LBM files not supported,    .\n");
    std::filesystem::remove(dir / "gfx/b.lbm");
    WriteFile(dir / "gfx/b.bmp", "not a picture at all");
    // A broken BMP fails when its reading result is taken, before anything is printed for it, so
    // only the line for a.bmp remains.
    scan(first, "Invalid BMP file: " + sys::ToLowerAscii(folder) + "\\b.bmp");
}
