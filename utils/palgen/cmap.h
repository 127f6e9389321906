// The colormap stage: numbers the reduced palette, builds the 64-level shade
// table and writes both as colormap.bmp; also the diagnostic drawings.
#pragma once

#include <string>
#include <vector>

#include "bmpimage/palette.h"
#include "palgen/color.h"

struct CmapCell {
    float red = 0, green = 0, blue = 0;
};

struct Cmap {
    int rows = 0;
    int cols = 0;
    std::vector<std::vector<CmapCell>> colors;  // rows of cols cells
};

constexpr int kShadeRows = 64;

void Cmap_New(Cmap* cmap, int rows, int cols);
void Cmap_Free(Cmap* cmap);
void Color_PadPalette(ColorList* list);
void Color_AssignIndices(ColorList* list);
void Cmap_Create(const ColorList* list, Cmap* cmap);
void Cmap_Write(const ColorList* list, const Cmap* cmap, const std::string& path);
void Cmap_Draw8(const ColorList* list, const Cmap* cmap, const std::string& path);
void Cmap_Draw(const Cmap* cmap, const std::string& path);
void Color_DrawList(const ColorList* list, const std::string& path);
void MakeColormap(ColorList* list);
