// The field layout of BMP files, shared by the stream reader and writer
// (bmpimage.cpp) and the in-memory reader (bmpview.cpp). Not for programs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bmpimage/bmpimage.h"
#include "bmpimage/palette.h"
#include "sys/little_endian.h"

namespace bmpformat {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr std::uint16_t kBitmapType = 0x4D42;  // "BM"

using sys::GetU16;
using sys::GetU32;
using sys::PutU16;
using sys::PutU32;

// Bytes per pixel of a depth, 0 for depths we do not handle.
inline int BytesPerPixel(int bits) { return bits == 8 ? 1 : bits == 24 ? 3 : 0; }

// A stored row is padded with zero bytes to a multiple of four.
inline std::uint64_t PaddedRowLength(int bytesPerPixel, std::int64_t width) {
    return (std::uint64_t(bytesPerPixel) * std::uint64_t(width) + 3) / 4 * 4;
}

// The headers and the colour table at the start of an 8-bit file.
constexpr std::size_t kHeadersAndPaletteSize = kFileHeaderSize + kInfoHeaderSize + kPaletteSize * 4;

// Why the first size bytes of a file hold no headers we read (cut short,
// not a BMP, not of the info type): a printf format of the message that may
// name the file with one %s. Nothing when they hold them.
std::optional<const char*> HeadersProblem(const std::uint8_t* bytes, std::size_t size);

// The headers of bytes that HeadersProblem passed.
BMPHeaders HeadersOf(const std::uint8_t* bytes);

// Why ReadBMP refuses a file that starts with these size bytes (size: the
// whole file, or at least the headers and an 8-bit file's colour table):
// headers cut short or not ours, a depth we do not handle, an 8-bit file
// without its colour table, sides beyond what we read, a compression we do
// not decode. The message of the failure (path named where it is).
// Nothing when the pixels can be read; bytes missing beyond that read as 0.
std::optional<std::string> ReadProblem(const std::string& path, const std::uint8_t* bytes, std::size_t size);

// The colour table that follows the headers, into rgb (256 entries of red,
// green, blue), from bytes that ReadProblem passed.
void ReadPalette(const std::uint8_t* bytes, std::uint8_t* rgb);

}  // namespace bmpformat
