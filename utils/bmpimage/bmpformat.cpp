#include "bmpimage/bmpformat.h"

namespace bmpformat {

std::optional<const char*> HeadersProblem(const std::uint8_t* bytes, std::size_t size) {
    if (size < std::size_t(kFileHeaderSize)) return "Unable to read in bitmap header.";
    if (GetU16(bytes) != kBitmapType) return "Invalid BMP file: %s";
    if (size < std::size_t(kFileHeaderSize + kInfoHeaderSize)) return "Unable to read bitmap info header.";
    if (GetU32(bytes + kFileHeaderSize) != std::uint32_t(kInfoHeaderSize)) return "We only support the info bitmap type.";
    return std::nullopt;
}

BMPHeaders ReadHeaders(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    if (std::optional<const char*> problem = HeadersProblem(bytes, size)) FatalError(*problem, path.c_str());
    return HeadersOf(bytes);
}

BMPHeaders HeadersOf(const std::uint8_t* bytes) {
    const std::uint8_t* info = bytes + kFileHeaderSize;
    BMPHeaders headers;
    headers.bits = GetU16(info + 14);
    headers.width = std::int32_t(GetU32(info + 4));
    headers.height = std::int32_t(GetU32(info + 8));
    headers.pixelOffset = GetU32(bytes + 10);
    headers.compression = GetU32(info + 16);
    return headers;
}

void ReadPalette(const std::uint8_t* bytes, std::size_t size, std::uint8_t* rgb) {
    if (size < kHeadersAndPaletteSize) FatalError("Unable to read palette.");
    const std::uint8_t* table = bytes + kFileHeaderSize + kInfoHeaderSize;
    for (int i = 0; i < kPaletteSize; ++i) {
        rgb[i * 3 + 0] = table[i * 4 + 2];
        rgb[i * 3 + 1] = table[i * 4 + 1];
        rgb[i * 3 + 2] = table[i * 4 + 0];
    }
}

void RefuseAbsurdSize(const std::string& path, const BMPImage& image, int bytesPerPixel) {
    bool sidesOk = image.width >= 0 && image.width <= kMaxBMPSide && image.height >= -kMaxBMPSide &&
                   image.height <= kMaxBMPSide;
    std::int64_t rows = image.height < 0 ? -std::int64_t(image.height) : image.height;
    if (!sidesOk || std::uint64_t(bytesPerPixel) * std::uint64_t(image.width) * std::uint64_t(rows) > kMaxBMPPixelBytes)
        FatalError("Unsupported picture size %d x %d in %s.", image.width, image.height, path.c_str());
}

}  // namespace bmpformat
