#include "palfit/palfit.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <new>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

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
// A folder's pictures are converted two at a time, on two threads, from
// this many bytes of picture files on.
constexpr std::uint64_t kSecondThreadBytes = std::uint64_t(256) << 10;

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

// The pixels of one picture in runs that two threads take one by one, so
// that the thread with less else to do maps more of them.
class SharedMapping {
public:
    SharedMapping(const std::uint8_t* rgb, std::uint8_t* indices, size_t count)
        : rgb_(rgb), indices_(indices), count_(count) {}
    // Maps runs until none is left.
    void TakeRuns(PaletteMatcher& matcher) {
        size_t runs = (count_ + kRunPixels - 1) / kRunPixels;
        for (size_t run; (run = nextRun_.fetch_add(1)) < runs;) {
            size_t first = run * kRunPixels;
            MapPixels(matcher, rgb_ + 3 * first, indices_ + first, std::min(kRunPixels, count_ - first));
        }
    }

private:
    static constexpr size_t kRunPixels = 4096;
    const std::uint8_t* rgb_;
    std::uint8_t* indices_;
    size_t count_;
    std::atomic<size_t> nextRun_{0};
};

// A picture read (and mapped, when asked) on the second thread while the
// main thread converts the one before it. It touches nothing but what it is
// given, so the main thread may end the process meanwhile. Not ready: the
// main thread converts the picture the usual way in its turn, and so reports
// whatever is wrong with it in file order.
struct PictureAhead {
    bool ready = false;
    BMPImage input;
    std::vector<std::uint8_t> indices;  // a 24-bit picture's pixels, mapped
};

// Reads a picture and maps its pixels with the matcher, if one is given.
void ConvertAhead(const std::string& inputPath, PaletteMatcher* matcher, PictureAhead* ahead) {
    try {
        if (!TryReadBMP(inputPath, &ahead->input)) return;
        if (matcher && ahead->input.bits == 24) {
            ahead->indices.resize(size_t(ahead->input.width) * size_t(ahead->input.height));
            MapPixels(*matcher, ahead->input.pixels, ahead->indices.data(), ahead->indices.size());
        }
        ahead->ready = true;
    } catch (const std::bad_alloc&) {
    }
}

// A thread of its own that reads and maps the pictures handed to it, reads
// the next one for the main thread, and between them helps the main thread
// map its own; one thread for the whole folder, since starting a thread costs
// about as much as mapping a small picture.
class AheadThread {
public:
    explicit AheadThread(std::shared_ptr<PaletteMatcher> matcher) : matcher_(std::move(matcher)) {
        try {
            thread_ = std::thread(&AheadThread::Run, this);
        } catch (const std::system_error&) {
        }
    }
    ~AheadThread() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    AheadThread(const AheadThread&) = delete;
    AheadThread& operator=(const AheadThread&) = delete;

    bool Running() const { return thread_.joinable(); }
    // Hands over a picture to read and map.
    void Convert(const std::string& path, PictureAhead* picture) { Hand(convert_, path, picture); }
    // Hands over a picture to read only, after the one to convert.
    void Read(const std::string& path, PictureAhead* picture) { Hand(read_, path, picture); }
    void WaitUntilConverted() { WaitUntilDone(convert_); }
    void WaitUntilRead() { WaitUntilDone(read_); }
    // Maps the pixels on the main thread, the second thread taking runs of
    // them as soon as it is free of its own pictures.
    void MapTogether(SharedMapping* mapping) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            offered_ = mapping;
        }
        changed_.notify_all();
        mapping->TakeRuns(*matcher_);
        std::unique_lock<std::mutex> lock(mutex_);
        offered_ = nullptr;
        changed_.wait(lock, [this] { return !helping_; });
    }

private:
    struct Job {
        const std::string* path = nullptr;
        PictureAhead* picture = nullptr;  // null when there is nothing (more) to do
    };

    void Hand(Job& job, const std::string& path, PictureAhead* picture) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job = {&path, picture};
        }
        changed_.notify_all();
    }
    void WaitUntilDone(const Job& job) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&job] { return job.picture == nullptr; });
    }

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return quit_ || convert_.picture || read_.picture || offered_; });
            if (quit_) return;
            if (convert_.picture || read_.picture) {
                Job& job = convert_.picture ? convert_ : read_;
                Job taken = job;
                lock.unlock();
                ConvertAhead(*taken.path, &job == &convert_ ? matcher_.get() : nullptr, taken.picture);
                lock.lock();
                job.picture = nullptr;
            } else {
                SharedMapping* mapping = offered_;
                offered_ = nullptr;
                helping_ = true;
                lock.unlock();
                mapping->TakeRuns(*matcher_);
                lock.lock();
                helping_ = false;
            }
            changed_.notify_all();
        }
    }

    std::shared_ptr<PaletteMatcher> matcher_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Job convert_;                      // first
    Job read_;                         // then
    SharedMapping* offered_ = nullptr;  // pixels the main thread is mapping, not yet taken up
    bool helping_ = false;              // mapping some of them
    bool quit_ = false;
    std::thread thread_;  // last: it starts once everything else is set
};

// The second half of the pixels on a thread of its own; false when no
// thread could be started.
bool MapSecondHalfAside(const BMPImage& input, BMPImage* output, size_t count, std::thread* helper) {
    size_t half = count / 2;
    try {
        *helper = std::thread(MapPixels, std::ref(*palfit.matcher), input.pixels + 3 * half,
                              output->pixels + half, count - half);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

// The second core's part: the second thread's help when there is one, else
// (when the core is free) a thread for half of a large picture.
void MapToPalette(const BMPImage& input, BMPImage* output, AheadThread* ahead) {
    size_t count = size_t(input.width) * size_t(input.height);
    if (ahead) {
        SharedMapping mapping(input.pixels, output->pixels, count);
        ahead->MapTogether(&mapping);
        return;
    }
    std::thread helper;
    bool split = count >= kSplitPixels && std::thread::hardware_concurrency() > 1 &&
                 MapSecondHalfAside(input, output, count, &helper);
    MapPixels(*palfit.matcher, input.pixels, output->pixels, split ? count / 2 : count);
    if (split) helper.join();
}

// Writes the 8-bit form of a picture read from a source folder and says so;
// indices, when given, are its pixels mapped already. Frees input.
void WritePicture(BMPImage& input, const std::uint8_t* indices, const std::string& outputPath, AheadThread* ahead) {
    if (input.bits == 24) {
        BMPImage output;
        NewBMP(input.width, input.height, 8, &output);
        std::copy(palfit.palette.begin(), palfit.palette.end(), output.palette);
        if (indices) {
            std::copy_n(indices, size_t(input.width) * size_t(input.height), output.pixels);
        } else {
            MapToPalette(input, &output, ahead);
        }
        WriteBMP(outputPath, &output);
        FreeBMP(&output);
    } else {
        std::fprintf(palfit.console.out, "THE FILE %s is 8 bit\n", outputPath.c_str());
        WriteBMP(outputPath, &input);
    }
    FreeBMP(&input);
    std::fprintf(palfit.console.out, "Wrote %s\n", outputPath.c_str());
}

std::string OutputPath(const std::string& inputPath, const std::string& destinationFolder) {
    return destinationFolder + "/" + sys::BaseName(inputPath);
}

void ConvertOne(const std::string& inputPath, const std::string& destinationFolder, AheadThread* ahead) {
    BMPImage input;
    ReadBMP(inputPath, &input);
    WritePicture(input, nullptr, OutputPath(inputPath, destinationFolder), ahead);
}

// Writes a picture the second thread read or converted, or, when it could
// not, converts it the usual way, reporting what is wrong in its turn.
void WriteAhead(PictureAhead& picture, const std::string& inputPath, const std::string& destinationFolder,
                AheadThread& ahead) {
    if (picture.ready) {
        WritePicture(picture.input, picture.indices.empty() ? nullptr : picture.indices.data(),
                     OutputPath(inputPath, destinationFolder), &ahead);
    } else {
        FreeBMP(&picture.input);
        ConvertOne(inputPath, destinationFolder, &ahead);
    }
    picture = PictureAhead{};
}

// The pictures two at a time: the second read and mapped on the second
// thread, which then reads the first of the next two; all written and
// reported in order. Returns how many were converted.
size_t ConvertPairs(const std::vector<std::string>& pictures, const std::string& destinationFolder,
                    AheadThread& ahead) {
    PictureAhead second, firsts[2];  // a first picture read ahead, and the next one
    size_t next = 0;
    for (size_t pair = 0; next + 1 < pictures.size(); ++pair, next += 2) {
        PictureAhead& first = firsts[pair % 2];
        PictureAhead& nextFirst = firsts[(pair + 1) % 2];
        ahead.WaitUntilRead();
        ahead.Convert(pictures[next + 1], &second);
        if (next + 3 < pictures.size()) ahead.Read(pictures[next + 2], &nextFirst);
        if (pair == 0) {
            ConvertOne(pictures[next], destinationFolder, &ahead);
        } else {
            WriteAhead(first, pictures[next], destinationFolder, ahead);
        }
        ahead.WaitUntilConverted();
        WriteAhead(second, pictures[next + 1], destinationFolder, ahead);
    }
    ahead.WaitUntilRead();
    return next;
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
    palfit.matcher = std::make_shared<PaletteMatcher>(palfit.palette);
}

void ConvertFolder(const std::string& sourceFolder, const std::string& destinationFolder) {
    sys::MakeFolder(destinationFolder);  // it may exist already
    auto names = sys::FindEntries(sourceFolder + "/*.bmp");
    if (!names) return;
    std::vector<std::string> pictures;
    for (const sys::FolderEntry& entry : *names) {
        if (!sys::EqualsIgnoreCase(entry.name, "colormap.bmp")) pictures.push_back(sourceFolder + "/" + entry.name);
    }
    size_t next = 0;
    if (std::thread::hardware_concurrency() > 1 && pictures.size() > 1 && WorthASecondThread(pictures)) {
        // Lives on this frame, not in the process's state: the second thread
        // may still be using it while a fatal error ends the process.
        AheadThread ahead(palfit.matcher);
        if (ahead.Running()) next = ConvertPairs(pictures, destinationFolder, ahead);
    }
    for (; next < pictures.size(); ++next) ConvertImage(pictures[next], destinationFolder);
}

void ConvertImage(const std::string& inputPath, const std::string& destinationFolder) {
    ConvertOne(inputPath, destinationFolder, nullptr);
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
