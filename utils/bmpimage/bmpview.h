// A BMP file already read whole into memory: checked as ReadBMP checks it,
// with the same messages, but its pixel rows stay where they are in the
// file's bytes. For readers that go through many pictures and want neither
// a copy of each nor a read per row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sys/result.h"

struct BMPView {
    std::int32_t bits = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // rows; a top-down file's negative height is made positive
    bool topDown = false;
    std::uint8_t palette[256 * 3] = {};   // 8-bit pictures: red, green, blue
    const std::uint8_t* bytes = nullptr;  // the whole file, owned by the caller
    std::size_t size = 0;
    std::uint64_t pixelOffset = 0;
    std::uint64_t rowLength = 0;  // a stored row, padding included
};

// Checks the file's bytes (path only names it in messages) and fills view;
// fails with the message ReadBMP gives for the same file.
sys::Outcome ViewBMP(const std::string& path, const std::uint8_t* bytes, std::size_t size, BMPView* view);

// Stored row i (0 is the first row in the file), as stored: 24-bit pixels are
// blue, green, red. Bytes beyond the end of the file read as 0, as ReadBMP
// leaves them; such a row is put together in scratch (rowLength bytes).
const std::uint8_t* BMPStoredRow(const BMPView& view, std::int32_t i, std::uint8_t* scratch);

// The picture row (0 is the top) that stored row i becomes.
inline std::int32_t BMPPictureRow(const BMPView& view, std::int32_t i) {
    return view.topDown ? i : view.height - 1 - i;
}
