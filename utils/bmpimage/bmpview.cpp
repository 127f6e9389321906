/*
 * Gives access to the rows of a BMP file held in memory. ViewBMP checks the bytes and fills a view
 * that points into them, so they must outlive it; BMPStoredRow then locates single rows.
 */
#include "bmpimage/bmpview.h"

#include <cstring>

#include "bmpimage/bmpformat.h"

using namespace bmpformat;

sys::Outcome ViewBMP(const std::string& path, const std::uint8_t* bytes, std::size_t size, BMPView* view) {
    if (std::optional<std::string> problem = ReadProblem(path, bytes, size)) return sys::Failure(*problem);
    *view = BMPView{};
    view->bytes = bytes;
    view->size = size;
    BMPHeaders headers = HeadersOf(bytes);
    view->bits = headers.bits;
    view->width = headers.width;
    view->height = headers.height;
    view->pixelOffset = headers.pixelOffset;
    if (view->bits == 8) ReadPalette(bytes, view->palette);
    view->topDown = view->height < 0;
    if (view->topDown) view->height = -view->height;
    view->rowLength = PaddedRowLength(BytesPerPixel(view->bits), view->width);
    return sys::Outcome::Success();
}

const std::uint8_t* BMPStoredRow(const BMPView& view, std::int32_t i, std::uint8_t* scratch) {
    if (view.rowLength == 0) return scratch;  // nothing to read
    std::uint64_t start = view.pixelOffset + std::uint64_t(i) * view.rowLength;
    // With offset 54, rows of 8 bytes and a size of 62, row 0 ends exactly at the end and is
    // returned in place, while row 1 comes back as zeros in scratch.
    if (start + view.rowLength <= view.size) return view.bytes + start;
    std::memset(scratch, 0, view.rowLength);
    if (start < view.size) std::memcpy(scratch, view.bytes + start, view.size - start);
    return scratch;
}
