#include "palfit/palfit.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "bmpimage/bmpimage.h"
#include "bmpimage/palette.h"
#include "sys/console_program.h"
#include "sys/fs.h"
#include "sys/two_cores.h"

namespace {

constexpr const char* kUsage =
    "Converts 24 bpp images to 8 bit indexed images using colormap.bmp.\n\n"
    "usage: palfit <dir1> <dir2>\n\n"
    "<dir1> is the source directory which can contain 24 bit and 8 bit images, and\n"
    "       which must have colormap.bmp in it.\n"
    // "desitination" is spelt as the tool always printed it; scripts may match it.
    "<dir2> is the desitination directory where the converted images are placed.\n"
    "       If <dir2> does not exist, palfit will create it.\n";

// A picture alone on both cores is mapped in two halves from this many pixels
// on; below it starting a thread costs more than it saves.
constexpr std::size_t kSplitPixels = std::size_t(1) << 14;
// A folder's pictures are converted on two cores, each picture by whichever
// is free, from this many bytes of picture files on.
constexpr std::uint64_t kSecondThreadBytes = std::uint64_t(256) << 10;
// Pictures converted ahead of the one being written.
constexpr std::size_t kPicturesAhead = 1;

// The pixels of one picture in runs that both cores take one by one, so that
// the core with less else to do maps more of them.
class SharedMapping {
public:
    SharedMapping(const std::uint8_t* rgb, std::uint8_t* indices, std::size_t count)
        : rgb_(rgb), indices_(indices), count_(count) {}
    // Maps runs until none is left.
    void TakeRuns(PaletteMatcher& matcher) {
        std::size_t runs = (count_ + kRunPixels - 1) / kRunPixels;
        for (std::size_t run; (run = nextRun_.fetch_add(1)) < runs;) {
            std::size_t first = run * kRunPixels;
            MapToPalette(matcher, rgb_ + 3 * first, indices_ + first, std::min(kRunPixels, count_ - first));
        }
    }

private:
    friend class MappingBoard;
    static constexpr std::size_t kRunPixels = 4096;
    const std::uint8_t* rgb_;
    std::uint8_t* indices_;
    std::size_t count_;
    std::atomic<std::size_t> nextRun_{0};
    int helpers_ = 0;  // other cores mapping runs of it; under the board's lock
};

// The pictures the two cores are mapping, so that a core done with its own
// picture takes runs of the other's: pictures of unequal sizes keep both
// busy.
class MappingBoard {
public:
    // Maps a picture with the help of the other core when it is free, then
    // helps with the other core's picture.
    void Map(PaletteMatcher& matcher, const std::uint8_t* rgb, std::uint8_t* indices, std::size_t count) {
        SharedMapping own(rgb, indices, count);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            open_.push_back(&own);
        }
        own.TakeRuns(matcher);
        SharedMapping* other = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            open_.erase(std::find(open_.begin(), open_.end(), &own));
            helped_.wait(lock, [&] { return own.helpers_ == 0; });
            if (!open_.empty()) {
                other = open_.front();
                ++other->helpers_;
            }
        }
        if (!other) return;
        other->TakeRuns(matcher);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --other->helpers_;
        }
        helped_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable helped_;
    std::vector<SharedMapping*> open_;
};

// A picture read and, when it is 24-bit, converted: its 8-bit form, ready to
// be written; or why it could not be.
struct Converted {
    BMPImage input;
    BMPImage output;          // 24-bit pictures only
    sys::Outcome status;      // why it could not be converted
    bool readInTurn = false;  // a FIFO or device, read only in its turn

    void Clear() {
        FreeBMP(&input);
        FreeBMP(&output);
        status = sys::Outcome::Success();
        readInTurn = false;
    }
    ~Converted() { Clear(); }
};

// How a picture's pixels are mapped: on this core alone, with the other
// core's help through a board, or a large one in two halves on two cores.
struct Mapping {
    MappingBoard* board = nullptr;
    bool split = false;
};

// Reads a picture and, when it is 24-bit, maps it to the palette.
void Convert(const PalfitRun& run, const std::string& inputPath, Mapping mapping, Converted& picture) {
    picture.status = ReadBMP(inputPath, &picture.input);
    if (!picture.status) return;
    const BMPImage& input = picture.input;
    if (input.bits != 24) return;
    picture.status = NewBMP(input.width, input.height, 8, &picture.output);
    if (!picture.status) return;
    std::copy(run.palette.begin(), run.palette.end(), picture.output.palette);
    std::size_t count = std::size_t(input.width) * std::size_t(input.height);
    std::uint8_t* indices = picture.output.pixels;
    if (mapping.board) {
        mapping.board->Map(*run.matcher, input.pixels, indices, count);
    } else if (mapping.split && count >= kSplitPixels) {
        std::size_t half = count / 2;
        sys::ForkJoin([&] { MapToPalette(*run.matcher, input.pixels, indices, half); },
                      [&] { MapToPalette(*run.matcher, input.pixels + 3 * half, indices + half, count - half); });
    } else {
        MapToPalette(*run.matcher, input.pixels, indices, count);
    }
}

std::string OutputPath(const std::string& inputPath, const std::string& destinationFolder) {
    return destinationFolder + "/" + sys::BaseName(inputPath);
}

// Writes the 8-bit form of a converted picture and says so.
sys::Outcome WritePicture(const PalfitRun& run, const Converted& picture, const std::string& outputPath) {
    if (!picture.status) return picture.status;
    if (picture.input.bits == 24) {
        if (sys::Outcome written = WriteBMP(outputPath, &picture.output); !written) return written;
    } else {
        std::fprintf(run.out, "THE FILE %s is 8 bit\n", outputPath.c_str());
        if (sys::Outcome written = WriteBMP(outputPath, &picture.input); !written) return written;
    }
    std::fprintf(run.out, "Wrote %s\n", outputPath.c_str());
    return sys::Outcome::Success();
}

// Whether the pictures hold enough to pay for the second thread: handing
// small pictures over costs more than mapping them.
bool WorthASecondThread(const std::vector<std::string>& pictures) {
    std::uint64_t bytes = 0;
    for (const std::string& picture : pictures) {
        bytes += sys::Stat(picture).size;
        if (bytes >= kSecondThreadBytes) return true;
    }
    return false;
}

}  // namespace

sys::Result<SetPalette> ReadSetPalette(const std::string& sourceFolder) {
    SetPalette set;
    if (sys::File act = sys::OpenFile(sourceFolder + "/palette.act", "rb")) {
        // A short file fills the palette as far as it goes; the rest stays black.
        (void)!std::fread(set.colours.data(), 1, set.colours.size(), act.get());
        set.fromAct = true;
        return set;
    }
    BMPImage colormap;
    if (sys::Outcome read = ReadBMP(sourceFolder + "/colormap.bmp", &colormap); !read) return read.Error();
    if (colormap.bits != 8) {
        FreeBMP(&colormap);
        return sys::Failure("Expected 8 bit colormap.bmp");
    }
    std::copy_n(colormap.palette, set.colours.size(), set.colours.begin());
    FreeBMP(&colormap);
    return set;
}

sys::Outcome LoadPalette(PalfitRun& run, const std::string& sourceFolder) {
    sys::Result<SetPalette> set = ReadSetPalette(sourceFolder);
    // Only colormap.bmp can fail: palette.act was not there.
    if (!set || !set->fromAct) std::fputs("Unable to find palette.act\n", run.out);
    if (!set) return set.AsOutcome();
    run.palette = set->colours;
    run.matcher = std::make_unique<PaletteMatcher>(run.palette);
    return sys::Outcome::Success();
}

sys::Outcome ConvertFolder(PalfitRun& run, const std::string& sourceFolder, const std::string& destinationFolder) {
    sys::MakeFolder(destinationFolder);  // it may exist already
    auto names = sys::FindEntries(sourceFolder + "/*.bmp");
    if (!names) return sys::Outcome::Success();
    std::vector<std::string> pictures;
    std::vector<bool> regular;
    for (const sys::FolderEntry& entry : *names) {
        if (sys::EqualsIgnoreCase(entry.name, "colormap.bmp")) continue;
        pictures.push_back(sourceFolder + "/" + entry.name);
        regular.push_back(!entry.isSpecial);
    }
    // Pictures are converted ahead on both cores, each read by one of them
    // and mapped by both (see MappingBoard); a picture alone has its pixels
    // split between the two.
    bool ahead = pictures.size() > 1 && sys::HasSecondCore() && WorthASecondThread(pictures);
    MappingBoard board;
    Mapping mapping{ahead ? &board : nullptr, !ahead};
    sys::OrderedWork<Converted> work(
        pictures.size(), kPicturesAhead,
        [&](std::size_t index, sys::Lane, Converted& picture) {
            picture.Clear();
            // A FIFO or device is opened in its turn, as one after the other
            // would: reading it may block.
            picture.readInTurn = !regular[index];
            if (!picture.readInTurn) Convert(run, pictures[index], mapping, picture);
        },
        ahead);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        Converted& picture = work.Take(i);
        if (picture.readInTurn) {
            picture.readInTurn = false;
            Convert(run, pictures[i], mapping, picture);
        }
        sys::Outcome written = WritePicture(run, picture, OutputPath(pictures[i], destinationFolder));
        picture.Clear();  // its memory goes before the next picture's comes
        if (!written) return written;
    }
    return sys::Outcome::Success();
}

sys::Outcome ConvertImage(PalfitRun& run, const std::string& inputPath, const std::string& destinationFolder) {
    Converted picture;
    Convert(run, inputPath, Mapping{nullptr, true}, picture);
    return WritePicture(run, picture, OutputPath(inputPath, destinationFolder));
}

int PalfitMain(const std::vector<std::string>& args, sys::Console& console) {
    PalfitRun run(console.out);
    std::fputs("Palfit v. 1.1\n\n", console.out);
    bool help = sys::AsksForHelp(args);
    if (help || args.size() != 2) {
        std::fputs(kUsage, console.out);
        std::fflush(console.out);
        return help ? 0 : 1;
    }
    sys::Outcome converted = LoadPalette(run, args[0]);
    if (converted) converted = ConvertFolder(run, args[0], args[1]);
    if (!converted) std::fprintf(console.out, "%s%s\n", kErrorBanner, converted.Why().c_str());
    std::fflush(console.out);
    return converted ? 0 : 1;
}
