#include "palfit/palfit.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <system_error>
#include <thread>

#include "bmpimage/bmpimage.h"
#include "bmpimage/palette.h"
#include "sys/fs.h"

PalfitState palfit;

namespace {

constexpr const char* kUsage =
    "Converts 24 bpp images to 8 bit indexed images using colormap.bmp.\n\n"
    "usage: palfit <dir1> <dir2>\n\n"
    "<dir1> is the source directory which can contain 24 bit and 8 bit images, and\n"
    "       which must have colormap.bmp in it.\n"
    // "desitination" is spelt as the tool always printed it; scripts may match it.
    "<dir2> is the desitination directory where the converted images are placed.\n"
    "       If <dir2> does not exist, palfit will create it.\n";

// Pictures of this many pixels or more are mapped on two threads, half the
// pixels each; below it starting a thread costs more than it saves.
constexpr size_t kSplitPixels = size_t(1) << 14;

void MapPixels(PaletteMatcher& matcher, const std::uint8_t* rgb, std::uint8_t* indices, size_t count) {
    // Textures repeat colours from one pixel to the next; the last answer is kept.
    int lastKey = -1, lastIndex = 0;
    for (size_t i = 0; i < count; ++i, rgb += 3) {
        int key = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
        if (key != lastKey) {
            lastKey = key;
            lastIndex = key == 0xFF00FF ? kMagentaIndex : matcher.Nearest(rgb[0], rgb[1], rgb[2]);
        }
        indices[i] = std::uint8_t(lastIndex);
    }
}

// The second half of the pixels on a thread of its own, with a matcher of
// its own (a matcher fills its cells as it goes); false when no thread could
// be started.
bool MapSecondHalfAside(const BMPImage& input, BMPImage* output, size_t count, std::thread* helper) {
    if (!palfit.helperMatcher) palfit.helperMatcher.emplace(palfit.palette);
    size_t half = count / 2;
    try {
        *helper = std::thread(MapPixels, std::ref(*palfit.helperMatcher), input.pixels + 3 * half,
                              output->pixels + half, count - half);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void MapToPalette(const BMPImage& input, BMPImage* output) {
    size_t count = size_t(input.width) * size_t(input.height);
    std::thread helper;
    bool split = count >= kSplitPixels && std::thread::hardware_concurrency() > 1 &&
                 MapSecondHalfAside(input, output, count, &helper);
    MapPixels(*palfit.matcher, input.pixels, output->pixels, split ? count / 2 : count);
    if (split) helper.join();
}

}  // namespace

void LoadPalette(const std::string& sourceFolder) {
    if (sys::File act = sys::OpenFile(sourceFolder + "/palette.act", "rb")) {
        // A short file fills the palette as far as it goes; the rest stays black.
        std::fread(palfit.palette.data(), 1, palfit.palette.size(), act.get());
    } else {
        std::fputs("Unable to find palette.act\n", palfit.console.out);
        BMPImage colormap;
        ReadBMP(sourceFolder + "/colormap.bmp", &colormap);
        if (colormap.bits != 8) FatalError("Expected 8 bit colormap.bmp");
        std::copy_n(colormap.palette, palfit.palette.size(), palfit.palette.begin());
        FreeBMP(&colormap);
    }
    palfit.matcher.emplace(palfit.palette);
    palfit.helperMatcher.reset();
}

void ConvertFolder(const std::string& sourceFolder, const std::string& destinationFolder) {
    sys::MakeFolder(destinationFolder);  // it may exist already
    auto names = sys::FindEntries(sourceFolder + "/*.bmp");
    if (!names) return;
    for (const sys::FolderEntry& entry : *names) {
        if (sys::EqualsIgnoreCase(entry.name, "colormap.bmp")) continue;
        ConvertImage(sourceFolder + "/" + entry.name, destinationFolder);
    }
}

void ConvertImage(const std::string& inputPath, const std::string& destinationFolder) {
    std::string outputPath = destinationFolder + "/" + sys::BaseName(inputPath);
    BMPImage input;
    ReadBMP(inputPath, &input);
    if (input.bits == 24) {
        BMPImage output;
        NewBMP(input.width, input.height, 8, &output);
        std::copy(palfit.palette.begin(), palfit.palette.end(), output.palette);
        MapToPalette(input, &output);
        WriteBMP(outputPath, &output);
        FreeBMP(&output);
    } else {
        std::fprintf(palfit.console.out, "THE FILE %s is 8 bit\n", outputPath.c_str());
        WriteBMP(outputPath, &input);
    }
    FreeBMP(&input);
    std::fprintf(palfit.console.out, "Wrote %s\n", outputPath.c_str());
}

int PalfitMain(const std::vector<std::string>& args, sys::Console& console) {
    palfit.console = console;
    std::fputs("Palfit v. 1.1\n\n", console.out);
    if (args.size() != 2) {
        std::fputs(kUsage, console.out);
        std::fflush(console.out);
        return 1;
    }
    LoadPalette(args[0]);
    ConvertFolder(args[0], args[1]);
    std::fflush(console.out);
    return 0;
}
