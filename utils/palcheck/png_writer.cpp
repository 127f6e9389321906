/*
 * Writes 8-bit PNG files into strings, with RGB or palette pixels, and turns bytes into base64 for
 * use in a page. The two encoders lay out the rows with a filter byte before each and leave the
 * rest to Encode, which compresses them with ZlibCompress and wraps them in chunks. zlib itself is
 * used here for the chunks' checksums.
 */
#include "palcheck/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

#include "palcheck/deflate.h"

namespace palcheck {

namespace {

// PNG stores its numbers with the highest byte first, whatever the machine's own order.
void PutU32(std::string& out, std::uint32_t value) {
    out += char(value >> 24);
    out += char(value >> 16);
    out += char(value >> 8);
    out += char(value);
}

void PutChunk(std::string& out, const char* type, const std::uint8_t* data, std::size_t size) {
    PutU32(out, std::uint32_t(size));
    // The checksum covers the type and the data but not the length, so it starts here. An offset
    // is kept and not a pointer, because the appends may move the string's buffer.
    std::size_t typeAt = out.size();
    out.append(type, 4);
    out.append(reinterpret_cast<const char*>(data), size);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(out.data() + typeAt), 4 + size);
    PutU32(out, std::uint32_t(crc));
}

// Bytes that need no zeroing: every one is written before it is read.
struct Bytes {
    explicit Bytes(std::size_t n) : data(std::make_unique_for_overwrite<std::uint8_t[]>(n)), size(n) {}
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size;
};

std::string Encode(const Bytes& filtered, int width, int height, int colourType, const std::uint8_t* palette) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::string out(reinterpret_cast<const char*>(kSignature), 8);
    // After the two sizes come 8 bits a sample, the colour type (2 for RGB, 3 for indices), then
    // zeros for deflate, the standard filters and no interlacing.
    std::uint8_t header[13] = {std::uint8_t(width >> 24),
                               std::uint8_t(width >> 16),
                               std::uint8_t(width >> 8),
                               std::uint8_t(width),
                               std::uint8_t(height >> 24),
                               std::uint8_t(height >> 16),
                               std::uint8_t(height >> 8),
                               std::uint8_t(height),
                               8,
                               std::uint8_t(colourType),
                               0,
                               0,
                               0};
    PutChunk(out, "IHDR", header, sizeof header);
    // The palette must come before the pixel data, and must hold 256 entries of three bytes.
    if (palette) PutChunk(out, "PLTE", palette, 256 * 3);
    // The filtered rows (a filter byte before each) as one zlib stream.
    std::string compressed = ZlibCompress(filtered.data.get(), filtered.size);
    PutChunk(out, "IDAT", reinterpret_cast<const std::uint8_t*>(compressed.data()), compressed.size());
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace

std::string EncodePngRgb(const std::uint8_t* rgb, int width, int height) {
    // Each row with the "Sub" filter: the difference to the pixel on its
    // left, which makes the smooth runs of textures compress well.
    std::size_t rowBytes = std::size_t(width) * 3;
    Bytes filtered((rowBytes + 1) * std::size_t(height));
    std::uint8_t* out = filtered.data.get();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgb + rowBytes * std::size_t(y);
        *out++ = 1;
        // Differences are taken byte by byte within a channel and wrap modulo 256: the pixels 10,
        // 20, 30 and 12, 20, 29 become 10, 20, 30, 2, 0, 255. The first pixel has no left
        // neighbour and is stored as it is.
        for (std::size_t i = 0; i < rowBytes; ++i) *out++ = std::uint8_t(row[i] - (i >= 3 ? row[i - 3] : 0));
    }
    return Encode(filtered, width, height, 2, nullptr);
}

std::string EncodePngIndexed(const std::uint8_t* indices, int width, int height, const std::uint8_t* palette) {
    // Indices are stored with filter 0, unchanged, at one byte a pixel.
    std::size_t rowBytes = std::size_t(width);
    Bytes filtered((rowBytes + 1) * std::size_t(height));
    std::uint8_t* out = filtered.data.get();
    for (int y = 0; y < height; ++y) {
        *out++ = 0;
        const std::uint8_t* row = indices + rowBytes * std::size_t(y);
        out = std::copy(row, row + rowBytes, out);
    }
    return Encode(filtered, width, height, 3, palette);
}

// Three bytes become four digits of 6 bits each, so "Man" gives "TWFu". A rest of two bytes gives
// three digits and one "=", as "Ma" gives "TWE="; a rest of one gives two digits and "==", as "M"
// gives "TQ==". Empty input gives empty text.
std::string Base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t group = std::uint32_t(std::uint8_t(bytes[i])) << 16 |
                              std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 | std::uint8_t(bytes[i + 2]);
        text += kDigits[group >> 18];
        text += kDigits[(group >> 12) & 63];
        text += kDigits[(group >> 6) & 63];
        text += kDigits[group & 63];
    }
    std::size_t left = bytes.size() - i;
    if (left > 0) {
        std::uint32_t group = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (left == 2) group |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        text += kDigits[group >> 18];
        text += kDigits[(group >> 12) & 63];
        text += left == 2 ? kDigits[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

}  // namespace palcheck
