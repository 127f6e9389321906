// Uncompressed 8- and 24-bit BMP pictures in memory and on disk, shared by
// palgen, palfit and kv_wexel's texture checks. Every operation that can fail
// returns why, in the words palgen and palfit print under their error banner;
// nothing here prints or ends the process.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "sys/result.h"

struct BMPImage {
    std::int32_t bits = 0;  // 8 or 24
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t* pixels = nullptr;   // rows top to bottom, no padding; 24-bit pixels are red, green, blue
    std::uint8_t* palette = nullptr;  // 8-bit pictures: 256 entries of red, green, blue
};

// What the two headers at the start of a BMP file say: the one header record
// of the tool set, for the readers here and for kv_wexel's checks.
struct BMPHeaders {
    std::int32_t bits = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative for a top-down file
    std::uint32_t pixelOffset = 0;
    std::uint32_t compression = 0;
};

// Pictures beyond these are refused when read: no texture comes near them,
// and a hostile header must not make us allocate from an unchecked size.
constexpr std::int32_t kMaxBMPSide = 32768;
constexpr std::uint64_t kMaxBMPPixelBytes = std::uint64_t(1) << 30;

// What palgen and palfit print before the message of a failure that ends
// their run.
constexpr const char* kErrorBanner = "\n************ ERROR ************\n";

// The headers of a regular file, read without its colour table or pixels;
// nothing when it cannot be opened, is cut short, is not a BMP or not of the
// info type.
std::optional<BMPHeaders> PeekBMP(const std::string& path);

// Reads the file named by the path text into image, overwriting all fields.
// After a failure the image holds no buffers.
sys::Outcome ReadBMP(const std::string& path, BMPImage* image);
// Writes image as a BMP file, creating or replacing it; a write that fails
// leaves the previous file as it was.
sys::Outcome WriteBMP(const std::string& path, const BMPImage* image);
// Fills image with a new picture; pixel and palette contents are undefined.
// After a failure the image holds no buffers.
sys::Outcome NewBMP(int width, int height, int bits, BMPImage* image);
// Releases the palette and the pixels; a second call does nothing.
void FreeBMP(BMPImage* image);

// One stored row of width pixels from the file into row (which holds the
// padded row), blue, green, red turned into red, green, blue; bytesPerPixel
// is 1 or 3. Bytes the file lacks are left as they were.
void BMPLineNone(std::FILE* file, std::uint8_t* row, int bytesPerPixel, int width);
// One row into the file with its padding, red, green, blue turned into blue,
// green, red; bytesPerPixel is 1 or 3. False when the write failed.
bool BMPEncodeLine(std::FILE* file, const std::uint8_t* row, int width, int bytesPerPixel);
