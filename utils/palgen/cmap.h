// The colormap stage: numbers the reduced palette, builds the 64-level shade
// table and writes both as colormap.bmp; also the diagnostic drawings.
#pragma once

#include <string>
#include <vector>

#include "bmpimage/palette.h"
#include "palgen/color.h"
#include "sys/result.h"

class PalgenRun;

struct CmapCell {
    float red = 0, green = 0, blue = 0;
};

struct Cmap {
    int rows = 0;
    int cols = 0;
    std::vector<std::vector<CmapCell>> colors;  // rows of cols cells
};

constexpr int kShadeRows = 64;

// Every operation that can fail says why; those given a run print their
// messages to its console.
sys::Outcome Cmap_New(Cmap* cmap, int rows, int cols);
void Cmap_Free(Cmap* cmap);
sys::Outcome Color_PadPalette(ColorList* list);
void Color_AssignIndices(ColorList* list);
sys::Outcome Cmap_Create(const PalgenRun& run, const ColorList* list, Cmap* cmap);
sys::Outcome Cmap_Write(const PalgenRun& run, const ColorList* list, const Cmap* cmap, const std::string& path);
sys::Outcome Cmap_Draw8(const ColorList* list, const Cmap* cmap, const std::string& path);
sys::Outcome Cmap_Draw(const Cmap* cmap, const std::string& path);
sys::Outcome Color_DrawList(const PalgenRun& run, const ColorList* list, const std::string& path);
// The whole stage: numbers the list, fills the run's shade table and writes
// colormap.bmp to the run's colormap path (and the pictures of -bmp and -t).
sys::Outcome MakeColormap(PalgenRun& run, ColorList* list);
