#include "bmpimage/bmpview.h"

#include <cstring>

#include "bmpimage/bmpformat.h"

using namespace bmpformat;

namespace {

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
    BMPHeaders headers = ReadHeaders(path, bytes, size);
    view->bits = headers.bits;
    view->width = headers.width;
    view->height = headers.height;
    view->pixelOffset = headers.pixelOffset;
    int bytesPerPixel = BytesPerPixel(view->bits);
    if (bytesPerPixel == 0) FatalError("BPP %d not supported.", view->bits);
    if (view->bits == 8) ReadPalette(bytes, size, view->palette);
    BMPImage sides;
    sides.width = view->width;
    sides.height = view->height;
    RefuseAbsurdSize(path, sides, bytesPerPixel);
    view->topDown = view->height < 0;
    if (view->topDown) view->height = -view->height;
    view->rowLength = PaddedRowLength(bytesPerPixel, view->width);
    if (view->height > 0) CheckCompression(headers.compression);
}

const std::uint8_t* BMPStoredRow(const BMPView& view, std::int32_t i, std::uint8_t* scratch) {
    if (view.rowLength == 0) return scratch;  // nothing to read
    std::uint64_t start = view.pixelOffset + std::uint64_t(i) * view.rowLength;
    if (start + view.rowLength <= view.size) return view.bytes + start;
    std::memset(scratch, 0, view.rowLength);
    if (start < view.size) std::memcpy(scratch, view.bytes + start, view.size - start);
    return scratch;
}
