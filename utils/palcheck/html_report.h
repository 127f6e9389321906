// The report page: one self-contained HTML file (styles inline, pictures as
// PNG data in the page, nothing fetched from anywhere) that shows the
// palette, the lighting table and every texture beside its 8-bit form and
// its difference map, worst first.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "palcheck/palette_source.h"
#include "palcheck/set_report.h"

namespace palcheck {

// Takes the page piece by piece, so that it never has to be held whole.
using PageSink = std::function<void(std::string_view piece)>;

// title: what the page is about (the texture folder as the user named it).
void WriteHtmlReport(const std::string& title, const SetFigures& set, const PaletteSource& palette,
                     const PageSink& write);

// Text made safe to stand in HTML, attributes included.
std::string HtmlEscaped(const std::string& text);

}  // namespace palcheck
