#include "kv_wexel/dialogs/model/presentation.h"

#include <algorithm>

namespace kvwexel {
namespace {

// The start of a span of the given length centred on another span, moved
// into the bounds (its start kept in them when it is longer).
int Centred(int ownerStart, int ownerLength, int length, int boundsStart, int boundsEnd) {
    int start = ownerStart + (ownerLength - length) / 2;
    start = std::min(start, boundsEnd - length);
    return std::max(start, boundsStart);
}

// The words of a sentence, one space between them.
void AddSentence(std::string_view sentence, std::string& lines) {
    std::string line;
    std::size_t at = 0;
    while (at <= sentence.size()) {
        std::size_t end = sentence.find(' ', at);
        if (end == std::string_view::npos) end = sentence.size();
        const std::string_view word = sentence.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() > kTooltipLineLength) {
            lines += line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines += line + "\n";
}

}  // namespace

ScreenRect CentredOn(const ScreenRect& owner, int width, int height, const ScreenRect& workArea) {
    const int left = Centred(owner.left, owner.Width(), width, workArea.left, workArea.right);
    const int top = Centred(owner.top, owner.Height(), height, workArea.top, workArea.bottom);
    return {left, top, left + width, top + height};
}

std::string TooltipLines(std::string_view text) {
    std::string lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("  ", at);
        if (end == std::string_view::npos) end = text.size();
        AddSentence(text.substr(at, end - at), lines);
        at = end + 2;
    }
    if (!lines.empty()) lines.pop_back();
    return lines;
}

}  // namespace kvwexel
