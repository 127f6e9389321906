#include "bmpimage/bmpview.h"

#include <algorithm>
#include <cstring>

#include "bmpimage/bmpformat.h"

using namespace bmpformat;

namespace {

constexpr std::size_t kInfoEnd = kFileHeaderSize + kInfoHeaderSize;

void ReadHeaders(const std::string& path, const std::uint8_t* bytes, std::size_t size, BMPView* view) {
    if (size < std::size_t(kFileHeaderSize)) FatalError("Unable to read in bitmap header.");
    if (GetU16(bytes) != kBitmapType) FatalError("Invalid BMP file: %s", path.c_str());
    if (size < kInfoEnd) FatalError("Unable to read bitmap info header.");
    const std::uint8_t* info = bytes + kFileHeaderSize;
    if (GetU32(info) != std::uint32_t(kInfoHeaderSize)) FatalError("We only support the info bitmap type.");
    view->bits = GetU16(info + 14);
    view->width = std::int32_t(GetU32(info + 4));
    view->height = std::int32_t(GetU32(info + 8));
    view->pixelOffset = GetU32(bytes + 10);
}

void ReadPalette(const std::uint8_t* bytes, std::size_t size, BMPView* view) {
    if (size < kInfoEnd + std::size_t(kPaletteSize) * 4) FatalError("Unable to read palette.");
    const std::uint8_t* table = bytes + kInfoEnd;
    for (int i = 0; i < kPaletteSize; ++i) {
        view->palette[i * 3 + 0] = table[i * 4 + 2];
        view->palette[i * 3 + 1] = table[i * 4 + 1];
        view->palette[i * 3 + 2] = table[i * 4 + 0];
    }
}

// ReadBMP meets the compression code when it decodes the first row.
void CheckCompression(std::uint32_t compression) {
    switch (compression) {
        case 0: return;
        case 1: FatalError("RLE8 not yet supported.");
        case 2: FatalError("RLE4 not yet supported.");
        default: FatalError("Unknown compression type.");
    }
}

}  // namespace

void ViewBMP(const std::string& path, const std::uint8_t* bytes, std::size_t size, BMPView* view) {
    *view = BMPView{};
    view->bytes = bytes;
    view->size = size;
    ReadHeaders(path, bytes, size, view);
    int bytesPerPixel = BytesPerPixel(view->bits);
    if (bytesPerPixel == 0) FatalError("BPP %d not supported.", view->bits);
    if (view->bits == 8) ReadPalette(bytes, size, view);
    BMPImage sides;
    sides.width = view->width;
    sides.height = view->height;
    RefuseAbsurdSize(path, sides, bytesPerPixel);
    view->topDown = view->height < 0;
    if (view->topDown) view->height = -view->height;
    view->rowLength = PaddedRowLength(bytesPerPixel, view->width);
    if (view->height > 0) CheckCompression(GetU32(bytes + kFileHeaderSize + 16));
}

const std::uint8_t* BMPStoredRow(const BMPView& view, std::int32_t i, std::uint8_t* scratch) {
    if (view.rowLength == 0) return scratch;  // nothing to read
    std::uint64_t start = view.pixelOffset + std::uint64_t(i) * view.rowLength;
    if (start + view.rowLength <= view.size) return view.bytes + start;
    std::memset(scratch, 0, view.rowLength);
    if (start < view.size) std::memcpy(scratch, view.bytes + start, view.size - start);
    return scratch;
}
