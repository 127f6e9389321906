// PNG files in memory, for pictures embedded in a page: 8-bit truecolour or
// indexed, each compressed as one zlib stream.
#pragma once

#include <cstdint>
#include <string>

namespace palcheck {

// rgb: height rows of width pixels (red, green, blue), top row first.
std::string EncodePngRgb(const std::uint8_t* rgb, int width, int height);

// indices: height rows of width bytes; palette: 256 entries of red, green,
// blue.
std::string EncodePngIndexed(const std::uint8_t* indices, int width, int height, const std::uint8_t* palette);

// The bytes as base64 text, for a data: address.
std::string Base64(const std::string& bytes);

}  // namespace palcheck
