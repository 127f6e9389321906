// The console summary and the CSV table of a checked texture set.
#pragma once

#include <string>

#include "palcheck/palette_source.h"
#include "palcheck/set_report.h"

namespace palcheck {

// The summary and the worst textures, as printed after the check.
std::string ConsoleSummary(const SetFigures& set, const PaletteSource& palette);

// One row per texture, worst first, after a header row; RFC 4180 text (CR LF
// line ends, fields with commas or quotes quoted).
std::string CsvTable(const SetFigures& set);

// A PSNR as the reports print it: one or two decimals, or "inf" for an exact
// texture.
std::string PsnrText(double psnr, int decimals);

}  // namespace palcheck
