/*
 * Checks the base64 text against known vectors and the PNG encoders against Pillow. The PNG test
 * writes one truecolour and one indexed picture of random pixels to a temporary folder, lets a
 * small Python script print what it decodes as hexadecimal, and compares that with the same text
 * made from the source arrays. Without Python and Pillow that test is skipped.
 */
#include "palcheck/png_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "test_support.h"

namespace {

using kvtest::TempDir;
using kvtest::WriteFile;

TEST(Base64, GivesTheStandardTestVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : vectors) EXPECT_EQ(palcheck::Base64(bytes), text) << bytes;
    // The length is given because the third byte is 0 and would end a plain C string. The 24 bits
    // split into 63, 63, 56 and 0, so this also covers '/', which the vectors above do not reach.
    EXPECT_EQ(palcheck::Base64(std::string("\xff\xfe\x00", 3)), "//4A");
}

// Pictures we encode must decode in an independent decoder to the very
// pixels: Pillow, where it is installed.
TEST(EncodePng, DecodesInPillowToTheSamePixels) {
    if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0) GTEST_SKIP() << "python3-pil not installed";
    TempDir dir;
    std::mt19937 random(3);
    const int width = 37, height = 11;
    std::vector<std::uint8_t> rgb(width * height * 3), indices(width * height), palette(768);
    for (auto& byte : rgb) byte = std::uint8_t(random());
    for (auto& byte : indices) byte = std::uint8_t(random());
    // Taken modulo 256, the red values step by 21 from entry to entry, so no two entries share one
    // and a shifted or swapped palette shows up.
    for (int i = 0; i < 768; ++i) palette[i] = std::uint8_t(i * 7 + 1);
    WriteFile(dir / "rgb.png", palcheck::EncodePngRgb(rgb.data(), width, height));
    WriteFile(dir / "indexed.png", palcheck::EncodePngIndexed(indices.data(), width, height, palette.data()));

    // The pixels as Pillow reads them, as hexadecimal text, against ours.
    std::string script = dir / "decode.py";
    WriteFile(script,
              "import sys\nfrom PIL import Image\n"
              "a = Image.open(sys.argv[1]); a.load()\n"
              "b = Image.open(sys.argv[2]); b.load()\n"
              "print(a.mode, a.size, a.tobytes().hex())\n"
              "print(b.mode, b.size, b.tobytes().hex(), bytes(b.getpalette()[:768]).hex())\n");
    auto result = kvtest::Run("/usr/bin/python3", {script, dir / "rgb.png", dir / "indexed.png"}, dir.path());
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    auto hex = [](const std::vector<std::uint8_t>& bytes) {
        std::string text;
        // Two digits and the terminating zero.
        char two[3];
        for (std::uint8_t byte : bytes) {
            std::snprintf(two, sizeof two, "%02x", byte);
            text += two;
        }
        return text;
    };
    // For a picture in mode P the bytes are the indices, not colours, so the palette has to be
    // compared on its own.
    EXPECT_EQ(result.output, "RGB (37, 11) " + hex(rgb) + "\nP (37, 11) " + hex(indices) + " " + hex(palette) + "\n");
}

}  // namespace
