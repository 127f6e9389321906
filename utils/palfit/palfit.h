// palfit: converts every BMP picture of a folder to an 8-bit picture through
// one 256-colour palette, taken from palette.act or colormap.bmp.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "palfit/nearest_color.h"
#include "sys/console.h"
#include "sys/result.h"

// One run of palfit: its palette and where its messages go. Owned by the
// caller and passed by reference; two runs never share anything.
class PalfitRun {
public:
    explicit PalfitRun(std::FILE* console) : out(console) {}

    Palette768 palette{};  // the working palette, all black until loaded
    // Built from the palette once it is loaded; serves both threads.
    std::unique_ptr<PaletteMatcher> matcher;
    std::FILE* const out;
};

// A texture set's palette as palfit takes it: the first 768 bytes of
// <source>/palette.act (a short file leaves the rest black), else the colour
// table of <source>/colormap.bmp, which must be an 8-bit picture.
struct SetPalette {
    Palette768 colours{};
    bool fromAct = false;
};
sys::Result<SetPalette> ReadSetPalette(const std::string& sourceFolder);

// Fills the run's palette as ReadSetPalette reads it, saying so when there is
// no palette.act; fails when neither can be read.
sys::Outcome LoadPalette(PalfitRun& run, const std::string& sourceFolder);
// Creates the destination folder and converts every *.bmp of the source
// folder except colormap.bmp, in listing order, saying so for each; stops at
// the first picture that cannot be read or written (those before it stay).
sys::Outcome ConvertFolder(PalfitRun& run, const std::string& sourceFolder, const std::string& destinationFolder);
sys::Outcome ConvertImage(PalfitRun& run, const std::string& inputPath, const std::string& destinationFolder);

// The whole program: prints the failure that ends a run, if one does, and
// returns the exit status.
int PalfitMain(const std::vector<std::string>& args, sys::Console& console);
