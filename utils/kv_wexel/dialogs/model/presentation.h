// How the views present the dialogs, decided once for both: where the
// advanced dialog opens, and where the lines of a tooltip break.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvwexel {

// A rectangle on the screen in pixels, right and bottom excluded.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const ScreenRect&) const = default;
};

// Where a dialog of the given size opens over its owner: centred on it,
// then moved into the work area (the screen without the desktop's panels);
// when it is larger than the work area its top left corner stays in it, so
// that its title bar can be reached.
ScreenRect CentredOn(const ScreenRect& owner, int width, int height, const ScreenRect& workArea);

// The longest line of a tooltip, in characters.
constexpr std::size_t kTooltipLineLength = 80;

// A tooltip's text in lines ('\n' between them): a sentence that ends with
// two spaces ends its line, and a line longer than kTooltipLineLength breaks
// at its last space that keeps it within. A line never breaks inside a word,
// so a path stays whole; the views show these lines as they are.
std::string TooltipLines(std::string_view text);

}  // namespace kvwexel
