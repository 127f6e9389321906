/*
 * Tests the BMP reader, writer and in-memory view against expected bytes and colours, fixture
 * files, Pillow and each other. RawBmp builds files with chosen header fields, which lets the
 * tests reach refusals and cut files. The last two tests hold ViewBMP to ReadBMP, row by row on
 * generated files and message by message on refused ones, so a change to one reader must be
 * matched in the other. Files are written into a TempDir, and pictures that were made or read
 * successfully are released with FreeBMP.
 */
#include "bmpimage/bmpimage.h"
#include "bmpimage/bmpview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <span>

#include "bmp_bytes.h"
#include "sys/fs.h"
#include "test_support.h"

using kvtest::Le16;
using kvtest::Le32;
using kvtest::ReadFile;
using kvtest::TempDir;
using kvtest::WriteFile;

namespace {

// A BMP file built field by field, for headers no writer would produce.
struct RawBmp {
    // The defaults form a readable file of one 24-bit pixel: the offset 54 is the length of both
    // headers, and the pixel's 3 bytes are padded to the 4 of the payload. infoSize is only the
    // number written; the header itself stays 40 bytes long whatever it says.
    std::uint32_t infoSize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t pixelOffset = 54;
    std::string payload = std::string(4, '\0');  // everything after the information header

    // The information header adds up to 4 + 4 + 4 + 2 + 2 + 4 + 20 = 40 bytes, the last 20 being
    // fields left at zero. The file size is taken from the real length, so it stays right even
    // when a test makes other fields wrong.
    std::string Bytes() const {
        std::string info = Le32(infoSize) + Le32(std::uint32_t(width)) + Le32(std::uint32_t(height)) + Le16(1) +
                           Le16(bits) + Le32(compression) + std::string(20, '\0');
        std::string body = info + payload;
        return "BM" + Le32(14 + std::uint32_t(body.size())) + Le32(0) + Le32(pixelOffset) + body;
    }
};

// Why an operation failed; "succeeded" when it did not fail.
std::string WhyNot(const sys::Outcome& outcome) { return outcome ? "succeeded" : outcome.Why(); }

// Copies width x height pixels and leaves out the extra byte at the end of the buffer, which
// NewBMP does not set and which must not enter a comparison.
std::vector<std::uint8_t> Pixels(const BMPImage& image) {
    size_t n = size_t(image.width) * size_t(image.height) * (image.bits == 8 ? 1 : 3);
    return {image.pixels, image.pixels + n};
}

// Empty for a picture without a palette, so comparing two results also shows when only one of them
// has one.
std::vector<std::uint8_t> Palette(const BMPImage& image) {
    if (!image.palette) return {};
    return {image.palette, image.palette + 768};
}

// The colour the fixture maker drew at (x, y); see fixtures/make_fixtures.sh.
std::array<int, 3> Pattern(int x, int y, int levels) {
    // Spreads the levels evenly over 0 to 255, so levels must be at least 2. With 256 levels the
    // step is 1 and (4, 2) gives 4, 2, 12; with 5 levels the step is 63 and (6, 2) gives 63, 126,
    // 189.
    int step = 255 / (levels - 1);
    return {x % levels * step, y % levels * step, (x * y + x) % levels * step};
}

std::array<int, 3> ColourAt(const BMPImage& image, int x, int y) {
    const std::uint8_t* p;
    // An 8-bit pixel is an index into the palette. Looking the colour up lets one expectation
    // serve both depths, whatever order a writer gave its palette.
    if (image.bits == 8) p = image.palette + 3 * image.pixels[y * image.width + x];
    else p = image.pixels + 3 * (y * image.width + x);
    return {p[0], p[1], p[2]};
}

TEST(ReadBMP, ReadsPicturesOfOtherWriters) {
    struct Case {
        const char* file;
        int bits, width, height, levels;
    } cases[] = {
        {"im_24_5x3.bmp", 24, 5, 3, 256},  {"pil_24_5x3.bmp", 24, 5, 3, 256},     {"im_8_37x29.bmp", 8, 37, 29, 5},
        {"pil_8_37x29.bmp", 8, 37, 29, 5}, {"topdown_24_5x3.bmp", 24, 5, 3, 256},
    };
    // Both widths need padding: 5 pixels of 24 bits fill 15 of 16 bytes, 37 pixels of 8 bits fill
    // 37 of 40. A reader that missed it would shift the rows after the first. The top-down file
    // must give the same picture as the bottom-up ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        BMPImage image;
        ASSERT_TRUE(ReadBMP(std::string(KV_FIXTURES) + "/" + c.file, &image));
        ASSERT_EQ(image.bits, c.bits);
        ASSERT_EQ(image.width, c.width);
        ASSERT_EQ(image.height, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(ColourAt(image, x, y), Pattern(x, y, c.levels)) << x << "," << y;
        FreeBMP(&image);
    }
}

TEST(WriteBMP, TwentyFourBitLayoutByteForByte) {
    TempDir dir;
    BMPImage image;
    ASSERT_TRUE(NewBMP(2, 2, 24, &image));
    const std::uint8_t pixels[] = {1, 2, 3, 4,  5,  6,    // top row: (1,2,3) (4,5,6)
                                   7, 8, 9, 10, 11, 12};  // bottom row
    std::copy(std::begin(pixels), std::end(pixels), image.pixels);
    ASSERT_TRUE(WriteBMP(dir / "x.bmp", &image));
    FreeBMP(&image);

    // Each row has 2 * 3 = 6 bytes of pixels and 2 of padding, so the rows take 16 bytes and the
    // file 54 + 16 = 70.
    std::string expected = "BM" + Le32(70) + Le32(0) + Le32(54) +                         // file header
                           Le32(40) + Le32(2) + Le32(2) + Le16(1) + Le16(24) + Le32(0) +  // info header
                           Le32(16) + Le32(0) + Le32(0) + Le32(0) + Le32(0) +
                           std::string("\x09\x08\x07\x0c\x0b\x0a\0\0", 8) +  // bottom row first, blue-green-red
                           std::string("\x03\x02\x01\x06\x05\x04\0\0", 8);
    EXPECT_EQ(ReadFile(dir / "x.bmp"), expected);
}

TEST(WriteBMP, EightBitLayout) {
    TempDir dir;
    BMPImage image;
    ASSERT_TRUE(NewBMP(64, 64, 8, &image));
    // Entry i gets red i, green i + 1 and blue i + 2, wrapping at 256, so exchanged channels
    // cannot go unnoticed.
    for (int i = 0; i < 768; ++i) image.palette[i] = std::uint8_t(i / 3 + i % 3);
    for (int i = 0; i < 64 * 64; ++i) image.pixels[i] = std::uint8_t(i);
    ASSERT_TRUE(WriteBMP(dir / "x.bmp", &image));
    FreeBMP(&image);

    std::string bytes = ReadFile(dir / "x.bmp");
    // 14 + 40 + 1024 + 64 * 64 = 5174; rows of 64 bytes need no padding.
    ASSERT_EQ(bytes.size(), 5174u);
    EXPECT_EQ(bytes.substr(0, 14), "BM" + Le32(5174) + Le32(0) + Le32(1078));
    // The length of the rows, the two resolution fields left at zero, and the two colour counts.
    EXPECT_EQ(bytes.substr(34, 20), Le32(4096) + Le32(0) + Le32(0) + Le32(256) + Le32(256));
    EXPECT_EQ(bytes.substr(54 + 4 * 7, 4), std::string("\x09\x08\x07\0", 4));  // entry 7: red 7, green 8, blue 9
    // 63 * 64 = 4032 is 192 in a byte, while the top row would begin with 0, so the two orders can
    // be told apart.
    EXPECT_EQ(std::uint8_t(bytes[1078]), std::uint8_t(63 * 64));               // bottom row first
}

TEST(WriteBMP, ReadsBackIdenticallyForEveryWidth) {
    TempDir dir;
    // A fixed seed yields the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int bits : {8, 24}) {
        // These widths meet each padding from 0 to 3 bytes at both depths. Width 0 leaves a file
        // of headers and, at 8 bits, a colour table, with no rows.
        for (int width = 0; width <= 9; ++width) {
            SCOPED_TRACE(std::to_string(bits) + " bits, width " + std::to_string(width));
            BMPImage written;
            ASSERT_TRUE(NewBMP(width, 3, bits, &written));
            for (auto& p : std::span(written.pixels, size_t(width) * 3 * (bits / 8))) p = std::uint8_t(random());
            if (written.palette)
                for (auto& p : std::span(written.palette, 768)) p = std::uint8_t(random());
            ASSERT_TRUE(WriteBMP(dir / "x.bmp", &written));
            int bytesPerPixel = bits / 8;
            // Worked out here instead of through PaddedRowLength, so that a mistake there shows up
            // in the file size.
            int padded = (bytesPerPixel * width + 3) / 4 * 4;
            EXPECT_EQ(ReadFile(dir / "x.bmp").size(), size_t((bits == 8 ? 1078 : 54) + 3 * padded));

            BMPImage read;
            ASSERT_TRUE(ReadBMP(dir / "x.bmp", &read));
            EXPECT_EQ(read.bits, bits);
            EXPECT_EQ(read.width, width);
            EXPECT_EQ(read.height, 3);
            EXPECT_EQ(Pixels(read), Pixels(written));
            EXPECT_EQ(Palette(read), Palette(written));
            FreeBMP(&read);
            FreeBMP(&written);
        }
    }
}

TEST(ReadBMP, ShortColourTableTakesTheBytesThatFollow) {
    TempDir dir;
    RawBmp raw;
    raw.bits = 8;
    raw.width = 2;
    raw.height = 1;
    // The offset points into the 1024 bytes that are read as the colour table, so the row's bytes
    // serve twice: as palette entry 2 and as pixels.
    raw.pixelOffset = 54 + 8;  // two stored entries, then the row
    // The filler brings the payload to 1036 bytes. Without it the file would end inside the 1024
    // bytes of the table and be refused.
    raw.payload =
        std::string("\x03\x02\x01\0\x06\x05\x04\0", 8) + std::string("\x01\x00\0\0", 4) + std::string(1024, '\x7f');
    WriteFile(dir.path() / "x.bmp", raw.Bytes());
    BMPImage image;
    ASSERT_TRUE(ReadBMP(dir / "x.bmp", &image));
    EXPECT_EQ(Pixels(image), (std::vector<std::uint8_t>{1, 0}));
    EXPECT_EQ(Palette(image)[3], 4);  // entry 1 from the stored table
    EXPECT_EQ(Palette(image)[6], 0);  // entry 2 is the first pixel row, read as blue 1, green 0, red 0
    EXPECT_EQ(Palette(image)[8], 1);
    FreeBMP(&image);
}

TEST(ReadBMP, MissingPixelRowsAreBlack) {
    TempDir dir;
    RawBmp raw;
    raw.width = 2;
    raw.height = 3;
    raw.payload = std::string("\x0a\x0b\x0c\x0d\x0e\x0f\0\0", 8);  // only the bottom row is there
    WriteFile(dir.path() / "x.bmp", raw.Bytes());
    BMPImage image;
    ASSERT_TRUE(ReadBMP(dir / "x.bmp", &image));
    std::vector<std::uint8_t> expected(18, 0);
    // A row takes 2 * 3 = 6 bytes, so the bottom one of three starts at byte 12. Its pixels are
    // turned from blue-green-red, and the 12 bytes above stay zero.
    std::copy_n(std::vector<std::uint8_t>{0x0c, 0x0b, 0x0a, 0x0f, 0x0e, 0x0d}.begin(), 6, expected.begin() + 12);
    EXPECT_EQ(Pixels(image), expected);
    FreeBMP(&image);
}

TEST(ReadBMP, ZeroHeightNeverLooksAtCompression) {
    TempDir dir;
    RawBmp raw;
    raw.height = 0;
    // With a height of 1 this compression is refused, as comp3.bmp in RefusalsSayWhy shows.
    // Without rows there is nothing to decode, and the file has to be accepted.
    raw.compression = 3;
    WriteFile(dir.path() / "x.bmp", raw.Bytes());
    BMPImage image;
    ASSERT_TRUE(ReadBMP(dir / "x.bmp", &image));
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.width, 1);
    FreeBMP(&image);
}

TEST(FreeBMP, SecondCallDoesNothing) {
    BMPImage image;
    ASSERT_TRUE(NewBMP(3, 2, 8, &image));
    FreeBMP(&image);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.palette, nullptr);
    // Only the pointers are cleared; depth and sides keep their values.
    EXPECT_EQ(image.width, 3);
    FreeBMP(&image);
}

TEST(ReadBMP, RefusalsSayWhy) {
    TempDir dir;
    // Starts from the readable one-pixel file and lets a case change just the fields it is about,
    // so the refusal comes from that change.
    auto raw = [](auto change) {
        RawBmp r;
        change(r);
        return r.Bytes();
    };
    struct Case {
        std::string name, bytes, message;
    } cases[] = {
        {"short.bmp", "BM\1\0\0\0", "Unable to read in bitmap header."},
        {"notbmp.bmp", "PK" + std::string(60, '\0'), "Invalid BMP file: DIR/notbmp.bmp"},
        {"shortinfo.bmp", raw([](RawBmp&) {}).substr(0, 40), "Unable to read bitmap info header."},
        {"v4.bmp", raw([](RawBmp& r) { r.infoSize = 108; }), "We only support the info bitmap type."},
        {"bits32.bmp", raw([](RawBmp& r) { r.bits = 32; }), "BPP 32 not supported."},
        {"rle4.bmp", raw([](RawBmp& r) {
             r.bits = 8;
             r.compression = 2;
             // Long enough for the 1024 bytes of the colour table; otherwise the missing table
             // could be the reason for the refusal.
             r.payload = std::string(1100, '\0');
         }),
         "RLE4 not yet supported."},
        {"comp3.bmp", raw([](RawBmp& r) { r.compression = 3; }), "Unknown compression type."},
        {"shortpal.bmp", raw([](RawBmp& r) {
             r.bits = 8;
             // Four bytes, one entry, short of a full table.
             r.payload = std::string(1020, '\0');
         }),
         "Unable to read palette."},
        {"huge.bmp", raw([](RawBmp& r) {
             // Each side is within kMaxBMPSide, but 30000 * 30000 * 3 = 2,700,000,000 bytes exceed
             // kMaxBMPPixelBytes, which is 1,073,741,824. This case reaches the limit on the
             // total, the next ones the limits on a side.
             r.width = 30000;
             r.height = 30000;
         }),
         "Unsupported picture size 30000 x 30000 in DIR/huge.bmp."},
        {"wide.bmp", raw([](RawBmp& r) { r.width = 40000; }), "Unsupported picture size 40000 x 1 in DIR/wide.bmp."},
        {"negwidth.bmp", raw([](RawBmp& r) { r.width = -2; }), "Unsupported picture size -2 x 1 in DIR/negwidth.bmp."},
        {"tall.bmp", raw([](RawBmp& r) { r.height = -2147483647 - 1; }),
         "Unsupported picture size 1 x -2147483648 in DIR/tall.bmp."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(dir.path() / c.name, c.bytes);
        std::string message = c.message;
        // DIR in an expected message stands for the temporary folder, whose path is known only
        // when the test runs.
        if (auto at = message.find("DIR"); at != std::string::npos) message.replace(at, 3, dir.path().string());
        BMPImage image;
        EXPECT_EQ(WhyNot(ReadBMP(dir / c.name, &image)), message);
        // There is no FreeBMP in this loop, so the test also relies on a refused read leaving no
        // buffers behind.
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.palette, nullptr);
    }
}

TEST(ReadBMP, RefusesFilesOfOtherWritersItCannotRead) {
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"im_v5_24.bmp", "We only support the info bitmap type."},
        {"im_4_37x29.bmp", "BPP 4 not supported."},
        {"im_8_rle_37x29.bmp", "RLE8 not yet supported."},
    };
    for (const Case& c : cases) {
        BMPImage image;
        // These messages name no file, so they are compared as they stand, without putting in a
        // path.
        EXPECT_EQ(WhyNot(ReadBMP(std::string(KV_FIXTURES) + "/" + c.file, &image)), c.message) << c.file;
    }
}

TEST(BMPFiles, MissingFilesAndBadDepths) {
    TempDir dir;
    BMPImage image;
    EXPECT_EQ(WhyNot(ReadBMP(dir / "none.bmp", &image)), "Unable to open " + (dir / "none.bmp") + ".");
    EXPECT_EQ(WhyNot(NewBMP(1, 1, 16, &image)), "NewBMP: 8 or 24 bit only.");
    // A picture without buffers is enough here: WriteBMP checks the depth before it opens the
    // target or touches the pixels, which is also why no file may appear.
    BMPImage odd;
    odd.bits = 4;
    EXPECT_EQ(WhyNot(WriteBMP(dir / "odd.bmp", &odd)), "BPP 4 not supported.");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "odd.bmp"));
    // The picture has to be a valid one, so that the depth check passes and the missing folder is
    // what fails.
    ASSERT_TRUE(NewBMP(1, 1, 24, &image));
    EXPECT_EQ(WhyNot(WriteBMP(dir / "no/such/folder.bmp", &image)),
              "Unable to open " + (dir / "no/such/folder.bmp") + ".");
    FreeBMP(&image);
}

// Our files must open in an independent reader; Pillow serves when it is installed.
TEST(WriteBMP, AcceptedByPillow) {
    // The command also fails where python3 is not at this path, and the test is then skipped, not
    // failed.
    if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0) GTEST_SKIP() << "python3-pil not installed";
    TempDir dir;
    BMPImage image;
    ASSERT_TRUE(NewBMP(5, 3, 24, &image));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            for (int c = 0; c < 3; ++c) image.pixels[(y * 5 + x) * 3 + c] = std::uint8_t(Pattern(x, y, 256)[c]);
    ASSERT_TRUE(WriteBMP(dir / "24.bmp", &image));
    FreeBMP(&image);
    ASSERT_TRUE(NewBMP(5, 3, 8, &image));
    // The integer division gives the three channels of entry i the same value, the grey 255 - i.
    for (int i = 0; i < 768; ++i) image.palette[i] = std::uint8_t(255 - i / 3);
    // Pixel (4, 2) is number 2 * 5 + 4 = 14 and holds 14 * 17 = 238, whose grey is 255 - 238 = 17.
    for (int i = 0; i < 15; ++i) image.pixels[i] = std::uint8_t(i * 17);
    ASSERT_TRUE(WriteBMP(dir / "8.bmp", &image));
    FreeBMP(&image);

    std::string script = dir / "check.py";
    WriteFile(script,
              "import sys\nfrom PIL import Image\n"
              "a = Image.open(sys.argv[1]); a.load()\n"
              "b = Image.open(sys.argv[2]); b.load()\n"
              "print(a.mode, a.size, a.getpixel((4, 2)), a.getpixel((1, 0)), b.mode, b.size, b.getpixel((4, 2)),"
              " b.convert('RGB').getpixel((4, 2)))\n");
    auto result = kvtest::Run("/usr/bin/python3", {script, dir / "24.bmp", dir / "8.bmp"});
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    // In 24 bits, (4, 2) is 4, 2, 4 * 2 + 4 = 12 and (1, 0) is 1, 0, 1. For the 8-bit picture, in
    // Pillow's palette mode P, getpixel returns the index, and the conversion to RGB shows its
    // colour.
    EXPECT_EQ(result.output, "RGB (5, 3) (4, 2, 12) (1, 0, 1) P (5, 3) 238 (17, 17, 17)\n");
}

}  // namespace

// ---- the in-memory reader against ReadBMP ----

namespace {

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(sys::ReadWholeFileInto(path.string(), bytes));
    return bytes;
}

// A file with random pixels and palette, of any depth, width, height
// (negative: top-down), pixel data offset and length (cut or extended).
std::string RandomBmp(std::mt19937& random) {
    // Both ends are included, so pick(0, 2) == 0 holds in about one case of three.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    RawBmp raw;
    raw.bits = pick(0, 1) ? 8 : 24;
    raw.width = pick(0, 9);
    raw.height = pick(-4, 5);
    std::uint32_t tables = raw.bits == 8 ? 1024 : 0;
    // About a third of the files may get a gap of up to 12 bytes before the pixels, which a reader
    // that ignores the offset would take for pixels.
    raw.pixelOffset = 54 + tables + std::uint32_t(pick(0, 2) == 0 ? pick(0, 12) : 0);
    int rows = raw.height < 0 ? -raw.height : raw.height;
    int padded = ((raw.bits / 8) * raw.width + 3) / 4 * 4;
    // Counted from the end of the headers, so it includes the table and the gap. An 8-bit file of
    // width 5 and height -3 with a gap of 4 has 1028 + 3 * 8 = 1052 bytes. A cut never goes into
    // the colour table, so each generated file has to be accepted.
    std::size_t full = raw.pixelOffset - 54 + std::size_t(rows * padded);
    // Whole, cut anywhere after the tables, or with bytes to spare.
    std::size_t length =
        pick(0, 2) == 0 ? tables + std::size_t(pick(0, int(full - tables))) : full + std::size_t(pick(0, 5));
    raw.payload.resize(length);
    for (char& c : raw.payload) c = char(random());
    return raw.Bytes();
}

}  // namespace

TEST(BMPView, RowsAreThoseReadBMPReadsOnGeneratedFiles) {
    TempDir dir;
    std::mt19937 random(11);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        WriteFile(dir / "x.bmp", RandomBmp(random));
        BMPImage image;
        ASSERT_TRUE(ReadBMP(dir / "x.bmp", &image));
        // The view points into these bytes and does not own them, so they have to stay alive and
        // unchanged while its rows are read.
        std::vector<std::uint8_t> bytes = FileBytes(dir / "x.bmp");
        BMPView view;
        ASSERT_TRUE(ViewBMP("x.bmp", bytes.data(), bytes.size(), &view));
        ASSERT_EQ(view.bits, image.bits);
        ASSERT_EQ(view.width, image.width);
        ASSERT_EQ(view.height, image.height);
        if (image.bits == 8) {
            EXPECT_EQ(Palette(image), std::vector<std::uint8_t>(view.palette, view.palette + 768));
        }
        // One stored row with its padding, the room BMPStoredRow needs when it has to complete a
        // row that the file cuts short.
        std::vector<std::uint8_t> scratch(view.rowLength);
        int bytesPerPixel = image.bits / 8;
        std::size_t rowBytes = std::size_t(bytesPerPixel * image.width);
        for (int i = 0; i < view.height; ++i) {
            const std::uint8_t* stored = BMPStoredRow(view, i, scratch.data());
            std::vector<std::uint8_t> row(stored, stored + rowBytes);
            // The view hands out rows as stored, so the copy is turned into red-green-blue before
            // it is compared; the file's own bytes are not changed.
            if (bytesPerPixel == 3)
                for (std::size_t x = 0; x < rowBytes; x += 3) std::swap(row[x], row[x + 2]);
            // ReadBMP has put the rows in picture order, so stored row 0 of a bottom-up picture of
            // height 5 is compared with picture row 4.
            const std::uint8_t* read = image.pixels + std::size_t(BMPPictureRow(view, i)) * rowBytes;
            ASSERT_EQ(row, std::vector<std::uint8_t>(read, read + rowBytes)) << "stored row " << i;
        }
        FreeBMP(&image);
    }
}

// The in-memory reader refuses what ReadBMP refuses, with the same message.
TEST(BMPView, RefusesWhatReadBMPRefuses) {
    TempDir dir;
    auto raw = [](auto change) {
        RawBmp r;
        change(r);
        return r.Bytes();
    };
    std::string eightBit = raw([](RawBmp& r) {
        r.bits = 8;
        // The 1024 bytes of the table and one padded row of 4, which makes a complete file of 1082
        // bytes for the cuts below.
        r.payload = std::string(1028, '\0');
    });
    std::vector<std::string> files = {
        raw([](RawBmp& r) { r.infoSize = 108; }),
        raw([](RawBmp& r) { r.bits = 32; }),
        raw([](RawBmp& r) {
            r.bits = 8;
            r.compression = 1;
            r.payload = std::string(1100, '\0');
        }),
        raw([](RawBmp& r) {
            r.bits = 8;
            r.compression = 2;
            r.payload = std::string(1100, '\0');
        }),
        raw([](RawBmp& r) { r.compression = 3; }),
        raw([](RawBmp& r) {
            r.width = 30000;
            r.height = 30000;
        }),
        raw([](RawBmp& r) { r.width = -2; }),
        raw([](RawBmp& r) { r.height = -2147483647 - 1; }),
        "PK" + std::string(60, '\0'),
    };
    // Cut short in each header and in the colour table.
    for (std::size_t cut : {0, 1, 13, 14, 20, 53}) files.push_back(eightBit.substr(0, cut));
    // The table ends at byte 1078, so these lengths leave it wholly missing, partly missing and
    // one byte short.
    for (std::size_t cut : {54, 300, 1077}) files.push_back(eightBit.substr(0, cut));
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        WriteFile(dir / "x.bmp", files[i]);
        BMPImage image;
        // Whatever ReadBMP says is taken as the expectation, so this test holds the two readers
        // together but not the wording, which RefusalsSayWhy pins down.
        std::string expected = WhyNot(ReadBMP(dir / "x.bmp", &image));
        EXPECT_NE(expected, "succeeded");
        EXPECT_EQ(image.pixels, nullptr);
        std::vector<std::uint8_t> bytes = FileBytes(dir / "x.bmp");
        BMPView view;
        // The same path is passed to both readers because some of the messages name the file.
        EXPECT_EQ(WhyNot(ViewBMP(dir / "x.bmp", bytes.data(), bytes.size(), &view)), expected);
    }
}
