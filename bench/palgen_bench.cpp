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

#include "bench_textures.h"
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
using namespace benchtex;

namespace {

// A step the benchmark cannot go on without.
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
    std::printf(
        "  %-28s load %.3f  collect %.3f  expand %.3f  median %.3f  brute %.3f  colormap %.3f  = %.3f s"
        "  (%d colours%s)\n",
        label, t.load, t.collect, t.expand, t.median, t.brute, t.colormap, t.Total(), t.colors,
        t.expanded != t.colors ? (", expanded to " + std::to_string(t.expanded)).c_str() : "");
}

std::string Best(const std::string& program, const std::vector<std::string>& args, const fs::path& folder, int repeats,
                 ProgramRun* best, const std::string& outputFile = "/dev/null") {
    *best = {1e9, 0, 0};
    for (int i = 0; i < repeats; ++i) {
        ProgramRun r = RunProgram(program, args, folder, outputFile);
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

    std::printf(
        "palgen benchmark: generated 24-bit pictures of 256 x 256, 256 x 128 and 128 x 128"
        " (gradient plus noise)\n\n");
    std::printf(
        "Whole runs, loading included, %d pictures (%d pixels), palgen best of 3 against the "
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
        ProgramRun r = RunProgram(program, {part}, work);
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
