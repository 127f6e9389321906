/*
 * Reads and writes 8- and 24-bit BMP files through stdio and manages the buffers of pictures in
 * memory. ReadBMP opens the file; ReadPicture takes the headers and colour table in one read, has
 * ReadProblem judge them, and only then allocates buffers and has the rows decoded one by one.
 * WriteBMP goes the other way, headers first and rows last, into a replacement file committed at
 * the end. Stored rows are padded and blue-green-red, rows in memory unpadded and red-green-blue,
 * so both directions convert. The buffers come from malloc or calloc and are released with
 * FreeBMP.
 */
#include "bmpimage/bmpimage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bmpimage/bmpformat.h"
#include "sys/file_replacement.h"
#include "sys/fs.h"

using namespace bmpformat;

namespace {

// The pixel rows of a file whose start ReadProblem passed, the file read up
// to them; false when there is no memory for them.
bool ReadPixelRows(std::FILE* file, BMPImage* image, int bytesPerPixel) {
    // A negative height says that the first stored row is the top one. The sign is kept in topDown
    // and then dropped, because the size and the loop below need a positive count. ReadProblem has
    // to refuse -2147483648 beforehand, as its negation does not fit.
    bool topDown = image->height < 0;
    if (topDown) image->height = -image->height;
    std::size_t rowLength = std::size_t(bytesPerPixel) * std::size_t(image->width);
    // Sized with the padding, unlike rowLength: 5 pixels of 24 bits take 15 bytes in memory but 16
    // in the file.
    std::vector<std::uint8_t> row(PaddedRowLength(bytesPerPixel, image->width));
    // Zeroed, so rows of a file that ends early stay black.
    image->pixels = static_cast<std::uint8_t*>(std::calloc(rowLength * std::size_t(image->height) + 1, 1));
    // The extra byte requested keeps the size above zero for a picture without pixels, so null
    // here can only mean that memory ran out.
    if (!image->pixels) return false;
    for (int i = 0; i < image->height; ++i) {
        // BMPLineNone leaves bytes the file lacks untouched; without this a missing row would
        // repeat the one read before it.
        std::fill(row.begin(), row.end(), 0);
        BMPLineNone(file, row.data(), bytesPerPixel, image->width);
        // In a bottom-up file of height 3, stored row 0 becomes picture row 2 and stored row 2
        // becomes picture row 0.
        int target = topDown ? i : image->height - 1 - i;
        // Rows of a picture of width 0 hold nothing (and their buffer is no buffer).
        if (rowLength > 0) std::memcpy(image->pixels + std::size_t(target) * rowLength, row.data(), rowLength);
    }
    return true;
}

// The picture of a file opened for reading, or why not.
sys::Outcome ReadPicture(const std::string& path, std::FILE* file, BMPImage* image) {
    *image = BMPImage{};
    // The headers and, in an 8-bit file, the colour table come first.
    std::uint8_t start[kHeadersAndPaletteSize];
    // A 24-bit file may be shorter than this buffer, or have its first pixels in it, so a short
    // count is no error yet and the position is set anew before the rows are read.
    std::size_t got = std::fread(start, 1, sizeof start, file);
    if (std::optional<std::string> refused = ReadProblem(path, start, got)) return sys::Failure(*refused);
    BMPHeaders headers = HeadersOf(start);
    image->bits = headers.bits;
    image->width = headers.width;
    image->height = headers.height;
    if (image->bits == 8) {
        image->palette = static_cast<std::uint8_t*>(std::malloc(kPaletteSize * 3));
        if (!image->palette) return sys::Failure("ReadBMP: unable to malloc palette.");
        ReadPalette(start, image->palette);
    }
    // Where the offset lies beyond the end, every row reads as 0.
    std::fseek(file, long(headers.pixelOffset), SEEK_SET);
    if (!ReadPixelRows(file, image, BytesPerPixel(image->bits)))
        return sys::Failure("ReadBMP: unable to malloc pixels.");
    return sys::Outcome::Success();
}

}  // namespace

std::optional<BMPHeaders> PeekBMP(const std::string& path) {
    sys::File opened = sys::OpenRegularFile(path, "rb");
    if (!opened) return std::nullopt;
    // The 54 bytes of both headers suffice. Depth and sides are not judged here, so a caller can
    // get values that ReadBMP would refuse, and a negative height keeps its sign.
    std::uint8_t start[kFileHeaderSize + kInfoHeaderSize];
    std::size_t got = std::fread(start, 1, sizeof start, opened.get());
    if (HeadersProblem(start, got)) return std::nullopt;
    return HeadersOf(start);
}

// The fields of image are overwritten without freeing what they point to, so a picture in use must
// go through FreeBMP first.
sys::Outcome ReadBMP(const std::string& path, BMPImage* image) {
    sys::File opened = sys::OpenFile(path, "rb");
    if (!opened) {
        *image = BMPImage{};
        return sys::FailureOf("Unable to open %s.", path.c_str());
    }
    sys::Outcome read = ReadPicture(path, opened.get(), image);
    // ReadPicture may fail on the pixels with the palette already allocated; this releases it.
    if (!read) FreeBMP(image);
    return read;
}

sys::Outcome WriteBMP(const std::string& path, const BMPImage* image) {
    int bytesPerPixel = BytesPerPixel(image->bits);
    if (bytesPerPixel == 0) return sys::FailureOf("BPP %d not supported.", image->bits);
    // Written beside the target, which a failed write leaves as it was.
    sys::FileReplacement file(path);
    if (!file.IsOpen()) return sys::FailureOf("Unable to open %s.", path.c_str());

    bool indexed = image->bits == 8;
    std::uint64_t rowsLength = PaddedRowLength(bytesPerPixel, image->width) * std::uint64_t(std::max(image->height, 0));
    std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + (indexed ? kPaletteSize * 4 : 0);
    std::uint8_t fileHeader[kFileHeaderSize] = {};
    PutU16(fileHeader, kBitmapType);
    // For a 24-bit picture of 2 x 2 pixels this is 54 + 2 * 8 = 70.
    PutU32(fileHeader + 2, std::uint32_t(pixelOffset + rowsLength));
    PutU32(fileHeader + 10, pixelOffset);
    // From here on written carries the first failure along: later writes are skipped, and one
    // check at the end discards the file.
    bool written = file.Write(fileHeader, kFileHeaderSize);

    std::uint8_t info[kInfoHeaderSize] = {};
    PutU32(info, kInfoHeaderSize);
    PutU32(info + 4, std::uint32_t(image->width));
    PutU32(info + 8, std::uint32_t(image->height));
    PutU16(info + 12, 1);
    PutU16(info + 14, std::uint32_t(image->bits));
    PutU32(info + 20, std::uint32_t(PaddedRowLength(bytesPerPixel, image->width) * std::uint64_t(image->height)));
    PutU32(info + 32, indexed ? kPaletteSize : 0);
    PutU32(info + 36, indexed ? kPaletteSize : 0);
    written = written && file.Write(info, kInfoHeaderSize);

    if (indexed) {
        std::uint8_t table[kPaletteSize * 4];
        for (int i = 0; i < kPaletteSize; ++i) {
            table[i * 4 + 0] = image->palette[i * 3 + 2];
            table[i * 4 + 1] = image->palette[i * 3 + 1];
            table[i * 4 + 2] = image->palette[i * 3 + 0];
            table[i * 4 + 3] = 0;
        }
        written = written && file.Write(table, sizeof table);
    }

    std::size_t rowLength = std::size_t(bytesPerPixel) * std::size_t(image->width);
    // The bottom row goes first, which is what a positive height in the header announces.
    for (int y = image->height - 1; y >= 0 && written; --y)
        written = BMPEncodeLine(file.Stream(), image->pixels + std::size_t(y) * rowLength, image->width, bytesPerPixel);
    if (!written || !file.Commit()) {
        file.Discard();
        return sys::FailureOf("Unable to write %s.", path.c_str());
    }
    return sys::Outcome::Success();
}

sys::Outcome NewBMP(int width, int height, int bits, BMPImage* image) {
    int bytesPerPixel = BytesPerPixel(bits);
    if (bytesPerPixel == 0) return sys::Failure("NewBMP: 8 or 24 bit only.");
    image->bits = bits;
    image->width = width;
    image->height = height;
    // Cleared before the sides are checked, so a negative side skips malloc and ends in the same
    // failure as a lack of memory.
    image->pixels = nullptr;
    image->palette = nullptr;
    if (width >= 0 && height >= 0)
        image->pixels =
            static_cast<std::uint8_t*>(std::malloc(std::size_t(width) * std::size_t(height) * bytesPerPixel + 1));
    if (!image->pixels) return sys::Failure("NewBMP: malloc failed.");
    if (bits == 8) {
        image->palette = static_cast<std::uint8_t*>(std::malloc(kPaletteSize * 3));
        if (!image->palette) {
            FreeBMP(image);
            return sys::Failure("NewBMP: unable to malloc palette.");
        }
    }
    return sys::Outcome::Success();
}

void FreeBMP(BMPImage* image) {
    if (image->palette) {
        std::free(image->palette);
        image->palette = nullptr;
    }
    if (image->pixels) {
        std::free(image->pixels);
        image->pixels = nullptr;
    }
}

void BMPLineNone(std::FILE* file, std::uint8_t* row, int bytesPerPixel, int width) {
    std::size_t length = std::size_t(bytesPerPixel) * std::size_t(width);
    std::fread(row, 1, length, file);
    std::uint64_t padding = PaddedRowLength(bytesPerPixel, width) - length;
    // The padding is read and dropped, which leaves the file at the start of the next stored row.
    for (std::uint64_t i = 0; i < padding; ++i) std::fgetc(file);
    if (bytesPerPixel == 3) {
        for (std::size_t i = 0; i + 2 < length; i += 3) std::swap(row[i], row[i + 2]);
    }
}

bool BMPEncodeLine(std::FILE* file, const std::uint8_t* row, int width, int bytesPerPixel) {
    std::size_t length = std::size_t(bytesPerPixel) * std::size_t(width);
    // Filled with zeros, so the padding after the pixels needs no step of its own. The conversion
    // goes into this copy because row belongs to the caller's picture.
    std::vector<std::uint8_t> stored(PaddedRowLength(bytesPerPixel, width), 0);
    // A row of width 0 holds nothing and is stored as nothing.
    if (stored.empty()) return true;
    if (bytesPerPixel == 1) {
        std::memcpy(stored.data(), row, length);
    } else {
        for (std::size_t i = 0; i + 2 < length; i += 3) {
            stored[i + 0] = row[i + 2];
            stored[i + 1] = row[i + 1];
            stored[i + 2] = row[i + 0];
        }
    }
    return std::fwrite(stored.data(), 1, stored.size(), file) == stored.size();
}
