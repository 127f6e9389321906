// libFuzzer target: palfit's nearest-colour matcher against the scan of the
// whole palette, on fuzzer-made palettes and pixels. Any difference is a
// finding. The input:
//   byte 0            the number of palette entries given, less one
//   3 bytes each      those entries (red, green, blue), read by palfit from
//                     a palette.act of these bytes: a short file leaves the
//                     other entries black
//   3 bytes each      pixels, each also tried with its neighbours on every
//                     channel and at the corners of its cell of the matcher

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "palfit/nearest_color.h"
#include "palfit/palfit.h"
#include "fuzz_support.h"

namespace {

using fuzz::Check;

const fuzz::ScratchFolder& Scratch() {
    static const fuzz::ScratchFolder folder("nearest_fuzz");
    return folder;
}

void CheckColour(PaletteMatcher& matcher, const Palette768& palette, int red, int green, int blue) {
    red = std::clamp(red, 0, 255);
    green = std::clamp(green, 0, 255);
    blue = std::clamp(blue, 0, 255);
    Check(matcher.Nearest(red, green, blue) == FindNearestColorLiteral(palette, red, green, blue));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t paletteBytes = std::min(size - 1, (std::size_t(data[0]) + 1) * 3);
    const std::uint8_t* pixels = data + 1 + paletteBytes;
    std::size_t pixelCount = (size - 1 - paletteBytes) / 3;

    std::string act = Scratch().Path() + "/palette.act";
    std::FILE* file = std::fopen(act.c_str(), "wb");
    Check(file && std::fwrite(data + 1, 1, paletteBytes, file) == paletteBytes && std::fclose(file) == 0);
    std::FILE* console = std::fopen("/dev/null", "w");
    PalfitRun run(console);
    Check(LoadPalette(run, Scratch().Path()).Succeeded() && run.matcher);
    std::fclose(console);
    for (std::size_t i = 0; i < run.palette.size(); ++i) Check(run.palette[i] == (i < paletteBytes ? data[1 + i] : 0));

    PaletteMatcher& matcher = *run.matcher;
    for (std::size_t p = 0; p < pixelCount; ++p) {
        int r = pixels[3 * p], g = pixels[3 * p + 1], b = pixels[3 * p + 2];
        CheckColour(matcher, run.palette, r, g, b);
        for (int d : {-1, 1}) {
            CheckColour(matcher, run.palette, r + d, g, b);
            CheckColour(matcher, run.palette, r, g + d, b);
            CheckColour(matcher, run.palette, r, g, b + d);
        }
        // The corners of the pixel's cell (8 colours a side).
        for (int corner = 0; corner < 8; ++corner)
            CheckColour(matcher, run.palette, (r & ~7) | (corner & 1 ? 7 : 0), (g & ~7) | (corner & 2 ? 7 : 0),
                        (b & ~7) | (corner & 4 ? 7 : 0));
    }
    return 0;
}
