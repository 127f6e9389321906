/*
 * Runs the texture checks against real folders in a temporary directory and records the messages
 * they show. The fixture starts from a set that passes, and each test then adds, removes or
 * damages files before calling CheckTextureSet or PrepareTextureFolder. Results are judged by the
 * return value, the recorded messages and what is left on disk. Two further groups test the header
 * reader and the power-of-two rule directly, without the fixture.
 */
#include "kv_wexel/core/texture_checks.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "bmp_bytes.h"
#include "recording_ui.h"
#include "test_support.h"

namespace kvwexel {
namespace {

namespace fs = std::filesystem;
// The checks read the headers alone: pictures of headers only serve.
using kvtest::BmpHeadersOnly;

// Passes all three checks: 24 bits deep, both sides at least 16 and a multiple of 16, and both a
// power of two.
const std::string kGoodTexture = BmpHeadersOnly(16, 16, 24);

// GoogleTest builds a new fixture object for each test, so files and recorded messages do not
// carry over from one test to the next.
class TextureChecks : public ::testing::Test {
protected:
    // Must stay ahead of the path members: members are initialized in declaration order, and the
    // paths below are built from it.
    kvtest::TempDir temp;
    std::string mapFolder = temp / "mymapset";
    std::string toolDir = temp / "KVtools";
    std::string gfx = mapFolder + "\\gfx";
    kvwexel_test::RecordingUi ui;

    // Leaves a set that passes without a message. The tool folder has no clip.bmp yet, so a test
    // that removes the one in gfx must supply a source or expect ClipMissing.
    void SetUp() override {
        fs::create_directories(fs::path(mapFolder) / "gfx");
        fs::create_directories(fs::path(toolDir) / "files");
        Put("clip.bmp", kGoodTexture);
    }
    void Put(const std::string& name, const std::string& bytes) {
        kvtest::WriteFile(fs::path(mapFolder) / "gfx" / name, bytes);
    }
    // The count covers every message since the test began, so earlier steps must have been silent.
    // The ASSERT guards the indexing below it, but leaves only this helper, not the calling test.
    void ExpectOneMessage(const std::string& title, const std::string& text, MessageIcon icon) {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, title);
        EXPECT_EQ(ui.messages[0].text, text);
        EXPECT_EQ(ui.messages[0].icon, icon);
    }
};

// b_24x24.bmp breaks the size rule, since 24 % 16 is 8, yet no size message follows: a depth fault
// ends the report first.
TEST_F(TextureChecks, DepthComesFirstAndNamesOnlyTheWrongDepth) {
    Put("a_8bit.bmp", BmpHeadersOnly(256, 256, 8));
    Put("b_24x24.bmp", BmpHeadersOnly(24, 24, 24));
    EXPECT_FALSE(CheckTextureSet(ui, toolDir, mapFolder));
    ExpectOneMessage("BMP files in wrong format",
                     "The following BMP files are not in 24-bit format:\n"
                     "a_8bit.bmp\n"
                     "\nPlease convert these images to 24-bit BMP format\n"
                     "with an image editor such as IrfanView.",
                     MessageIcon::Warning);
}

// Three ways to fail: a height of -16 is below 16, a height of 8 is too, and a width of 40 leaves
// 8 when divided by 16. The 32x64 picture passes. The expected order ignores case; by byte value
// Top_down.bmp would come first.
TEST_F(TextureChecks, SizesBelowOrBetweenSixteens) {
    Put("Top_down.bmp", BmpHeadersOnly(16, -16, 24));
    Put("strip.bmp", BmpHeadersOnly(16, 8, 24));
    Put("ok.bmp", BmpHeadersOnly(32, 64, 24));
    Put("odd.bmp", BmpHeadersOnly(40, 32, 24));
    EXPECT_FALSE(CheckTextureSet(ui, toolDir, mapFolder));
    ExpectOneMessage("BMP files with wrong size",
                     "The following BMP files either have dimensions that are not\n"
                     "multiples of 16 or are smaller than 16x16 pixels:\n"
                     "odd.bmp\nstrip.bmp\nTop_down.bmp\n"
                     "\nPlease resize these images to multiple-of-16\n"
                     "(preferrably power-of-2) dimensions of at least 16x16 pixels\n"
                     "with an image editor such as IrfanView.",
                     MessageIcon::Warning);
}

// 48 and 96 are multiples of 16 but not powers of two, so only the last check catches them. It
// informs and still returns true.
TEST_F(TextureChecks, SidesThatAreNoPowerOfTwoOnlyAdvise) {
    Put("wide48.bmp", BmpHeadersOnly(48, 48, 24));
    Put("tall.bmp", BmpHeadersOnly(64, 96, 24));
    EXPECT_TRUE(CheckTextureSet(ui, toolDir, mapFolder));
    ExpectOneMessage("BMP files with non-power-of-2 dimensions",
                     "The following BMP files have non-power-of-2 dimensions:\n"
                     "tall.bmp\nwide48.bmp\n"
                     "\nAlthough Korvane 1.3 allows textures of these dimensions on\n"
                     "non-3DFX video cards, there may be mipmapping artifacts.\n"
                     "Please consider resizing these images to power-of-2 dimensions of\n"
                     "at least 16x16 pixels with an image editor such as IrfanView.",
                     MessageIcon::Information);
}

// Apart from the text posing as a BMP, the pictures here are 8 bits deep, so any that was not
// passed over would raise the depth message.
TEST_F(TextureChecks, WhatTheChecksPassOver) {
    Put("colormap.bmp", BmpHeadersOnly(16, 16, 8));  // the palette picture
    Put("not_a_bmp.bmp", "GIF89a and then some bytes of a picture of another kind....");
    // 30 bytes end inside the information header, so no headers can be read and the file is left
    // out of the lists.
    Put("short.bmp", BmpHeadersOnly(16, 16, 8).substr(0, 30));
    // An information header of 124 bytes is not the 40-byte kind the reader accepts.
    Put("v5header.bmp", BmpHeadersOnly(16, 16, 8, 124));
    Put("picture.txt", BmpHeadersOnly(16, 16, 8));
    // Matches *.bmp by name, but folders are skipped before any attempt to read them.
    fs::create_directories(fs::path(mapFolder) / "gfx" / "folder.bmp");
    EXPECT_TRUE(CheckTextureSet(ui, toolDir, mapFolder));
    EXPECT_TRUE(ui.messages.empty());
}

// Two different rules meet here: the *.bmp pattern ignores case and so finds UPPER.BMP, while the
// exemption for colormap.bmp compares exactly and so does not spare ColorMap.bmp.
TEST_F(TextureChecks, NamesAreMatchedAsWindowsMatchesThem) {
    Put("ColorMap.bmp", BmpHeadersOnly(16, 16, 8));  // not the palette picture's exact name
    Put("UPPER.BMP", BmpHeadersOnly(16, 16, 8));
    EXPECT_FALSE(CheckTextureSet(ui, toolDir, mapFolder));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(":\nColorMap.bmp\nUPPER.BMP\n\n"), std::string::npos) << ui.messages[0].text;
}

// gfx does not stay empty: the preparation copies in the tool folder's clip.bmp, which then passes
// the checks as the only picture.
TEST_F(TextureChecks, AnEmptyGfxFolderPasses) {
    fs::remove(fs::path(mapFolder) / "gfx" / "clip.bmp");
    kvtest::WriteFile(fs::path(toolDir) / "clip.bmp", kGoodTexture);
    EXPECT_TRUE(CheckTextureSet(ui, toolDir, mapFolder));
    EXPECT_TRUE(ui.messages.empty());
}

// With gfx gone, the call has to create the folder, fetch the clip and then check it. The two
// sources differ in depth, so the failure and the copied bytes both show which one was taken.
TEST_F(TextureChecks, TheGfxFolderAndItsClipAreMadeReady) {
    fs::remove_all(fs::path(mapFolder) / "gfx");
    // The tool folder's own clip.bmp wins over the one in files; the copy
    // is then checked like any picture.
    kvtest::WriteFile(fs::path(toolDir) / "clip.bmp", BmpHeadersOnly(16, 16, 8));
    kvtest::WriteFile(fs::path(toolDir) / "files" / "clip.bmp", kGoodTexture);
    EXPECT_FALSE(CheckTextureSet(ui, toolDir, mapFolder));
    EXPECT_EQ(kvtest::ReadFile(fs::path(mapFolder) / "gfx" / "clip.bmp"), BmpHeadersOnly(16, 16, 8));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(":\nclip.bmp\n\n"), std::string::npos);
}

// Walks through the states in one test. The ready cases must show nothing, because the final
// helper call expects exactly one message in total.
TEST_F(TextureChecks, TheStatesOfThePreparation) {
    EXPECT_EQ(PrepareTextureFolder(ui, mapFolder, toolDir), TextureFolderState::TextureFolderReady);

    fs::remove(fs::path(mapFolder) / "gfx" / "clip.bmp");
    // Not a picture at all: the preparation only needs a clip that can be opened, and leaves
    // judging its headers to CheckTextureSet.
    kvtest::WriteFile(fs::path(toolDir) / "files" / "clip.bmp", "from files");
    EXPECT_EQ(PrepareTextureFolder(ui, mapFolder, toolDir), TextureFolderState::TextureFolderReady);
    EXPECT_EQ(kvtest::ReadFile(fs::path(mapFolder) / "gfx" / "clip.bmp"), "from files");
    EXPECT_TRUE(ui.messages.empty());

    fs::remove(fs::path(mapFolder) / "gfx" / "clip.bmp");
    fs::remove(fs::path(toolDir) / "files" / "clip.bmp");
    EXPECT_EQ(PrepareTextureFolder(ui, mapFolder, toolDir), TextureFolderState::ClipMissing);
    ExpectOneMessage("Error",
                     toolDir + "\\files\\clip.bmp not found!\nPlease restore this file to your KVtools folder!",
                     MessageIcon::Error);
}

// The missing map folder must be reported before gfx is made, and must not itself be created.
TEST_F(TextureChecks, AMissingMapFolderStopsEverything) {
    EXPECT_EQ(PrepareTextureFolder(ui, temp / "nowhere", toolDir), TextureFolderState::MapFolderMissing);
    ExpectOneMessage("Error", "That folder does not exist!", MessageIcon::Error);
    EXPECT_FALSE(fs::exists(temp / "nowhere"));
}

// A plain file at the map folder's path does exist, so the first test lets it through, and making
// gfx beneath it is what fails.
TEST_F(TextureChecks, AGfxFolderThatCannotBeMade) {
    const std::string notAFolder = temp / "file";
    kvtest::WriteFile(notAFolder, "x");
    EXPECT_EQ(PrepareTextureFolder(ui, notAFolder, toolDir), TextureFolderState::GfxNotCreated);
    ExpectOneMessage("Error", "Couldn't create folder " + notAFolder + "\\gfx!\nPlease check folder permissions!",
                     MessageIcon::Error);
}

TEST_F(TextureChecks, PathsLongerThanTheBufferAreRefused) {
    // A map folder whose gfx\clip.bmp takes exactly 259 bytes fits...
    const std::string prefix = temp / "";
    // The tail \gfx\clip.bmp takes 13 bytes. With a prefix of 20 bytes, for example, 226 letters
    // fill the path up to 259.
    const std::string longFolder =
        prefix + std::string(259 - prefix.size() - std::string("\\gfx\\clip.bmp").size(), 'm');
    fs::create_directories(fs::path(longFolder) / "gfx");
    kvtest::WriteFile(fs::path(longFolder) / "gfx" / "clip.bmp", kGoodTexture);
    EXPECT_TRUE(CheckTextureSet(ui, toolDir, longFolder));
    EXPECT_TRUE(ui.messages.empty());

    // ...a picture with a longer name does not.
    kvtest::WriteFile(fs::path(longFolder) / "gfx" / "clip2.bmp", kGoodTexture);
    // clip2.bmp brings the path to 260 bytes. That stops the check at once, before any depth or
    // size report.
    EXPECT_FALSE(CheckTextureSet(ui, toolDir, longFolder));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "The path " + longFolder +
                                       "\\gfx\\clip2.bmp is too long.\n"
                                       "A path may have at most 259 characters.");

    // One more byte in the folder: refused before anything is made.
    const std::string longer = longFolder + "x";
    // The folder must exist, so that its length and not its absence causes the refusal; both give
    // MapFolderMissing.
    fs::create_directories(longer);
    EXPECT_EQ(PrepareTextureFolder(ui, longer, toolDir), TextureFolderState::MapFolderMissing);
    EXPECT_FALSE(fs::exists(fs::path(longer) / "gfx"));
    // The clip2.bmp message from above plus the one for this folder.
    EXPECT_EQ(ui.messages.size(), 2u);
}

// Each read overwrites the same x.bmp, so the cases differ only in the bytes written.
TEST(TextureHeaders, ReadsOnlyWhatItNeeds) {
    kvtest::TempDir temp;
    const auto read = [&](const std::string& bytes) {
        kvtest::WriteFile(temp / "x.bmp", bytes);
        return ReadBmpHeaders(temp / "x.bmp");
    };
    const auto headers = read(BmpHeadersOnly(64, -32, 24));
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->width, 64);
    // The sign of a top-down picture's height is kept, which is why such a picture later fails the
    // size check.
    EXPECT_EQ(headers->height, -32);
    EXPECT_EQ(headers->bits, 24);
    // 54 bytes are the 14-byte file header plus the 40-byte information header. One byte less is
    // refused, and so is a file shorter than the file header alone.
    EXPECT_TRUE(read(BmpHeadersOnly(16, 16, 8).substr(0, 54)));
    EXPECT_FALSE(read(BmpHeadersOnly(16, 16, 8).substr(0, 53)));
    EXPECT_FALSE(read(BmpHeadersOnly(16, 16, 8).substr(0, 13)));
    // Only the signature is wrong here: BMP files begin with "BM".
    EXPECT_FALSE(read("MB" + BmpHeadersOnly(16, 16, 8).substr(2)));
    EXPECT_FALSE(read(BmpHeadersOnly(16, 16, 8, 12)));
    EXPECT_FALSE(read(BmpHeadersOnly(16, 16, 8, 108)));
    EXPECT_FALSE(ReadBmpHeaders(temp / "missing.bmp"));
    // A folder's path yields no headers, just as a missing file does.
    EXPECT_FALSE(ReadBmpHeaders(temp.path().string()));
}

TEST(TextureHeaders, PowersOfTwoFromTwoTo16384) {
    for (std::int32_t n : {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384}) {
        EXPECT_TRUE(IsPowerOfTwo(n)) << n;
    }
    // 1, 32768, 65536 and 1 << 30 are true powers of two that lie outside the accepted range.
    // INT_MIN has a single bit set, so only the lower bound keeps it out.
    for (std::int32_t n : {0, 1, 3, 6, 48, 96, 16383, 32768, 65536, 1 << 30, -2, -16, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(IsPowerOfTwo(n)) << n;
    }
}

}  // namespace
}  // namespace kvwexel
