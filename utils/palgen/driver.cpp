/*
 * Drives a palette run from arguments to exit status. Palgen_Run seeds the run's list with pinned
 * colours, has the textures counted into the run's octree, collects the colours, reduces them
 * through ReduceColors and hands the list to MakeColormap. The replaceable steps are called
 * through a PalgenStages table, and the run object carries the tree, the list and the output path
 * between them. Each step returns an outcome that ends the run on failure, and PalgenMain alone
 * prints it.
 */
#include "palgen/driver.h"

#include <functional>

#include "bmpimage/bmpimage.h"
#include "bmpimage/palette.h"
#include "palgen/brute.h"
#include "palgen/cmap.h"
#include "palgen/median.h"
#include "palgen/median_counted.h"
#include "palgen/octree.h"
#include "palgen/texture.h"
#include "sys/console_program.h"
#include "sys/fs.h"

namespace {

constexpr int kMedianLimit = 1200;  // median cut runs while the list holds more
// Later passes each go one lower.
constexpr int kFirstMedianDepth = 14;
constexpr int kFirstBlackIndex = 2;

void PrintUsage(const PalgenRun& run) {
    // "<filname>" is spelt as the tool always printed it; scripts may match it.
    run.Print("usage: palgen [-bmp -n] <filname>\n");
    run.Print("-bmp   Write bmp files at each stage of process.\n");
    run.Print("-full  Calc lighting table before and after reduce\n");
    run.Print("-bl <count>  Testing\n");
}

sys::Outcome AddForcedBlacks(PalgenRun& run, ColorList* list) {
    int count = run.options.BlackCount();
    for (int i = 0; i < count; ++i) {
        // Three blacks take indices 2, 3 and 4.
        sys::Outcome added = Color_AddTuple2(list, kFirstBlackIndex + i, 0.0f, 0.0f, 0.0f, COLOR_PERM | COLOR_FIXED, 1);
        if (!added) return added;
    }
    run.Print("Forced %d blacks into palette\n", count);
    return sys::Outcome::Success();
}

sys::Outcome DrawIfAsked(PalgenRun& run, ColorList* list, const char* name, const PalgenStages& stages) {
    if (!run.options.DrawLists()) return sys::Outcome::Success();
    // This reorders the caller's own list, so with -bmp the later stages start from the sorted
    // order.
    stages.sortByWeight(list);
    return Color_DrawList(run, list, name);
}

sys::Outcome CountIntoTree(PalgenRun& run, const std::string& folder) { return ScanMiptexDir(run, run.ctree, folder); }

sys::Outcome CollectFromTree(PalgenRun& run, ColorList* list) {
    sys::Outcome collected = Octree_GetColors(list, run.ctree);
    // The tree is released whether or not collecting succeeded.
    Octree_Free(run.ctree);
    return collected;
}

bool CollectCountedFromTree(PalgenRun& run, CountedColors* colors) {
    // On refusal the tree must survive, since the colours are then collected from it as entries.
    if (!Octree_GetCounted(colors, run.ctree)) return false;
    Octree_Free(run.ctree);
    return true;
}

// The colours stay counted colours for the first median pass when nothing
// before it needs them as entries: the shades of -full and the pictures of
// -bmp do.
bool KeepCounted(PalgenRun& run, const PalgenStages& stages, CountedColors* colors) {
    // Collecting comes last in the condition because success uses up the counts; every other
    // reason to refuse has to be tested before it.
    return stages.collectCounted && stages.medianPassCounted && !run.options.FullShades() && !run.options.DrawLists() &&
           stages.collectCounted(run, colors);
}

sys::Outcome MedianPassReported(PalgenRun& run, ColorList* list, const std::function<sys::Outcome()>& pass) {
    Color_ProgressOn(list->store);
    sys::Outcome passed = pass();
    if (!passed) return passed;
    Color_ProgressOff(list->store);
    run.Print("Reduced to %d colors.\n", list->count);
    return sys::Outcome::Success();
}

}  // namespace

// Each palette position becomes a pinned entry whose index is that position; colour 5 comes from
// bytes 15, 16 and 17.
sys::Outcome LoadAct(ColorList* list, const std::string& file, int count) {
    sys::File f = sys::OpenFile(file, "rb");
    if (!f) return sys::StoppedOf("Unable to open %s", file.c_str());
    // A short file leaves the rest of the palette black.
    std::uint8_t palette[kPaletteSize * 3] = {};
    (void)!std::fread(palette, 1, sizeof palette, f.get());
    // A count beyond the palette size is cut to it, and zero or less adds nothing.
    for (int i = 0; i < count && i < kPaletteSize; ++i) {
        sys::Outcome added =
            Color_AddTuple2(list, i, palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], COLOR_PERM, 1);
        if (!added) return added;
    }
    return sys::Outcome::Success();
}

const PalgenStages& FastStages() {
    // The initialisers go by position and must follow the field order of PalgenStages. The median
    // and brute stages have the same signature, so swapping them would still compile.
    static const PalgenStages stages{CountIntoTree,      CollectFromTree,        Median_Pass,       Brute_Reduce,
                                     Color_SortByWeight, CollectCountedFromTree, Median_PassCounted};
    return stages;
}

// Repeats median passes until at most 1200 entries remain, then lets the brute stage go down to
// the palette size. Colours passed in counted either feed the first pass directly or are appended
// as entries first, and counted is empty after either route succeeds.
sys::Outcome ReduceColors(PalgenRun& run, ColorList* list, const PalgenStages& stages, CountedColors* counted) {
    int depth = kFirstMedianDepth;
    if (counted) {
        // The pictures of -bmp need every colour as an entry before any cut.
        bool cut = std::int64_t(list->count) + std::int64_t(counted->size()) > kMedianLimit && !run.options.DrawLists();
        // When the direct pass is not possible, the colours become entries and the ordinary loop
        // below does the cutting from the same depth.
        if (cut && Median_CanPassCounted(list, depth)) {
            sys::Outcome passed = MedianPassReported(
                run, list, [&] { return stages.medianPassCounted(run, list, std::move(*counted), depth); });
            if (!passed) return passed;
            // The direct pass used up depth 14, so the loop goes on at 13 as if it had made that
            // pass itself.
            --depth;
        } else {
            sys::Outcome appended = Color_AppendCounted(list, *counted);
            if (!appended) return appended;
        }
        // A moved-from vector has unspecified contents; clearing makes it definitely empty.
        counted->clear();
    }
    if (sys::Outcome drawn = DrawIfAsked(run, list, "colors.bmp", stages); !drawn) return drawn;
    // A list of exactly 1200 entries is not cut.
    for (; list->count > kMedianLimit; --depth) {
        sys::Outcome passed = MedianPassReported(run, list, [&] { return stages.medianPass(run, list, depth); });
        if (!passed) return passed;
    }
    if (sys::Outcome drawn = DrawIfAsked(run, list, "medianw.bmp", stages); !drawn) return drawn;
    if (sys::Outcome reduced = stages.bruteReduce(run, list, kPaletteSize); !reduced) return reduced;
    return DrawIfAsked(run, list, "brutew.bmp", stages);
}

// The order matters: options are checked before anything is built, pinned colours enter the list
// ahead of the texture colours, and the output path is set before MakeColormap needs it.
sys::Outcome Palgen_Run(PalgenRun& run, const PalgenStages& stages) {
    if (sys::Outcome checked = run.options.Check(); !checked) return checked;
    std::string folder = run.options.Folder();

    run.ctree = Octree_New();
    if (!run.ctree) return sys::StoppedOf("Unable to init ctree.");
    ColorList* clist = &run.clist;
    // Drops entries an earlier use of the same run object may have left.
    Color_FreeList(clist);
    sys::Outcome added = Color_AddTuple2(clist, kMagentaIndex, 255.0f, 0.0f, 255.0f, COLOR_PERM | COLOR_FIXED, 1);
    if (!added) return added;
    if (run.options.PinsBlacks()) {
        if (sys::Outcome forced = AddForcedBlacks(run, clist); !forced) return forced;
    }
    if (run.options.PinsAct()) {
        if (sys::Outcome loaded = LoadAct(clist, run.options.ActFile(), run.options.ActCount()); !loaded) return loaded;
    }
    if (FileType(folder) != FileKind::Directory) return sys::StoppedOf("No directory found.");

    if (sys::Outcome counted = stages.countTextures(run, folder); !counted) return counted;
    run.colormapPath = folder + "\\colormap.bmp";
    CountedColors counted;
    bool keepCounted = KeepCounted(run, stages, &counted);
    if (!keepCounted) {
        if (sys::Outcome collected = stages.collectColors(run, clist); !collected) return collected;
    }
    // Colours kept outside the list are added in, and pinned entries count too: magenta, 3 blacks
    // and 5000 texture colours give 5004.
    run.Print("Loaded %d colors\n", clist->count + int(counted.size()));
    // KeepCounted refuses under this option, so the list already holds every colour. With magenta
    // and 1000 unflagged entries it grows to 1 + 32 * 1000 = 32001.
    if (run.options.FullShades()) {
        if (sys::Outcome expanded = Color_ExpandShades(clist); !expanded) return expanded;
        run.Print("Expanded to %d colors\n", clist->count);
    }
    if (sys::Outcome reduced = ReduceColors(run, clist, stages, keepCounted ? &counted : nullptr); !reduced)
        return reduced;
    return MakeColormap(run, clist);
}

// A call without arguments or asking for help prints the usage and counts as success; otherwise
// the status is 1 exactly when the run failed.
int PalgenMain(const std::vector<std::string>& args, sys::Console& console, const PalgenStages& stages) {
    PalgenRun run{PalgenOptions(args), console.out};
    run.Print("Palgen v. 1.1      \n");
    if (!run.options.Given() || sys::AsksForHelp(args)) {
        PrintUsage(run);
        std::fflush(console.out);
        return 0;
    }
    sys::Outcome ran = Palgen_Run(run, stages);
    if (!ran) {
        // The driver's own refusals keep its "ERROR -- " line; every other
        // failure its error banner.
        if (ran.Error().Kind() == sys::FailureKind::Stopped) {
            run.Print("ERROR -- %s\n", ran.Why().c_str());
        } else {
            run.Print("%s%s\n", kErrorBanner, ran.Why().c_str());
        }
    }
    std::fflush(console.out);
    return ran ? 0 : 1;
}
