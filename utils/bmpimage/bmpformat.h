// The field layout of BMP files, shared by the stream reader and writer
// (bmpimage.cpp) and the in-memory reader (bmpview.cpp). Not for programs.
#pragma once

#include <cstdint>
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

// Ends the process when the header's sides are beyond what we read.
void RefuseAbsurdSize(const std::string& path, const BMPImage& image, int bytesPerPixel);

}  // namespace bmpformat
