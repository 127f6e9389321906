// BMP files byte by byte, laid out by hand (independently of the BMP
// library), for fixtures and for the exact files a program must write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "le_bytes.h"

namespace kvtest {

// A 24-bit file from red, green, blue bytes, rows top to bottom.
std::string Bmp24(int width, int height, const std::vector<std::uint8_t>& rgbTopDown);
// An 8-bit file from indices, rows top to bottom, and up to 256 palette
// entries of red, green, blue (the missing entries black).
std::string Bmp8(int width, int height, const std::vector<std::uint8_t>& indicesTopDown,
                 const std::vector<std::uint8_t>& paletteRgb);
// The two headers of a file and nothing after them: what a reader of sides
// and depth looks at. infoSize other than 40 makes a header of another type.
std::string BmpHeadersOnly(std::int32_t width, std::int32_t height, int bits, std::uint32_t infoSize = 40);

}  // namespace kvtest
