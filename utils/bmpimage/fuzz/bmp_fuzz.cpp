// libFuzzer target for the BMP reader, fed whole files, as its three users
// read pictures:
//   - kv_wexel's texture checks: the headers alone (PeekBMP);
//   - palfit and palgen's partial loads: the whole picture (ReadBMP);
//   - palgen's loading: the file's bytes in memory (ViewBMP, BMPStoredRow).
// A picture is either read, each of its rows inside its buffer, or refused
// with a message; both readers agree on which, on the message and on every
// pixel; the headers kv_wexel sees are those of the picture; a picture that
// is read, written and read again comes back equal.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bmpimage/bmpformat.h"
#include "bmpimage/bmpimage.h"
#include "bmpimage/bmpview.h"
#include "fuzz_support.h"

namespace {

using fuzz::Check;

// Pictures whose pixels take more than this are read through ViewBMP only:
// ReadBMP of a header that claims up to kMaxBMPPixelBytes allocates all of
// it, which is allowed, but would leave the fuzzer little time for anything
// else.
constexpr std::uint64_t kWholeReadBytes = std::uint64_t(1) << 20;

const fuzz::ScratchFolder& Scratch() {
    static const fuzz::ScratchFolder folder("bmp_fuzz");
    return folder;
}

void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Check(file && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0);
}

std::size_t PixelBytes(const BMPImage& image) {
    return std::size_t(image.width) * std::size_t(image.height) * (image.bits == 8 ? 1 : 3);
}

// Both pictures hold the same depth, sides, pixels and palette.
bool SamePicture(const BMPImage& a, const BMPImage& b) {
    if (a.bits != b.bits || a.width != b.width || a.height != b.height) return false;
    if (std::memcmp(a.pixels, b.pixels, PixelBytes(a)) != 0) return false;
    if ((a.palette == nullptr) != (b.palette == nullptr)) return false;
    return !a.palette || std::memcmp(a.palette, b.palette, kPaletteSize * 3) == 0;
}

// The view's stored row i as the picture row ReadBMP makes of it.
bool RowMatches(const BMPView& view, std::int32_t i, const BMPImage& image, std::vector<std::uint8_t>& scratch) {
    int bytesPerPixel = view.bits == 8 ? 1 : 3;
    std::size_t rowBytes = std::size_t(bytesPerPixel) * std::size_t(view.width);
    const std::uint8_t* stored = BMPStoredRow(view, i, scratch.data());
    const std::uint8_t* read = image.pixels + std::size_t(BMPPictureRow(view, i)) * rowBytes;
    for (std::size_t x = 0; x < rowBytes; ++x) {
        std::size_t from = bytesPerPixel == 3 ? x - x % 3 + (2 - x % 3) : x;  // blue, green, red
        if (stored[from] != read[x]) return false;
    }
    return true;
}

// The stored rows the view gives lie inside its file or its scratch row:
// those the file holds, the one it cuts short and the last (the rows past
// the end of the file are alike).
void TouchRows(const BMPView& view, std::vector<std::uint8_t>& scratch) {
    std::uint64_t rowBytes = std::uint64_t(view.bits == 8 ? 1 : 3) * std::uint64_t(view.width);
    Check(rowBytes <= view.rowLength && view.rowLength < rowBytes + 4);
    if (rowBytes == 0 || view.height == 0) return;
    std::uint64_t sum = 0;
    for (std::int32_t i = 0; i < view.height; ++i) {
        if (view.pixelOffset + std::uint64_t(i) * view.rowLength > view.size) i = view.height - 1;
        const std::uint8_t* row = BMPStoredRow(view, i, scratch.data());
        sum += row[0] + row[rowBytes - 1];
    }
    Check(sum <= 510 * std::uint64_t(view.height));  // uses what was read
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = Scratch().Path() + "/input.bmp";
    const std::string output = Scratch().Path() + "/output.bmp";
    WriteInput(input, data, size);

    // kv_wexel: the headers, when the first bytes hold ours.
    std::optional<BMPHeaders> peeked = PeekBMP(input);
    Check(peeked.has_value() == !bmpformat::HeadersProblem(data, size).has_value());

    // palgen: the file's bytes in memory.
    BMPView view;
    sys::Outcome viewed = ViewBMP(input, data, size, &view);
    Check(viewed || !viewed.Why().empty());
    if (viewed) {
        Check(peeked && peeked->bits == view.bits && peeked->width == view.width);
        Check(peeked->height == (view.topDown ? -view.height : view.height));
    }
    std::vector<std::uint8_t> scratch(viewed ? view.rowLength : 0);
    std::uint64_t pixelBytes =
        viewed ? std::uint64_t(view.bits / 8) * std::uint64_t(view.width) * std::uint64_t(view.height) : 0;
    if (viewed && pixelBytes > kWholeReadBytes) {
        TouchRows(view, scratch);
        return 0;
    }

    // palfit: the whole picture, which fails exactly where the view failed.
    BMPImage image;
    sys::Outcome read = ReadBMP(input, &image);
    Check(read.Succeeded() == viewed.Succeeded() && read.Why() == viewed.Why());
    if (!read) {
        Check(image.pixels == nullptr && image.palette == nullptr);
        return 0;
    }
    Check(image.bits == view.bits && image.width == view.width && image.height == view.height);
    Check((image.palette != nullptr) == (image.bits == 8));
    if (image.palette) Check(std::memcmp(image.palette, view.palette, kPaletteSize * 3) == 0);
    for (std::int32_t i = 0; i < view.height; ++i) Check(RowMatches(view, i, image, scratch));

    // Written and read back: the same picture.
    Check(WriteBMP(output, &image).Succeeded());
    BMPImage back;
    Check(ReadBMP(output, &back).Succeeded());
    Check(SamePicture(image, back));
    Check(std::filesystem::file_size(output) ==
          std::uint64_t(bmpformat::kFileHeaderSize + bmpformat::kInfoHeaderSize + (image.bits == 8 ? 1024 : 0)) +
              bmpformat::PaddedRowLength(image.bits / 8, image.width) * std::uint64_t(image.height));
    FreeBMP(&back);
    FreeBMP(&image);
    return 0;
}
