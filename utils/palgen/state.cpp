/*
 * Defines the one global state that argument lookup and printing read, and a reset that frees the
 * tree, list and table before clearing their owners for the next run.
 */
#include "palgen/state.h"

#include <cstdarg>

#include "palgen/octree.h"

PalgenState g_palgen;

void ResetPalgen(std::vector<std::string> args) {
    if (g_palgen.ctree) Octree_Delete(g_palgen.ctree);
    Color_FreeList(&g_palgen.clist);
    Cmap_Free(&g_palgen.cmap);
    g_palgen.args = std::move(args);
    g_palgen.ctree = nullptr;
    g_palgen.colormapPath.clear();
    g_palgen.progress = 0;
    g_palgen.console = sys::Console{};
    g_palgen.countAsideFrom = kCountAsideFrom;
}

int FindArg(const std::string& word) {
    for (size_t i = 0; i < g_palgen.args.size(); ++i) {
        if (g_palgen.args[i] == word) return int(i);
    }
    // A match at position 0 gives the same answer as no match.
    return 0;
}

void Print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(g_palgen.console.out, format, args);
    va_end(args);
}
