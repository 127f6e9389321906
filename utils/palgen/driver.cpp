#include "palgen/driver.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <functional>
#include <limits>

#include "bmpimage/palette.h"
#include "palgen/brute.h"
#include "palgen/cmap.h"
#include "palgen/median.h"
#include "palgen/median_counted.h"
#include "palgen/octree.h"
#include "palgen/state.h"
#include "palgen/texture.h"
#include "sys/fs.h"

namespace {

constexpr int kMedianLimit = 1200;  // median cut runs while the list holds more
constexpr int kFirstMedianDepth = 14;
constexpr int kFirstBlackIndex = 2;

void PrintUsage() {
    // "<filname>" is spelt as the tool always printed it; scripts may match it.
    Print("usage: palgen [-bmp -n] <filname>\n");
    Print("-bmp   Write bmp files at each stage of process.\n");
    Print("-full  Calc lighting table before and after reduce\n");
    Print("-bl <count>  Testing\n");
}

// The word at a position of the command line, if there is one.
const std::string* ArgAt(int position) {
    if (position <= 0 || size_t(position) >= g_palgen.args.size()) return nullptr;
    return &g_palgen.args[size_t(position)];
}

int BlackCount() {
    int at = FindArg("-bl");
    return at ? ReadCount(*ArgAt(at + 1)) : 0;
}

int ActCount() {
    int at = FindArg("-act");
    return at ? ReadCount(*ArgAt(at + 2)) : 0;
}

// Refuses option words that lack their arguments, and counts that would read
// past the palette or pin so many colours that reduction cannot finish.
void CheckOptions() {
    int bl = FindArg("-bl");
    if (bl && !ArgAt(bl + 1)) Shutdown("-bl needs a count: -bl <count>");
    int act = FindArg("-act");
    if (act && (!ArgAt(act + 1) || !ArgAt(act + 2))) Shutdown("-act needs a file and a count: -act <file> <count>");
    if (act && ActCount() > kPaletteSize) Shutdown("-act count %d is above %d, the size of a palette.", ActCount(), kPaletteSize);
    long long pinned = 1 + std::max(0, BlackCount()) + std::max(0, ActCount());
    if (pinned >= kMedianLimit)
        Shutdown("%lld pinned colors are too many: fewer than %d leave room to reduce the rest.", pinned, kMedianLimit);
}

void AddForcedBlacks(ColorList* list) {
    int count = BlackCount();
    for (int i = 0; i < count; ++i)
        Color_AddTuple2(list, kFirstBlackIndex + i, 0.0f, 0.0f, 0.0f, COLOR_PERM | COLOR_FIXED, 1);
    Print("Forced %d blacks into palette\n", count);
}

void DrawIfAsked(ColorList* list, const char* name, const PalgenStages& stages) {
    if (!FindArg("-bmp")) return;
    stages.sortByWeight(list);
    Color_DrawList(list, name);
}

void CountIntoTree(const std::string& folder) { ScanMiptexDir(g_palgen.ctree, folder); }

void CollectFromTree(ColorList* list) {
    Octree_GetColors(list, g_palgen.ctree);
    Octree_Free(g_palgen.ctree);
}

bool CollectCountedFromTree(CountedColors* colors) {
    if (!Octree_GetCounted(colors, g_palgen.ctree)) return false;
    Octree_Free(g_palgen.ctree);
    return true;
}

// The colours stay counted colours for the first median pass when nothing
// before it needs them as entries: the shades of -full and the pictures of
// -bmp do.
bool KeepCounted(const PalgenStages& stages, CountedColors* colors) {
    return stages.collectCounted && stages.medianPassCounted && !FindArg("-full") && !FindArg("-bmp") &&
           stages.collectCounted(colors);
}

void MedianPassReported(ColorList* list, const std::function<void()>& pass) {
    Color_ProgressOn();
    pass();
    Color_ProgressOff();
    Print("Reduced to %d colors.\n", list->count);
}

}  // namespace

int ReadCount(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max() + 1LL;
    }
    if (negative) value = -value;
    return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Shutdown(const char* format, ...) {
    if (format) {
        Print("ERROR -- ");
        va_list args;
        va_start(args, format);
        std::vfprintf(g_palgen.console.out, format, args);
        va_end(args);
        Print("\n");
    }
    Color_FreeList(&g_palgen.clist);
    Cmap_Free(&g_palgen.cmap);
    std::fflush(g_palgen.console.out);
    std::exit(format ? 1 : 0);
}

void LoadAct(ColorList* list, const std::string& file, int count) {
    sys::File f = sys::OpenFile(file, "rb");
    if (!f) Shutdown("Unable to open %s", file.c_str());
    // A short file leaves the rest of the palette black.
    std::uint8_t palette[kPaletteSize * 3] = {};
    (void)!std::fread(palette, 1, sizeof palette, f.get());
    for (int i = 0; i < count && i < kPaletteSize; ++i)
        Color_AddTuple2(list, i, palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], COLOR_PERM, 1);
}

const PalgenStages& FastStages() {
    static const PalgenStages stages{CountIntoTree,       CollectFromTree,       Median_Pass,       Brute_Reduce,
                                     Color_SortByWeight, CollectCountedFromTree, Median_PassCounted};
    return stages;
}

void ReduceColors(ColorList* list, const PalgenStages& stages, CountedColors* counted) {
    int depth = kFirstMedianDepth;
    if (counted) {
        // The pictures of -bmp need every colour as an entry before any cut.
        bool cut = std::int64_t(list->count) + std::int64_t(counted->size()) > kMedianLimit && !FindArg("-bmp");
        if (cut && Median_CanPassCounted(list, depth)) {
            MedianPassReported(list, [&] { stages.medianPassCounted(list, std::move(*counted), depth); });
            --depth;
        } else {
            Color_AppendCounted(list, *counted);
        }
        counted->clear();
    }
    DrawIfAsked(list, "colors.bmp", stages);
    for (; list->count > kMedianLimit; --depth)
        MedianPassReported(list, [&] { stages.medianPass(list, depth); });
    DrawIfAsked(list, "medianw.bmp", stages);
    stages.bruteReduce(list, kPaletteSize);
    DrawIfAsked(list, "brutew.bmp", stages);
}

int PalgenMain(const std::vector<std::string>& args, sys::Console& console, const PalgenStages& stages) {
    // FindArg counts the program name as position 0.
    std::vector<std::string> commandLine{"palgen"};
    commandLine.insert(commandLine.end(), args.begin(), args.end());
    ResetPalgen(commandLine);
    g_palgen.console = console;
    Print("Palgen v. 1.1      \n");
    if (args.empty()) {
        PrintUsage();
        return 0;
    }
    CheckOptions();
    std::string folder = args.back();

    g_palgen.ctree = Octree_New();
    if (!g_palgen.ctree) Shutdown("Unable to init ctree.");
    ColorList* clist = &g_palgen.clist;
    Color_InitList(clist);
    Color_AddTuple2(clist, kMagentaIndex, 255.0f, 0.0f, 255.0f, COLOR_PERM | COLOR_FIXED, 1);
    if (FindArg("-bl")) AddForcedBlacks(clist);
    if (int act = FindArg("-act")) LoadAct(clist, *ArgAt(act + 1), ActCount());
    if (FileType(folder) != FileKind::Directory) Shutdown("No directory found.");

    stages.countTextures(folder);
    g_palgen.colormapPath = folder + "\\colormap.bmp";
    CountedColors counted;
    bool keepCounted = KeepCounted(stages, &counted);
    if (!keepCounted) stages.collectColors(clist);
    Print("Loaded %d colors\n", clist->count + int(counted.size()));
    if (FindArg("-full")) {
        Color_ExpandShades(clist);
        Print("Expanded to %d colors\n", clist->count);
    }
    ReduceColors(clist, stages, keepCounted ? &counted : nullptr);
    MakeColormap(clist);
    Shutdown(nullptr);
}
