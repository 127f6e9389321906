// Where the advanced dialog opens and where tooltip lines break.
#include "kv_wexel/dialogs/model/presentation.h"

#include <gtest/gtest.h>

#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/main_window_model.h"

namespace kvwexel {
namespace {

// Worked through for the first case: the owner is 577 wide and the dialog 787, so the left edge is
// 342 + (577 - 787) / 2 = 237. Vertically, half of -33 is cut to -16, which gives 164 - 16 = 148;
// rounding down instead would give 147 and fail.
TEST(Presentation, TheDialogOpensCentredOnItsOwnerWithinTheWorkArea) {
    const ScreenRect screen{0, 0, 1280, 1024};
    // Rectangles are left, top, right, bottom. At the bottom right corner the dialog is pushed
    // back to 1280 - 787 = 493 and 1024 - 650 = 374. One larger than the work area keeps its size
    // and starts at the area's top left corner, so the title stays reachable and the overflow
    // falls to the right and below.
    const struct {
        const char* what;
        ScreenRect owner;
        int width, height;
        ScreenRect workArea;
        ScreenRect expected;
    } cases[] = {
        {"wider and taller than its owner", {342, 164, 919, 781}, 787, 650, screen, {237, 148, 1024, 798}},
        {"smaller than its owner", {100, 100, 500, 500}, 200, 100, screen, {200, 250, 400, 350}},
        {"an owner at the top left corner", {0, 0, 577, 617}, 787, 650, screen, {0, 0, 787, 650}},
        {"an owner at the bottom right corner", {1000, 900, 1577, 1517}, 787, 650, screen, {493, 374, 1280, 1024}},
        {"a work area below a panel", {0, 0, 577, 617}, 787, 650, {0, 40, 1280, 1024}, {0, 40, 787, 690}},
        {"larger than the work area", {100, 100, 500, 500}, 1400, 1100, screen, {0, 0, 1400, 1100}},
        {"on a second screen", {1500, 200, 1700, 400}, 100, 100, {1280, 0, 2560, 1024}, {1550, 250, 1650, 350}},
    };
    for (const auto& c : cases) EXPECT_EQ(CentredOn(c.owner, c.width, c.height, c.workArea), c.expected) << c.what;
}

// Two spaces in a text mark a sentence end where a new line starts even if more would fit, as
// after "1024." in the subdivisions text. Single spaces break only when the line is full, and a
// backslash is no place to break.
TEST(Presentation, TooltipLinesBreakAtSentencesAndSpacesNeverInAPath) {
    const struct {
        const char* text;
        const char* lines;
    } cases[] = {
        {"The path to Korvane's data folder, e.g. C:\\Korvane\\data",
         "The path to Korvane's data folder, e.g. C:\\Korvane\\data"},
        {"The path to the Korvane mod folder (optional), e.g. C:\\Korvane\\mymod  Compiled maps and "
         "textures will be copied here instead of Korvane's data folder.",
         "The path to the Korvane mod folder (optional), e.g. C:\\Korvane\\mymod\n"
         "Compiled maps and textures will be copied here instead of Korvane's data folder."},
        {"The path to the map or region file to compile, e.g. C:\\KVtools\\kvmapdev\\mymapset\\mymap.map",
         "The path to the map or region file to compile, e.g.\n"
         "C:\\KVtools\\kvmapdev\\mymapset\\mymap.map"},
        {"The number of computation threads for Qvis and Qrad/ArghRad to use, this should be the number "
         "of CPU cores in your system.",
         "The number of computation threads for Qvis and Qrad/ArghRad to use, this should\n"
         "be the number of CPU cores in your system."},
        {"The size of QBSP surface subdivisions, from 240 - 1024.  Larger values result in lower r_speeds.",
         "The size of QBSP surface subdivisions, from 240 - 1024.\n"
         "Larger values result in lower r_speeds."},
        // A word longer than a line stays whole on a line of its own.
        {"see C:\\a_folder_name_that_is_far_too_long_for_one_line_of_a_tooltip_and_goes_on_and_on\\x.map now",
         "see\nC:\\a_folder_name_that_is_far_too_long_for_one_line_of_a_tooltip_and_goes_on_and_on\\x.map\nnow"},
    };
    for (const auto& c : cases) EXPECT_EQ(TooltipLines(c.text), c.lines);

    // Every tooltip of both dialogs: the same words, lines within the length.
    for (const auto& tooltips : {MainWindowTooltips(), AdvancedOptionsTooltips()}) {
        for (const Tooltip& tooltip : tooltips) {
            const std::string lines = TooltipLines(tooltip.text);
            std::string words = tooltip.text;
            // Erasing one space of a pair until no pair is left shrinks longer runs to a single
            // space too.
            for (std::size_t at; (at = words.find("  ")) != std::string::npos;) words.erase(at, 1);
            std::string joined = lines;
            // With the breaks turned back into spaces, the comparison fails if wrapping lost,
            // added or split a word.
            for (char& c : joined) c = c == '\n' ? ' ' : c;
            EXPECT_EQ(joined, words);
            // The last line has no newline, so its end is set to the text's size; start then
            // becomes size + 1 and ends the loop. The "<=" lets an empty last line be visited as
            // well.
            for (std::size_t start = 0, end; start <= lines.size(); start = end + 1) {
                end = lines.find('\n', start);
                if (end == std::string::npos) end = lines.size();
                // The length is counted in bytes. The overlong word allowed above is not excused
                // here, so a new tooltip with such a word fails this check.
                EXPECT_LE(end - start, kTooltipLineLength) << tooltip.text;
            }
        }
    }
}

}  // namespace
}  // namespace kvwexel
