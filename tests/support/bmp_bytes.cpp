/*
 * Puts BMP files together as strings from little-endian fields. Bmp24 and Bmp8 turn top-down
 * pixels into bottom-up padded rows and hand them to BmpFile, which adds the headers;
 * BmpHeadersOnly stands apart and writes no pixels.
 */
#include "bmp_bytes.h"

namespace kvtest {

namespace {

// The pixels start after 14 + 40 header bytes and the table: at 54 for 24 bits, at 54 + 1024 =
// 1078 for 8 bits.
std::string BmpFile(int width, int height, int bits, const std::string& table, const std::string& rows) {
    std::uint32_t offset = 54 + std::uint32_t(table.size());
    std::uint32_t colours = bits == 8 ? 256 : 0;
    std::string info = Le32(40) + Le32(std::uint32_t(width)) + Le32(std::uint32_t(height)) + Le16(1) + Le16(bits) +
                       Le32(0) + Le32(std::uint32_t(rows.size())) + Le32(0) + Le32(0) + Le32(colours) + Le32(colours);
    return "BM" + Le32(offset + std::uint32_t(rows.size())) + Le32(0) + Le32(offset) + info + table + rows;
}

}  // namespace

std::string BmpHeadersOnly(std::int32_t width, std::int32_t height, int bits, std::uint32_t infoSize) {
    // The fields from infoSize to bits take 16 bytes; 24 zeros complete a 40-byte header, whatever
    // infoSize claims.
    return "BM" + Le32(54) + Le32(0) + Le32(54) + Le32(infoSize) + Le32(std::uint32_t(width)) +
           Le32(std::uint32_t(height)) + Le16(1) + Le16(bits) + std::string(24, '\0');
}

std::string Bmp24(int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::string rows;
    // BMP rows fill whole groups of four bytes: width 3 gives 9 bytes, padded to 12.
    int stride = (width * 3 + 3) / 4 * 4;
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = &rgb[size_t(y * width + x) * 3];
            row += {char(p[2]), char(p[1]), char(p[0])};
        }
        row.resize(size_t(stride), '\0');
        rows += row;
    }
    return BmpFile(width, height, 24, "", rows);
}

std::string Bmp8(int width, int height, const std::vector<std::uint8_t>& indices,
                 const std::vector<std::uint8_t>& paletteRgb) {
    std::string table;
    for (int i = 0; i < 256; ++i) {
        size_t at = size_t(i) * 3;
        if (at + 2 < paletteRgb.size())
            table += {char(paletteRgb[at + 2]), char(paletteRgb[at + 1]), char(paletteRgb[at]), 0};
        else table += std::string(4, '\0');
    }
    std::string rows;
    int stride = (width + 3) / 4 * 4;
    for (int y = height - 1; y >= 0; --y) {
        // The indices must hold width * height entries, as nothing checks the range.
        std::string row(indices.begin() + y * width, indices.begin() + (y + 1) * width);
        row.resize(size_t(stride), '\0');
        rows += row;
    }
    return BmpFile(width, height, 8, table, rows);
}

}  // namespace kvtest
