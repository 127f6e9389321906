// palcheck: what a texture set's shared palette did to each of its textures.
// It reads the set as palgen and palfit do, measures each texture against
// its 8-bit form and writes a report page, a CSV table if asked, and a
// summary on the console.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "palcheck/palette_source.h"
#include "palcheck/set_report.h"
#include "sys/console.h"
#include "sys/result.h"

namespace palcheck {

struct PalcheckOptions {
    std::string textureFolder;                // <gfx>
    std::optional<std::string> mappedFolder;  // <gfx8>
    std::string htmlPath;                     // --html, else <gfx>/palcheck.html
    std::optional<std::string> csvPath;       // --csv
    bool help = false;                        // -h, --help, /?
};

// The options of a command line (without the program name); a failure
// names what is wrong with it.
sys::Result<PalcheckOptions> ParsePalcheckArguments(const std::vector<std::string>& args);

// The palette of the set as palfit takes it (palette.act, else the colour
// table of colormap.bmp), with the lighting table of colormap.bmp when the
// folder holds an 8-bit one of 256 x 64.
sys::Result<PaletteSource> ReadPaletteSource(const std::string& textureFolder);

// A texture that could not be checked, and why.
struct TextureProblem {
    std::string path;
    std::string why;
};

struct CheckedSet {
    SetFigures figures;
    std::vector<TextureProblem> problems;  // in walk order
};

// Checks every texture palgen counts, on two cores when there are enough.
CheckedSet CheckTextures(const PalcheckOptions& options, const PaletteSource& palette);

// The whole program; returns its exit status: 0 when every texture was
// checked and every report written, 1 otherwise, 2 for a wrong command line.
int PalcheckMain(const std::vector<std::string>& args, sys::Console& console);

}  // namespace palcheck
