#include "bmpimage/bmpimage.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bmpimage/bmpformat.h"
#include "sys/console.h"
#include "sys/file_replacement.h"
#include "sys/fs.h"

using namespace bmpformat;

namespace {

// The pixel rows of a file whose start ReadProblem passed, the file read up
// to them; false when there is no memory for them.
bool ReadPixelRows(std::FILE* file, BMPImage* image, int bytesPerPixel) {
    bool topDown = image->height < 0;
    if (topDown) image->height = -image->height;
    std::size_t rowLength = std::size_t(bytesPerPixel) * std::size_t(image->width);
    std::vector<std::uint8_t> row(PaddedRowLength(bytesPerPixel, image->width));
    // Zeroed, so rows of a file that ends early stay black.
    image->pixels = static_cast<std::uint8_t*>(std::calloc(rowLength * std::size_t(image->height) + 1, 1));
    if (!image->pixels) return false;
    for (int i = 0; i < image->height; ++i) {
        std::fill(row.begin(), row.end(), 0);
        BMPLineNone(file, row.data(), bytesPerPixel, image->width);
        int target = topDown ? i : image->height - 1 - i;
        // Rows of a picture of width 0 hold nothing (and their buffer is no buffer).
        if (rowLength > 0) std::memcpy(image->pixels + std::size_t(target) * rowLength, row.data(), rowLength);
    }
    return true;
}

enum class ReadOutcome { Read, Refused, NoMemory };

// ReadBMP without its messages: the picture, or why not (with the message
// ReadBMP prints when the file itself is refused).
ReadOutcome ReadPicture(const std::string& path, std::FILE* file, BMPImage* image, std::string* problem) {
    *image = BMPImage{};
    // The headers and, in an 8-bit file, the colour table come first.
    std::uint8_t start[kHeadersAndPaletteSize];
    std::size_t got = std::fread(start, 1, sizeof start, file);
    if (std::optional<std::string> refused = ReadProblem(path, start, got)) {
        *problem = *refused;
        return ReadOutcome::Refused;
    }
    BMPHeaders headers = HeadersOf(start);
    image->bits = headers.bits;
    image->width = headers.width;
    image->height = headers.height;
    if (image->bits == 8) {
        image->palette = static_cast<std::uint8_t*>(std::malloc(kPaletteSize * 3));
        if (!image->palette) return ReadOutcome::NoMemory;
        ReadPalette(start, image->palette);
    }
    // Where the offset lies beyond the end, every row reads as 0.
    std::fseek(file, long(headers.pixelOffset), SEEK_SET);
    if (!ReadPixelRows(file, image, BytesPerPixel(image->bits))) return ReadOutcome::NoMemory;
    return ReadOutcome::Read;
}

}  // namespace

void FatalError(const char* format, ...) {
    // It ends the process, so it speaks on the process's own console.
    std::FILE* out = sys::StandardConsole().out;
    std::fputs("\n************ ERROR ************\n", out);
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
    std::fputs("\n", out);
    std::fflush(out);
    std::exit(1);
}

std::optional<BMPHeaderFields> PeekBMP(const std::string& path) {
    sys::File opened = sys::OpenRegularFile(path, "rb");
    if (!opened) return std::nullopt;
    std::uint8_t start[kFileHeaderSize + kInfoHeaderSize];
    std::size_t got = std::fread(start, 1, sizeof start, opened.get());
    if (HeadersProblem(start, got)) return std::nullopt;
    BMPHeaders headers = HeadersOf(start);
    return BMPHeaderFields{headers.bits, headers.width, headers.height};
}

void ReadBMP(const std::string& path, BMPImage* image) {
    sys::File opened = sys::OpenFile(path, "rb");
    if (!opened) FatalError("Unable to open %s.", path.c_str());
    std::string problem;
    switch (ReadPicture(path, opened.get(), image, &problem)) {
        case ReadOutcome::Read: return;
        case ReadOutcome::Refused: FatalError("%s", problem.c_str());
        case ReadOutcome::NoMemory:
            FatalError(image->bits == 8 && !image->palette ? "ReadBMP: unable to malloc palette."
                                                           : "ReadBMP: unable to malloc pixels.");
    }
}

bool TryReadBMP(const std::string& path, BMPImage* image) {
    sys::File opened = sys::OpenRegularFile(path, "rb");
    std::string problem;
    if (opened && ReadPicture(path, opened.get(), image, &problem) == ReadOutcome::Read) return true;
    FreeBMP(image);
    return false;
}

void WriteBMP(const std::string& path, const BMPImage* image) {
    int bytesPerPixel = BytesPerPixel(image->bits);
    if (bytesPerPixel == 0) FatalError("BPP %d not supported.", image->bits);
    // Written beside the target, which a failed write leaves as it was.
    sys::FileReplacement file(path);
    if (!file.IsOpen()) FatalError("Unable to open %s.", path.c_str());

    bool indexed = image->bits == 8;
    std::uint64_t rowsLength = PaddedRowLength(bytesPerPixel, image->width) * std::uint64_t(std::max(image->height, 0));
    std::uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + (indexed ? kPaletteSize * 4 : 0);
    std::uint8_t fileHeader[kFileHeaderSize] = {};
    PutU16(fileHeader, kBitmapType);
    PutU32(fileHeader + 2, std::uint32_t(pixelOffset + rowsLength));
    PutU32(fileHeader + 10, pixelOffset);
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
    for (int y = image->height - 1; y >= 0 && written; --y)
        written = BMPEncodeLine(file.Stream(), image->pixels + std::size_t(y) * rowLength, image->width, bytesPerPixel);
    if (!written || !file.Commit()) {
        file.Discard();
        FatalError("Unable to write %s.", path.c_str());
    }
}

void NewBMP(int width, int height, int bits, BMPImage* image) {
    int bytesPerPixel = BytesPerPixel(bits);
    if (bytesPerPixel == 0) FatalError("NewBMP: 8 or 24 bit only.");
    image->bits = bits;
    image->width = width;
    image->height = height;
    image->pixels = nullptr;
    if (width >= 0 && height >= 0)
        image->pixels = static_cast<std::uint8_t*>(std::malloc(std::size_t(width) * std::size_t(height) * bytesPerPixel + 1));
    if (!image->pixels) FatalError("NewBMP: malloc failed.");
    image->palette = nullptr;
    if (bits == 8) {
        image->palette = static_cast<std::uint8_t*>(std::malloc(kPaletteSize * 3));
        if (!image->palette) FatalError("NewBMP: unable to malloc palette.");
    }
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

void BMPDecodeLine(std::FILE* file, std::uint8_t* row, int bytesPerPixel, int width, int compression) {
    switch (compression) {
        case 0: BMPLineNone(file, row, bytesPerPixel, width); break;
        case 1: BMPLineRLE8(file, row, bytesPerPixel, width); break;
        case 2: BMPLineRLE4(file, row, bytesPerPixel, width); break;
        default: FatalError("Unknown compression type.");
    }
}

void BMPLineNone(std::FILE* file, std::uint8_t* row, int bytesPerPixel, int width) {
    if (bytesPerPixel != 1 && bytesPerPixel != 3) FatalError("BMPLineNone failed.");
    std::size_t length = std::size_t(bytesPerPixel) * std::size_t(width);
    std::fread(row, 1, length, file);
    std::uint64_t padding = PaddedRowLength(bytesPerPixel, width) - length;
    for (std::uint64_t i = 0; i < padding; ++i) std::fgetc(file);
    if (bytesPerPixel == 3) {
        for (std::size_t i = 0; i + 2 < length; i += 3) std::swap(row[i], row[i + 2]);
    }
}

void BMPLineRLE8(std::FILE*, std::uint8_t*, int, int) { FatalError("RLE8 not yet supported."); }

void BMPLineRLE4(std::FILE*, std::uint8_t*, int, int) { FatalError("RLE4 not yet supported."); }

bool BMPEncodeLine(std::FILE* file, const std::uint8_t* row, int width, int bytesPerPixel) {
    if (bytesPerPixel != 1 && bytesPerPixel != 3) FatalError("BMPEncodeLine Failed.");
    std::size_t length = std::size_t(bytesPerPixel) * std::size_t(width);
    std::vector<std::uint8_t> stored(PaddedRowLength(bytesPerPixel, width), 0);
    if (bytesPerPixel == 1) {
        std::memcpy(stored.data(), row, length);
    } else {
        for (std::size_t i = 0; i < length; i += 3) {
            stored[i + 0] = row[i + 2];
            stored[i + 1] = row[i + 1];
            stored[i + 2] = row[i + 0];
        }
    }
    return std::fwrite(stored.data(), 1, stored.size(), file) == stored.size();
}
