// Uncompressed 8- and 24-bit BMP pictures in memory and on disk, and the
// fatal-error exit shared by palgen and palfit. Every failure ends the
// process through FatalError; nothing returns an error code, except in
// PeekBMP and TryReadBMP, which are for programs that must go on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

struct BMPImage {
    std::int32_t bits = 0;     // 8 or 24
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t* pixels = nullptr;   // rows top to bottom, no padding; 24-bit pixels are red, green, blue
    std::uint8_t* palette = nullptr;  // 8-bit pictures: 256 entries of red, green, blue
};

// Pictures beyond these are refused when read: no texture comes near them,
// and a hostile header must not make us allocate from an unchecked size.
constexpr std::int32_t kMaxBMPSide = 32768;
constexpr std::uint64_t kMaxBMPPixelBytes = std::uint64_t(1) << 30;

// What the headers of a BMP file say of its picture.
struct BMPHeaderFields {
    std::int32_t bits = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative for a top-down file
};

// The headers of a regular file, read without its colour table or pixels;
// nothing when it cannot be opened, is cut short, is not a BMP or not of the
// info type. Never ends the process.
std::optional<BMPHeaderFields> PeekBMP(const std::string& path);

// Reads the file named by the path text into image, overwriting all fields.
void ReadBMP(const std::string& path, BMPImage* image);
// Reads a regular file as ReadBMP does, but where ReadBMP would end the
// process it returns false (image empty): for a reader that works ahead of
// the one that reports.
bool TryReadBMP(const std::string& path, BMPImage* image);
// Writes image as a BMP file, creating or replacing it; a write that fails
// leaves the previous file as it was.
void WriteBMP(const std::string& path, const BMPImage* image);
// Fills image with a new picture; pixel and palette contents are undefined.
void NewBMP(int width, int height, int bits, BMPImage* image);
// Releases the palette and the pixels; a second call does nothing.
void FreeBMP(BMPImage* image);

void BMPDecodeLine(std::FILE* file, std::uint8_t* row, int bytesPerPixel, int width, int compression);
void BMPLineNone(std::FILE* file, std::uint8_t* row, int bytesPerPixel, int width);
void BMPLineRLE8(std::FILE* file, std::uint8_t* row, int bytesPerPixel, int width);
void BMPLineRLE4(std::FILE* file, std::uint8_t* row, int bytesPerPixel, int width);
// False when the write failed.
bool BMPEncodeLine(std::FILE* file, const std::uint8_t* row, int width, int bytesPerPixel);

// Prints the error banner and the message to standard output, then ends the
// process with exit status 1.
[[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 1, 2)));
