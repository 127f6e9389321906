/*
 * Numbers, shades and draws small colour lists and reads written bitmaps back to check their
 * pixels, palettes and sizes. A shade table needs a list of exactly 256 entries, so the test that
 * makes one pads the list, assigns indices and sorts by them before it creates and writes the
 * table.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "bmpimage/bmpimage.h"
#include "palgen/cmap.h"
#include "palgen_test_util.h"
#include "test_support.h"

using kvtest::TempDir;

TEST(Colormap, PinnedKeepTheirIndicesAndTheRestAreNumberedByFallingHue) {
    OutputCapture capture;
    // Pinned at 0 and 2; greys (hue 0) last in list order.
    ColorList list = MakeList({{128, 128, 128, 1, 500},
                               {255, 0, 0, 1, 500},
                               {0, 0, 255, 1, 0, COLOR_PERM},
                               {0, 255, 0, 1, 500},
                               {9, 9, 9, 1, 500},
                               {255, 0, 1, 1, 500},
                               {1, 2, 3, 1, 2, COLOR_PERM}});
    // Numbering fills the indices the pinned entries leave free, here 1, 3, 4, 5 and 6; the sort
    // then puts the entry with index i at position i.
    Color_AssignIndices(&list);
    Color_SortByIndex(&list);
    std::vector<Entry> out = Contents(list);
    ASSERT_EQ(out.size(), 7u);
    // 0 pinned; 1 (255,0,1) just below 360; 2 pinned; 3 green 120; then hue 0
    // in list order: grey 128, red, grey 9.
    const float expected[][3] = {{0, 0, 255},     {255, 0, 1}, {1, 2, 3}, {0, 255, 0},
                                 {128, 128, 128}, {255, 0, 0}, {9, 9, 9}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(out[size_t(i)].index, i);
        EXPECT_EQ(out[size_t(i)].red, expected[i][0]) << i;
        EXPECT_EQ(out[size_t(i)].blue, expected[i][2]) << i;
    }
    Color_FreeList(&list);
}

TEST(Colormap, ColourTableTakesTheFloorOfEachChannel) {
    TempDir dir;
    OutputCapture capture;
    ColorList list = MakeList({{200.7f, 100.2f, 0.9f, 1, 500}});
    ASSERT_TRUE(Color_PadPalette(&list));
    Color_AssignIndices(&list);
    Color_SortByIndex(&list);
    Cmap cmap;
    ASSERT_TRUE(Cmap_New(&cmap, kShadeRows, kPaletteSize));
    ASSERT_TRUE(Cmap_Create(capture.run(), &list, &cmap));
    ASSERT_TRUE(Cmap_Write(capture.run(), &list, &cmap, dir / "colormap.bmp"));
    BMPImage image;
    ASSERT_TRUE(ReadBMP(dir / "colormap.bmp", &image));
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 64);
    EXPECT_EQ(image.palette[0], 200);
    EXPECT_EQ(image.palette[1], 100);
    EXPECT_EQ(image.palette[2], 0);
    EXPECT_EQ(image.pixels[0], 0);             // row 0 of the colour's column: itself
    // Squared distances to black are about 50321 for the colour and 49152 for a grey of 128.
    EXPECT_EQ(image.pixels[63 * 256], 1);      // row 63, black: nearer the grey fillers than the colour
    EXPECT_EQ(image.pixels[63 * 256 + 5], 1);  // filler columns hold the first grey
    FreeBMP(&image);
    EXPECT_EQ(capture.Text(), "Created color map.\nWrote colormap to " + (dir / "colormap.bmp") + ".\n");
    Color_FreeList(&list);
}

TEST(Colormap, DrawingsOfListsAndTables) {
    TempDir dir;
    OutputCapture capture;
    std::vector<Entry> entries;
    // Each entry has blue 7.9, so a 0 read back as blue can only come from a black row, while red
    // tells the column.
    for (int i = 0; i < 20300; ++i) entries.push_back({float(i % 256), float(i / 256 % 256), 7.9f, 1});
    ColorList list = MakeList(std::vector<Entry>(entries.begin(), entries.begin() + 300));
    ASSERT_TRUE(Color_DrawList(capture.run(), &list, dir / "some.bmp"));
    Color_FreeList(&list);
    list = MakeList(entries);
    ASSERT_TRUE(Color_DrawList(capture.run(), &list, dir / "many.bmp"));
    Color_FreeList(&list);
    EXPECT_EQ(capture.Text(), "Drew 300 (out of 300) colors to " + (dir / "some.bmp") +
                                  ".\nDrew 20000 (out of 20300) colors to " + (dir / "many.bmp") + ".\n");
    BMPImage image;
    ASSERT_TRUE(ReadBMP(dir / "some.bmp", &image));
    EXPECT_EQ(image.width, 256);
    // A band is 5 rows of 256 colours, and there are count / 256 + 1 bands: 300 / 256 + 1 = 2, so
    // 10 rows.
    EXPECT_EQ(image.height, 10);
    // Row 0, column 3 is entry 3; channels truncated; the fifth row of each band black.
    EXPECT_EQ(image.pixels[3 * 3 + 0], 3);
    EXPECT_EQ(image.pixels[3 * 3 + 2], 7);
    // Three bytes make a pixel: this is the blue of column 3 in row 4, the last row of the first
    // band.
    EXPECT_EQ(image.pixels[4 * 256 * 3 + 3 * 3 + 2], 0);
    FreeBMP(&image);
    ASSERT_TRUE(ReadBMP(dir / "many.bmp", &image));
    // Only the 20000 drawn colours count: 20000 / 256 + 1 = 79 bands.
    EXPECT_EQ(image.height, 5 * 79);
    FreeBMP(&image);
}

TEST(Colormap, TablesOfOtherThan256ColoursAreRefused) {
    TempDir dir;
    OutputCapture capture;
    Cmap cmap;
    ASSERT_TRUE(Cmap_New(&cmap, 64, 256));
    ColorList list = MakeList({{1, 2, 3, 1}});
    // With one entry in the list, each operation that needs a full palette refuses in words of its
    // own and prints nothing.
    EXPECT_EQ(WhyNot(Cmap_Create(capture.run(), &list, &cmap)), "Cmap_Create: Palette must contain 256 colors.");
    EXPECT_EQ(WhyNot(Cmap_Write(capture.run(), &list, &cmap, dir / "x.bmp")),
              "Cmap_Write: Palette must be 256 colors.");
    EXPECT_EQ(WhyNot(Cmap_Draw8(&list, &cmap, dir / "x.bmp")), "Cmap_Draw8: Palette must contain 256 colors.");
    EXPECT_EQ(WhyNot(Cmap_Write(capture.run(), &list, &cmap, "")), "Invalid dest name.");
    EXPECT_EQ(WhyNot(Cmap_Draw(&cmap, "")), "Cmap_Draw: Invalid dest.");
    Color_FreeList(&list);
    // Pinned indices that collide leave an index without an entry.
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(Color_AddTuple2(&list, i < 4 ? 0 : i, 0, 0, 0, 0, 1));
    // Entries 0 to 3 all take index 0, so the count of 256 passes while 1, 2 and 3 are missing;
    // the lowest of them is named.
    EXPECT_EQ(WhyNot(Cmap_Draw8(&list, &cmap, dir / "x.bmp")), "Cmap_Draw8: unable to get color 1");
    // None of the refusals may leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.bmp"));
    EXPECT_EQ(capture.Text(), "");
    Color_FreeList(&list);
}
