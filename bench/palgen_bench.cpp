// Benchmark of palgen: makes a set of 24-bit textures of 256 x 256 and
// smaller with many distinct colours; runs the palgen program side by side
// with a straightforward palgen (bench/palgen_straight.cpp) on the same
// pictures, whole runs with loading included, and checks that both print the
// same text and write the same colormap; times each stage of a run in this
// process; and compares the stages with their straightforward forms (pointer
// octree, stepwise median cut, brute force that recomputes every neighbour)
// on a smaller set.
//
//   palgen_bench <work folder> [pictures] [full pictures] [comparison pictures]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bmpimage/bmpimage.h"
#include "palgen/brute.h"
#include "palgen/cmap.h"
#include "palgen/driver.h"
#include "palgen/median.h"
#include "palgen/median_counted.h"
#include "palgen/octree.h"
#include "palgen/run.h"
#include "palgen/tests/literal.h"
#include "palgen/texture.h"
#include "program_paths.h"
#include "sys/fs.h"

namespace fs = std::filesystem;

namespace {

// A step the benchmark cannot go on without.
void Must(const sys::Outcome& done) {
    if (done) return;
    std::fprintf(stderr, "%s\n", done.Why().c_str());
    std::exit(1);
}

double Seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::uint32_t Noise(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t n = x * 374761393u + y * 668265263u + seed * 2246822519u;
    n = (n ^ (n >> 13)) * 1274126177u;
    return n ^ (n >> 16);
}

// Sides of picture n: 256 x 256, 256 x 128, 128 x 128, 128 x 128 in turn,
// 32768 pixels on average as in a texture set of mixed sizes.
void TextureSize(int number, int* width, int* height) {
    static const int kSides[4][2] = {{256, 256}, {256, 128}, {128, 128}, {128, 128}};
    *width = kSides[number % 4][0];
    *height = kSides[number % 4][1];
}

// A texture: a smooth two-colour gradient of its own with fine noise, so that
// each picture adds thousands of colours of its own and the set as a whole
// hundreds of thousands.
void WriteTexture(const std::string& path, int number) {
    int width, height;
    TextureSize(number, &width, &height);
    BMPImage image;
    Must(NewBMP(width, height, 24, &image));
    double hue = number * 0.61803398875;
    double base[3], tint[3];
    for (int c = 0; c < 3; ++c) {
        base[c] = 128 + 100 * std::sin(6.2831853 * (hue + c / 3.0));
        tint[c] = 60 * std::cos(6.2831853 * (hue * 1.7 + c / 5.0));
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixels + 3 * (y * width + x);
            std::uint32_t n = Noise(std::uint32_t(x), std::uint32_t(y), std::uint32_t(number));
            double f = (x + y) / double(width + height - 2);
            for (int c = 0; c < 3; ++c) {
                double v = base[c] + tint[c] * f + double((n >> (8 * c)) & 3) - 1.5;
                p[c] = std::uint8_t(std::clamp(v, 0.0, 255.0));
            }
        }
    }
    Must(WriteBMP(path, &image));
    FreeBMP(&image);
}

void MakeSet(const fs::path& folder, int count) {
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "tex%03d.bmp", i);
        if (!fs::exists(folder / name)) WriteTexture((folder / name).string(), i);
    }
}

struct ProgramRun {
    double seconds;
    long peakKb;
    int status;
};

// Runs palgen as a program, output to a file (or discarded); wall time and
// peak memory.
ProgramRun RunPalgen(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
                     const std::string& outputFile = "/dev/null") {
    std::fflush(stdout);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        if (!std::freopen(outputFile.c_str(), "w", stdout)) _exit(127);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

struct StageTimes {
    double load = 0, collect = 0, expand = 0, median = 0, brute = 0, colormap = 0;
    int colors = 0, expanded = 0;
    double Total() const { return load + collect + expand + median + brute + colormap; }
};

// The stages of a run in this process, as the driver calls them: the fast
// ones keep the counted colours for the first median pass where the driver
// does.
StageTimes RunStages(const fs::path& folder, bool full, const PalgenStages& stages) {
    StageTimes t;
    std::FILE* sink = std::fopen("/dev/null", "w");
    {
        PalgenRun run(PalgenOptions({folder.string()}), sink);
        run.ctree = Octree_New();
        ColorList* clist = &run.clist;
        Must(Color_AddTuple2(clist, 255, 255, 0, 255, COLOR_PERM | COLOR_FIXED, 1));
        t.load = Seconds([&] { Must(stages.countTextures(run, folder.string())); });
        CountedColors counted;
        bool keepCounted = false;
        t.collect = Seconds([&] {
            keepCounted = !full && stages.collectCounted && stages.collectCounted(run, &counted);
            if (!keepCounted) Must(stages.collectColors(run, clist));
        });
        t.colors = clist->count + int(counted.size());
        if (full) t.expand = Seconds([&] { Must(Color_ExpandShades(clist)); });
        t.expanded = clist->count + int(counted.size());
        t.median = Seconds([&] {
            int depth = 14;
            if (keepCounted && t.expanded > 1200 && Median_CanPassCounted(clist, depth)) {
                Color_ProgressOn(clist->store);
                Must(stages.medianPassCounted(run, clist, std::move(counted), depth--));
                Color_ProgressOff(clist->store);
            } else {
                Must(Color_AppendCounted(clist, counted));
            }
            for (; clist->count > 1200; --depth) {
                Color_ProgressOn(clist->store);
                Must(stages.medianPass(run, clist, depth));
                Color_ProgressOff(clist->store);
            }
        });
        t.brute = Seconds([&] { Must(stages.bruteReduce(run, clist, 256)); });
        run.colormapPath = (folder.parent_path() / "colormap.bmp").string();
        t.colormap = Seconds([&] { Must(MakeColormap(run, clist)); });
    }
    std::fclose(sink);
    return t;
}

void PrintStages(const char* label, const StageTimes& t) {
    std::printf("  %-28s load %.3f  collect %.3f  expand %.3f  median %.3f  brute %.3f  colormap %.3f  = %.3f s"
                "  (%d colours%s)\n",
                label, t.load, t.collect, t.expand, t.median, t.brute, t.colormap, t.Total(), t.colors,
                t.expanded != t.colors ? (", expanded to " + std::to_string(t.expanded)).c_str() : "");
}

std::string Best(const std::string& program, const std::vector<std::string>& args, const fs::path& folder,
                 int repeats, ProgramRun* best, const std::string& outputFile = "/dev/null") {
    *best = {1e9, 0, 0};
    for (int i = 0; i < repeats; ++i) {
        ProgramRun r = RunPalgen(program, args, folder, outputFile);
        if (r.seconds < best->seconds) *best = r;
    }
    char text[160];
    std::snprintf(text, sizeof text, "best of %d: %.3f s, peak memory %.1f MB, exit %d", repeats, best->seconds,
                  best->peakKb / 1024.0, best->status);
    return text;
}

int PixelsOf(int pictures) {
    int pixels = 0;
    for (int i = 0; i < pictures; ++i) {
        int width, height;
        TextureSize(i, &width, &height);
        pixels += width * height;
    }
    return pixels;
}

// Runs palgen and the straightforward palgen on one folder and prints both
// whole runs, their ratio, and whether text and colormap are the same.
void SideBySide(const fs::path& work, const std::string& folder, const std::vector<std::string>& straightOptions,
                int fastRepeats) {
    std::string program = kvtest::ToolPath("palgen"), straight = kvtest::ToolPath("palgen_straight");
    fs::path colormap = work / folder / "colormap.bmp";
    fs::path fastText = work / "fast.txt", straightText = work / "straight.txt";
    ProgramRun fast, slow;
    std::string fastFigures = Best(program, {folder}, work, fastRepeats, &fast, fastText.string());
    auto bytesOf = [](const fs::path& file) { return sys::ReadWholeFile(file.string()).value_or(""); };
    std::string fastColormap = bytesOf(colormap);
    std::vector<std::string> args = straightOptions;
    args.push_back(folder);
    std::string slowFigures = Best(straight, args, work, 1, &slow, straightText.string());
    bool same = bytesOf(fastText) == bytesOf(straightText) && bytesOf(colormap) == fastColormap;
    std::printf("  palgen           %s\n", fastFigures.c_str());
    std::printf("  straightforward  %s\n", slowFigures.c_str());
    std::printf("  ratio %.1fx, output %s\n", slow.seconds / fast.seconds,
                same ? "byte-identical (text and colormap.bmp)" : "DIFFERENT");
}

// A folder of hard links to the first n pictures of the set.
std::string PartOfSet(const fs::path& work, const fs::path& set, int n) {
    std::string name = "mixed-first" + std::to_string(n);
    fs::create_directories(work / name);
    for (int i = 0; i < n; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "tex%03d.bmp", i);
        if (!fs::exists(work / name / file)) fs::create_hard_link(set / file, work / name / file);
    }
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: palgen_bench <work folder> [pictures] [full pictures] [comparison pictures]\n");
        return 2;
    }
    fs::path work = fs::absolute(argv[1]);
    int pictures = argc > 2 ? std::atoi(argv[2]) : 400;
    int fullPictures = argc > 3 ? std::atoi(argv[3]) : 120;
    int comparison = argc > 4 ? std::atoi(argv[4]) : 40;
    std::string program = kvtest::ToolPath("palgen");

    // Sets of mixed sizes live in their own folders, apart from older sets.
    fs::path big = work / "mixed";
    MakeSet(big, pictures);
    fs::path full = work / PartOfSet(work, big, fullPictures), small = work / PartOfSet(work, big, comparison);

    std::printf("palgen benchmark: generated 24-bit pictures of 256 x 256, 256 x 128 and 128 x 128"
                " (gradient plus noise)\n\n");
    std::printf("Whole runs, loading included, %d pictures (%d pixels), palgen best of 3 against the "
                "straightforward palgen with the bisected cut:\n",
                pictures, PixelsOf(pictures));
    SideBySide(work, "mixed", {}, 3);
    std::printf("\nWhole runs, %d pictures (%d pixels), against the fully literal palgen (stepwise cut):\n",
                fullPictures, PixelsOf(fullPictures));
    SideBySide(work, full.filename().string(), {"--stepwise-cut"}, 3);
    ProgramRun run;
    std::printf("\n%d pictures, palgen -full: %s\n", fullPictures,
                Best(program, {"-full", full.filename().string()}, work, 2, &run).c_str());

    std::printf("\nPeak memory against the number of colours (palgen on the first n pictures):\n");
    for (int n : {pictures / 4, pictures / 2, pictures}) {
        std::string part = PartOfSet(work, big, n);
        ColorTree* tree = Octree_New();
        std::FILE* sink = std::fopen("/dev/null", "w");
        {
            PalgenRun run(PalgenOptions({part}), sink);
            Must(ScanMiptexDir(run, tree, (work / part).string()));
        }
        std::size_t colours = Octree_Size(tree);
        Octree_Delete(tree);
        std::fclose(sink);
        ProgramRun r = RunPalgen(program, {part}, work);
        std::printf("  %3d pictures: %7zu colours, peak %6.1f MB, %.0f bytes per colour\n", n, colours,
                    r.peakKb / 1024.0, r.peakKb * 1024.0 / double(colours));
    }

    std::printf("\nStages in process:\n");
    PrintStages((std::to_string(pictures) + " pictures").c_str(), RunStages(big, false, FastStages()));
    PrintStages((std::to_string(fullPictures) + " pictures, -full").c_str(), RunStages(full, true, FastStages()));

    std::printf("\nAgainst the straightforward stages, on the first %d pictures:\n", comparison);
    StageTimes fast = RunStages(small, false, FastStages());
    StageTimes literal = RunStages(small, false, LiteralStages(false));
    PrintStages("fast", fast);
    PrintStages("straightforward", literal);
    std::printf("  ratio (straightforward / fast, whole run): %.1fx\n", literal.Total() / fast.Total());
    std::printf("  median %.1fx, brute %.1fx, loading and collecting %.1fx\n", literal.median / fast.median,
                literal.brute / fast.brute, (literal.load + literal.collect) / (fast.load + fast.collect));
    return 0;
}
