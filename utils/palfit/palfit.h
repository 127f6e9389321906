// palfit: converts every BMP picture of a folder to an 8-bit picture through
// one 256-colour palette, taken from palette.act or colormap.bmp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "palfit/nearest_color.h"
#include "sys/console.h"

struct PalfitState {
    Palette768 palette{};                   // the working palette, all black until loaded
    // Built from the palette once it is loaded; shared with the second thread,
    // which keeps it alive while a fatal error ends the process.
    std::shared_ptr<PaletteMatcher> matcher;
    sys::Console console;                   // where the messages go
};

// The one state of the process; tests reset it with `palfit = PalfitState{}`.
extern PalfitState palfit;

// Fills the working palette from <source>/palette.act, else from the colour
// table of <source>/colormap.bmp.
void LoadPalette(const std::string& sourceFolder);
// Creates the destination folder and converts every *.bmp of the source
// folder except colormap.bmp.
void ConvertFolder(const std::string& sourceFolder, const std::string& destinationFolder);
void ConvertImage(const std::string& inputPath, const std::string& destinationFolder);

// The whole program; returns its exit status (fatal errors end the process).
int PalfitMain(const std::vector<std::string>& args, sys::Console& console);
