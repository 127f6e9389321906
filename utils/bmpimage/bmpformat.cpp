/*
 * Checks the headers of a BMP held in memory and takes the fields and palette out of them.
 * HeadersOf and ReadPalette read at fixed offsets without looking at the size, so the caller has
 * to check that first. ReadProblem does so through HeadersProblem, then judges depth, palette,
 * picture size and compression, and returns the first problem as text or nothing.
 */
#include "bmpimage/bmpformat.h"

#include <cstdarg>
#include <cstdio>

namespace bmpformat {

// The result is a printf format, not finished text: one message has a %s for the path.
std::optional<const char*> HeadersProblem(const std::uint8_t* bytes, std::size_t size) {
    if (size < std::size_t(kFileHeaderSize)) return "Unable to read in bitmap header.";
    if (GetU16(bytes) != kBitmapType) return "Invalid BMP file: %s";
    if (size < std::size_t(kFileHeaderSize + kInfoHeaderSize)) return "Unable to read bitmap info header.";
    if (GetU32(bytes + kFileHeaderSize) != std::uint32_t(kInfoHeaderSize))
        return "We only support the info bitmap type.";
    return std::nullopt;
}

BMPHeaders HeadersOf(const std::uint8_t* bytes) {
    const std::uint8_t* info = bytes + kFileHeaderSize;
    BMPHeaders headers;
    headers.bits = GetU16(info + 14);
    headers.width = std::int32_t(GetU32(info + 4));
    // The sign is kept: a negative height marks a picture stored from the top row down.
    headers.height = std::int32_t(GetU32(info + 8));
    headers.pixelOffset = GetU32(bytes + 10);
    headers.compression = GetU32(info + 16);
    return headers;
}

void ReadPalette(const std::uint8_t* bytes, std::uint8_t* rgb) {
    const std::uint8_t* table = bytes + kFileHeaderSize + kInfoHeaderSize;
    for (int i = 0; i < kPaletteSize; ++i) {
        // Table entries are four bytes, blue first, and the fourth is dropped. Entry 1 has its red
        // in table[6], which goes to rgb[3].
        rgb[i * 3 + 0] = table[i * 4 + 2];
        rgb[i * 3 + 1] = table[i * 4 + 1];
        rgb[i * 3 + 2] = table[i * 4 + 0];
    }
}

namespace {

std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Formatted(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

bool AbsurdSize(std::int32_t width, std::int32_t height, int bytesPerPixel) {
    bool sidesOk = width >= 0 && width <= kMaxBMPSide && height >= -kMaxBMPSide && height <= kMaxBMPSide;
    // Widened before negating, since the lowest 32-bit value has no positive counterpart. A 640 x
    // -480 picture at 3 bytes per pixel counts as 921600 bytes.
    std::int64_t rows = height < 0 ? -std::int64_t(height) : height;
    return !sidesOk || std::uint64_t(bytesPerPixel) * std::uint64_t(width) * std::uint64_t(rows) > kMaxBMPPixelBytes;
}

// The compression code is met when the first row is decoded.
std::optional<std::string> CompressionProblem(std::uint32_t compression) {
    switch (compression) {
        case 0:
            return std::nullopt;
        case 1:
            return "RLE8 not yet supported.";
        case 2:
            return "RLE4 not yet supported.";
        default:
            return "Unknown compression type.";
    }
}

}  // namespace

std::optional<std::string> ReadProblem(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    if (std::optional<const char*> problem = HeadersProblem(bytes, size)) return Formatted(*problem, path.c_str());
    BMPHeaders headers = HeadersOf(bytes);
    int bytesPerPixel = BytesPerPixel(headers.bits);
    if (bytesPerPixel == 0) return Formatted("BPP %d not supported.", headers.bits);
    if (headers.bits == 8 && size < kHeadersAndPaletteSize) return "Unable to read palette.";
    if (AbsurdSize(headers.width, headers.height, bytesPerPixel))
        return Formatted("Unsupported picture size %d x %d in %s.", headers.width, headers.height, path.c_str());
    // Without rows nothing is ever decoded, so an unsupported compression code is no problem here.
    if (headers.height == 0) return std::nullopt;
    return CompressionProblem(headers.compression);
}

}  // namespace bmpformat
