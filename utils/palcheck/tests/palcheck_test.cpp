// palcheck as a program: on a set worked out by hand, and on generated sets
// against palfit's own 8-bit pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "bmp_bytes.h"
#include "program_paths.h"
#include "test_support.h"

namespace {

using kvtest::TempDir;

std::string Palette(const std::vector<std::uint8_t>& firstEntries) {
    std::string act(768, '\0');
    for (std::size_t i = 0; i < firstEntries.size(); ++i) act[i] = char(firstEntries[i]);
    return act;
}

// A texture folder with its palette.
void MakeGfx(const TempDir& dir, const std::string& palette) {
    std::filesystem::create_directories(dir.path() / "gfx");
    kvtest::WriteFile(dir.path() / "gfx" / "palette.act", palette);
}

kvtest::RunResult Palcheck(const TempDir& dir, const std::vector<std::string>& args) {
    return kvtest::Run(kvtest::ToolPath("palcheck"), args, dir.path(), 120);
}

// A palette of black alone: the white pixel of
// white_dot.bmp becomes black, 100 CIEDE2000 apart (lightness 100 against 0,
// weighed by 1 at the mean lightness of 50); its mean over four pixels is
// 25, its PSNR 10 log10(4) = 6.02 dB (three channels of one pixel in four
// 255 off). dark.bmp maps exactly. Two colours are counted, one entry used.
TEST(PalcheckProgram, ReportsASetWorkedOutByHand) {
    TempDir dir;
    MakeGfx(dir, Palette({}));
    kvtest::WriteFile(dir.path() / "gfx" / "white_dot.bmp",
                      kvtest::Bmp24(2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255}));
    kvtest::WriteFile(dir.path() / "gfx" / "dark.bmp", kvtest::Bmp24(1, 1, {0, 0, 0}));
    kvtest::WriteFile(dir.path() / "gfx" / "clip.bmp", kvtest::Bmp24(1, 1, {9, 9, 9}));

    auto result = Palcheck(dir, {"--csv", "figures.csv", "gfx"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output,
              "Palcheck v. 1.0\n"
              "Palette from gfx/palette.act\n"
              "2 textures, 5 pixels, 2 colours counted\n"
              "Palette entries used by no texture: 255\n"
              "Mean difference 20.00 (CIEDE2000); pixels visibly off: 20.0%\n"
              "\n"
              "Worst textures    mean  worst   PSNR  visible  weight  entries\n"
              " 1 white_dot.bmp 25.00 100.00    6.0    25.0%       1        1\n"
              " 2 dark.bmp       0.00   0.00    inf     0.0%       1        1\n"
              "Wrote gfx/palcheck.html\n"
              "Wrote figures.csv\n");
    EXPECT_EQ(kvtest::ReadFile(dir.path() / "figures.csv"),
              "rank,path,weight,bits,pixels,mean_ciede2000,worst_ciede2000,psnr_db,visible_share,entries_used,"
              "fair_weight,rename_to\r\n"
              "1,white_dot.bmp,1,24,4,25.0000,100.0000,6.02,0.2500,1,,\r\n"
              "2,dark.bmp,1,24,1,0.0000,0.0000,inf,0.0000,1,,\r\n");

    // The page opens in an independent reader of its pictures.
    if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0) GTEST_SKIP() << "python3-pil not installed";
    kvtest::WriteFile(dir.path() / "decode.py",
                      "import base64, io, re, sys\nfrom PIL import Image\n"
                      "page = open(sys.argv[1]).read()\n"
                      "sizes = [Image.open(io.BytesIO(base64.b64decode(d, validate=True))).size\n"
                      "         for d in re.findall(r'data:image/png;base64,([A-Za-z0-9+/=]+)\"', page)]\n"
                      "print(page.count('<section class=\"texture\">'), sizes)\n");
    auto decoded = kvtest::Run("/usr/bin/python3", {"decode.py", "gfx/palcheck.html"}, dir.path());
    EXPECT_EQ(decoded.output, "2 [(256, 1), (2, 2), (2, 2), (2, 2), (1, 1), (1, 1), (1, 1)]\n");
}

// Without <gfx8> palcheck maps every pixel as palfit does: the figures of
// both runs are the same, byte for byte, on random textures and palettes.
TEST(PalcheckProgram, MapsAsPalfitDoes) {
    std::mt19937 random(5);
    for (int round = 0; round < 3; ++round) {
        TempDir dir;
        std::vector<std::uint8_t> palette(768);
        for (auto& channel : palette) channel = std::uint8_t(random() % 4 * 85);
        MakeGfx(dir, Palette(palette));
        for (int t = 0; t < 6; ++t) {
            int width = 1 + int(random() % 40), height = 1 + int(random() % 40);
            std::vector<std::uint8_t> rgb(std::size_t(width * height * 3));
            for (auto& channel : rgb) channel = std::uint8_t(random());
            rgb[0] = 255, rgb[1] = 0, rgb[2] = 255;  // the magenta key
            kvtest::WriteFile(dir.path() / "gfx" / ("t" + std::to_string(t) + ".bmp"),
                              kvtest::Bmp24(width, height, rgb));
        }
        auto palfit = kvtest::Run(kvtest::ToolPath("palfit"), {"gfx", "gfx8"}, dir.path(), 120);
        ASSERT_EQ(palfit.exitStatus, 0) << palfit.output;
        ASSERT_EQ(Palcheck(dir, {"--csv", "given.csv", "gfx", "gfx8"}).exitStatus, 0);
        ASSERT_EQ(Palcheck(dir, {"--csv", "mapped.csv", "gfx"}).exitStatus, 0);
        EXPECT_EQ(kvtest::ReadFile(dir.path() / "given.csv"), kvtest::ReadFile(dir.path() / "mapped.csv"));
    }
}

TEST(PalcheckProgram, GoesOnPastATextureItCannotReadAndEndsWithStatusOne) {
    TempDir dir;
    MakeGfx(dir, Palette({}));
    kvtest::WriteFile(dir.path() / "gfx" / "broken.bmp", "BM not a picture");
    kvtest::WriteFile(dir.path() / "gfx" / "fine.bmp", kvtest::Bmp24(1, 1, {0, 0, 0}));
    auto result = Palcheck(dir, {"gfx"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.output.find("Error: broken.bmp: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("1 textures, 1 pixels"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Wrote gfx/palcheck.html\n"), std::string::npos) << result.output;
}

}  // namespace
