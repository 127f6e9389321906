/*
 * Checks the three reports, console text, CSV table and HTML page, against one small made-up set.
 * ThreeTextures and GreyPalette build the input with numbers that can be worked out by hand, and
 * single tests change a path, a bit depth or the thumbnails before they call a report. Text is
 * compared in full for the console and the CSV; the page is searched for key pieces, and its
 * embedded pictures are then decoded by Pillow. RankWorstFirst is not called here, so the textures
 * are listed in rank order from the start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "palcheck/html_report.h"
#include "palcheck/png_writer.h"
#include "palcheck/text_reports.h"
#include "test_support.h"

namespace {

using palcheck::TextureRecord;

// Leaves bits at its default of 24 and the thumbnails empty; tests that need others set them
// afterwards.
TextureRecord Texture(const std::string& path, int weight, std::int64_t pixels, double mean, double worst, double psnr,
                      double visible, int entries) {
    TextureRecord record;
    record.path = path;
    record.weight = weight;
    // Filled by position, so the order must follow the fields of TextureFigures.
    record.figures = {pixels, mean, worst, psnr, visible, entries};
    return record;
}

// lava.bmp holds 500 of the 700 units of difference; its fair weight,
// 0.714 * 400 / (100 * 0.286) = 10, is more than a name can give.
palcheck::SetFigures ThreeTextures() {
    palcheck::SetFigures set;
    set.textures = {Texture("lava.bmp", 1, 100, 5.0, 31.4, 28.26, 0.412, 37),
                    Texture("sub/rock.bmp", 2, 200, 1.0, 3.5, 40.04, 0.05, 20),
                    Texture("sky.bmp", 0, 100, 0.0, 0.0, std::numeric_limits<double>::infinity(), 0.0, 3)};
    set.coloursCounted = 1234;
    // Uses entries 0, 5, 10 up to 245, which leaves 256 - 50 = 206 unused. Entry 255 is among the
    // unused ones, entry 5 among the used; the page test relies on both.
    for (int i = 0; i < 50; ++i) set.entriesUsed.set(std::size_t(i * 5));
    return set;
}

palcheck::PaletteSource GreyPalette() {
    palcheck::PaletteSource palette;
    palette.file = "gfx/colormap.bmp";
    // Entry i is the grey i, i, i, so a swatch's expected colour follows from its number.
    for (int i = 0; i < 256; ++i)
        palette.colours[3 * i] = palette.colours[3 * i + 1] = palette.colours[3 * i + 2] = std::uint8_t(i);
    palette.colours[255 * 3 + 1] = 0;  // the magenta key
    palette.lighting.assign(256 * 64, 0);
    // Row 0 maps each column to itself and row 63 maps it to 0, with a linear fade between: column
    // 128 in row 21 gives 128 * 42 / 63 = 85. Column 255 keeps its own index in every row, which
    // makes it the one unshaded colour.
    for (int row = 0; row < 64; ++row)
        for (int column = 0; column < 256; ++column)
            palette.lighting[std::size_t(row * 256 + column)] =
                std::uint8_t(column == 255 ? 255 : column * (63 - row) / 63);
    // Comes last because it is derived from the finished colours and lighting table.
    palette.unshaded = palcheck::UnshadedEntries(palette.colours, palette.lighting);
    return palette;
}

// The mean is (5 * 100 + 1 * 200 + 0 * 100) / 400 = 1.75 and the visible share (41.2 + 10 + 0) /
// 400 = 12.8%. Only lava.bmp gets a hint: rock.bmp would need 0.286 * 100 / (200 * 0.714) = 0.2,
// rounded up to 1, which is below its weight of 2, and sky.bmp has no differences.
TEST(ConsoleSummary, NamesTheSetAndTheWorstTextures) {
    EXPECT_EQ(
        palcheck::ConsoleSummary(ThreeTextures(), GreyPalette()),
        "Palette from gfx/colormap.bmp\n"
        "3 textures, 400 pixels, 1234 colours counted\n"
        "Palette entries used by no texture: 206\n"
        "Mean difference 1.75 (CIEDE2000); pixels visibly off: 12.8%\n"
        "\n"
        "Worst textures   mean  worst   PSNR  visible  weight  entries\n"
        " 1 lava.bmp      5.00  31.40   28.3    41.2%       1       37  rename to a9_lava.bmp (the largest weight)\n"
        " 2 sub/rock.bmp  1.00   3.50   40.0     5.0%       2       20\n"
        " 3 sky.bmp       0.00   0.00    inf     0.0%       0        3\n");
}

TEST(ConsoleSummary, TellsToSaveAnEightBitPictureAs24Bit) {
    palcheck::SetFigures set;
    set.textures = {Texture("pal8.bmp", 1, 4, 12.5, 20.0, 12.0, 1.0, 4),
                    Texture("rock.bmp", 1, 4, 0.0, 0.0, 99.0, 0, 2)};
    // With 8 bits the texture counts as passed through, so FairWeightHint returns nothing although
    // it holds all the differences; the line gives the advice about the bit depth in place of a
    // new name.
    set.textures[0].bits = 8;
    std::string summary = palcheck::ConsoleSummary(set, GreyPalette());
    EXPECT_NE(summary.find(" 1 pal8.bmp    12.50  20.00   12.0   100.0%       1        4  8-bit: save it as 24-bit\n"),
              std::string::npos)
        << summary;
}

TEST(CsvTable, HasARowPerTextureWorstFirst) {
    palcheck::SetFigures set = ThreeTextures();
    // A comma and quotes in the path force the field into quotes, with each inner quote doubled.
    set.textures[1].path = "sub/rock, \"old\".bmp";
    set.textures[2].bits = 8;
    // The visible share is a fraction here, 0.4120, where the console prints 41.2%. Rows without a
    // hint still end in two empty fields, so every row has twelve columns.
    EXPECT_EQ(palcheck::CsvTable(set),
              "rank,path,weight,bits,pixels,mean_ciede2000,worst_ciede2000,psnr_db,visible_share,entries_used,"
              "fair_weight,rename_to\r\n"
              "1,lava.bmp,1,24,100,5.0000,31.4000,28.26,0.4120,37,9,a9_lava.bmp\r\n"
              "2,\"sub/rock, \"\"old\"\".bmp\",2,24,200,1.0000,3.5000,40.04,0.0500,20,,\r\n"
              "3,sky.bmp,0,8,100,0.0000,0.0000,inf,0.0000,3,,\r\n");
}

TEST(UnshadedEntries, AreTheColumnsOfOneIndexThatAreNotBlack) {
    palcheck::PaletteSource palette = GreyPalette();
    EXPECT_TRUE(palette.unshaded.test(255));
    EXPECT_FALSE(palette.unshaded.test(0)) << "black stays black in every row, shaded or not";
    // Column 128 fades from 128 to 0 down the rows, so it is not a single index.
    EXPECT_FALSE(palette.unshaded.test(128));
    EXPECT_EQ(palette.unshaded.count(), 1u);
}

// The page must stand on its own: no address outside it, every picture
// decodable by an independent decoder (Pillow), names escaped.
TEST(HtmlReport, IsSelfContainedAndEveryPictureDecodes) {
    palcheck::SetFigures set = ThreeTextures();
    // Has all three characters that must be escaped in HTML text; the checks below look for the
    // escaped form and for the absence of the raw one.
    set.textures[2].path = "a<b&c>.bmp";
    // The same six pixels serve as 2 by 3 and as 3 by 2, so a picture with width and height
    // exchanged would be noticed in the decoded sizes.
    std::uint8_t rgb[2 * 3 * 3] = {}, indices[6] = {0, 1, 2, 3, 4, 5};
    for (TextureRecord& texture : set.textures) {
        texture.thumbnails.original = palcheck::EncodePngRgb(rgb, 2, 3);
        texture.thumbnails.mapped = palcheck::EncodePngRgb(rgb, 2, 3);
        texture.thumbnails.difference = palcheck::EncodePngIndexed(indices, 3, 2, palcheck::DifferencePalette().data());
    }
    std::string page;
    // The page arrives in pieces through the callback, which appends each to the string at once;
    // page is complete when the call returns.
    palcheck::WriteHtmlReport("gfx", set, GreyPalette(), [&](std::string_view piece) { page += piece; });

    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(page.find("<title>palcheck: gfx</title>"), std::string::npos);
    // The two closing lines are 8 characters each, line breaks included.
    EXPECT_EQ(page.substr(page.size() - 16), "</body>\n</html>\n");
    // Strict on purpose of the test: even a namespace address in an attribute would fail it.
    EXPECT_EQ(page.find("http"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<link"), std::string::npos);
    EXPECT_NE(page.find("<h3>3. a&lt;b&amp;c&gt;.bmp</h3>"), std::string::npos);
    EXPECT_EQ(page.find("a<b"), std::string::npos);

    // The class may carry further words after "swatch", such as "key unshaded unused", so the
    // pattern matches used and unused entries alike; there must be one for each of the 256 palette
    // entries.
    std::regex swatch("class=\"swatch[^\"]*\" style=\"background:#[0-9a-f]{6}\" title=\"[0-9]+: ");
    EXPECT_EQ(std::distance(std::sregex_iterator(page.begin(), page.end(), swatch), std::sregex_iterator()), 256);
    EXPECT_NE(
        page.find(
            "class=\"swatch key unshaded unused\" style=\"background:#ff00ff\" title=\"255: 255, 0, 255 (used by no "
            "texture)\""),
        std::string::npos);
    // Entry 5 is used and shaded, so it has no further class and no note in its title.
    EXPECT_NE(page.find("class=\"swatch\" style=\"background:#050505\" title=\"5: 5, 5, 5\""), std::string::npos);
    EXPECT_NE(page.find("<p class=\"hint\">Its fair share of the palette: weight 9 (the most a name can give); rename "
                        "to a9_lava.bmp</p>"),
              std::string::npos);

    // The lighting table, the scale and three pictures a texture.
    if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0) GTEST_SKIP() << "python3-pil not installed";
    // Reached only with Pillow installed; the text checks above have run by then, even where the
    // rest is skipped.
    kvtest::TempDir dir;
    kvtest::WriteFile(dir / "page.html", page);
    kvtest::WriteFile(dir / "decode.py",
                      "import base64, io, re, sys\nfrom PIL import Image\n"
                      "page = open(sys.argv[1]).read()\n"
                      "for data in re.findall(r'data:image/png;base64,([A-Za-z0-9+/=]+)\"', page):\n"
                      "    image = Image.open(io.BytesIO(base64.b64decode(data, validate=True))); image.load()\n"
                      "    print(image.mode, image.size)\n");
    auto result = kvtest::Run("/usr/bin/python3", {dir / "decode.py", dir / "page.html"}, dir.path());
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    // In page order: the lighting table of 64 rows, the one-row difference scale, then original,
    // mapped and difference for each texture, 2 + 3 * 3 = 11 pictures. Mode P stands for indexed
    // pictures, RGB for truecolour.
    EXPECT_EQ(result.output,
              "P (256, 64)\nP (256, 1)\n"
              "RGB (2, 3)\nRGB (2, 3)\nP (3, 2)\n"
              "RGB (2, 3)\nRGB (2, 3)\nP (3, 2)\n"
              "RGB (2, 3)\nRGB (2, 3)\nP (3, 2)\n");
}

}  // namespace
