/*
 * Turns a reduced colour list into a table of shades, one column per palette entry, and writes it
 * as an 8-bit picture. MakeColormap sets the order: make the table, pad the list to 256, number
 * the entries, sort them, fill the table, write it. Sorting must come before filling, since
 * Cmap_Create takes columns from list order while the picture's palette is looked up by index. The
 * first failure ends the work and is handed back to the caller. Optional 24-bit drawings of the
 * list and the table share Cmap_Draw.
 */
#include "palgen/cmap.h"

#include <cmath>
#include <cstring>
#include <new>

#include "bmpimage/bmpimage.h"
#include "palgen/run.h"
#include "palgen/texture.h"

namespace {

constexpr double kOneOver41 = 1.0 / 41;
constexpr int kFullBrightRows = 22;  // rows 0 to 21 keep the colour; 63 - i holds i/41 of it
constexpr int kDarkeningSteps = 41;
constexpr int kDrawnColorsAtMost = 20000;
constexpr int kBandRows = 5;  // four painted rows and one left black

CmapCell CellOf(const ColorNode* n) { return {n->red, n->green, n->blue}; }

// Keeps the low eight bits and does not clamp: 256 becomes 0 and -1 becomes 255.
std::uint8_t LowByte(long long v) { return std::uint8_t(v & 0xFF); }

// Whole-number part of a channel for the drawings, kept to a byte.
std::uint8_t Truncated(float v) { return std::isfinite(v) && std::fabs(v) < 1e9f ? LowByte((long long)v) : 0; }
// Differs from Truncated below zero: -0.5 floors to -1 and gives byte 255, where Truncated gives
// 0. The bound of 1e9 keeps the conversion to long long defined; NaN, infinity and larger values
// give 0.
std::uint8_t Floored(float v) {
    return std::isfinite(v) && std::fabs(v) < 1e9f ? LowByte((long long)std::floor(v)) : 0;
}

// Color_FindNearest for every cell of the table: the colours held side by
// side, and each column's last answer kept, since the full-bright rows of a
// column ask for one colour again and again.
class NearestIndex {
public:
    NearestIndex(const ColorList* list, int columns) : last_(std::size_t(columns)) {
        for (const ColorNode* n = list->head; n; n = n->next) {
            red_.push_back(n->red);
            green_.push_back(n->green);
            blue_.push_back(n->blue);
            // Find returns this number and not the position in the list, so the answer does not
            // depend on how the list is sorted.
            index_.push_back(n->index);
        }
    }

    // The index of the nearest colour; fails for an empty list or colours
    // too far apart to be compared.
    sys::Result<int> Find(int column, const CmapCell& cell) {
        // One remembered answer per column is enough because DrawIndexed goes down the table row
        // by row and each column repeats its own colour. The channels must match exactly; a
        // darkened shade is searched for afresh.
        Answer& last = last_[std::size_t(column)];
        if (last.known && last.cell.red == cell.red && last.cell.green == cell.green && last.cell.blue == cell.blue)
            return last.index;
        std::size_t nearest = Nearest(cell);
        if (nearest == kNone)
            return sys::FailureOf("Cmap_Draw8: no colour near (%g, %g, %g).", cell.red, cell.green, cell.blue);
        last = {true, cell, index_[nearest]};
        return last.index;
    }

private:
    struct Answer {
        bool known = false;
        CmapCell cell;
        int index = 0;
    };

    std::size_t Nearest(const CmapCell& cell) const {
        float best = 9999999.0f;
        std::size_t found = kNone;
        for (std::size_t i = 0; i < red_.size(); ++i) {
            float d = float(DistanceRGFirst(red_[i], green_[i], blue_[i], cell.red, cell.green, cell.blue));
            // Nothing can beat a distance of 0, so the scan stops at the first exact match.
            // Otherwise the strict comparison below lets the earliest of equally near entries win.
            if (d == 0) return i;
            if (d < best) {
                best = d;
                found = i;
            }
        }
        return found;
    }

    static constexpr std::size_t kNone = ~std::size_t(0);
    std::vector<float> red_, green_, blue_;
    std::vector<int> index_;
    std::vector<Answer> last_;
};

}  // namespace

sys::Outcome Cmap_New(Cmap* cmap, int rows, int cols) {
    try {
        cmap->colors.assign(size_t(rows), std::vector<CmapCell>(size_t(cols)));
    } catch (const std::bad_alloc&) {
        return sys::Failure("Cmap_New: unable to malloc cmap->colors.");
    }
    // The sizes are set only once the cells exist, so after a failed allocation they do not claim
    // a table that was never made.
    cmap->rows = rows;
    cmap->cols = cols;
    return sys::Outcome::Success();
}

void Cmap_Free(Cmap* cmap) {
    // Clearing destroys the rows and so releases their cells; the next call asks for the outer
    // array to be given back as well.
    cmap->colors.clear();
    cmap->colors.shrink_to_fit();
    cmap->rows = cmap->cols = 0;
}

// A list that already has 256 entries or more is left alone, and a longer one is refused later by
// Cmap_Create. The grey filler is added as COLOR_FIXED, so it gets the same grey in every row
// instead of being darkened.
sys::Outcome Color_PadPalette(ColorList* list) {
    while (list->count < kPaletteSize) {
        if (sys::Outcome added = Color_AddTuple2(list, 1, 128.0f, 128.0f, 128.0f, COLOR_FIXED, 1); !added) return added;
    }
    return sys::Outcome::Success();
}

void Color_AssignIndices(ColorList* list) {
    ColorList numbered(list->store);
    // Pinned entries move over first with the index they already have, so that the search for free
    // indices below finds those places taken.
    while (ColorNode* pinned = Color_FindFlagged(list, COLOR_PERM)) {
        Color_Remove(list, pinned, false);
        Color_Prepend(&numbered, pinned);
    }
    while (list->count > 0) {
        ColorNode* e = Color_MaxHue(list);
        Color_Remove(list, e, false);
        // The index is worked out before e joins the numbered list, so whatever index it held
        // before does not count as taken. Entries are served from the highest hue down, each
        // getting the first index still free.
        e->index = Color_FirstFreeIndex(&numbered);
        Color_Prepend(&numbered, e);
    }
    Color_TakeOver(list, &numbered);
}

sys::Outcome Cmap_Create(const PalgenRun& run, const ColorList* list, Cmap* cmap) {
    if (list->count != kPaletteSize) return sys::Failure("Cmap_Create: Palette must contain 256 colors.");
    int c = 0;
    // The column is the position in the list and not n->index, so the list must be sorted by index
    // beforehand. The check for 256 entries also keeps c within the table.
    for (const ColorNode* n = list->head; n; n = n->next, ++c) {
        CmapCell colour = CellOf(n);
        if (n->flags & COLOR_FIXED) {
            for (int r = 0; r < kShadeRows; ++r) cmap->colors[size_t(r)][size_t(c)] = colour;
            continue;
        }
        for (int r = 0; r < kFullBrightRows; ++r) cmap->colors[size_t(r)][size_t(c)] = colour;
        // Both ends are included, so i = 0 to 41 fills rows 63 up to 22 and meets the full-bright
        // rows without a gap. Row 63 is black, and a channel of 200 at i = 20 becomes about 97.6
        // in row 43.
        for (int i = 0; i <= kDarkeningSteps; ++i) {
            double f = i * kOneOver41;
            cmap->colors[size_t(63 - i)][size_t(c)] = {float(n->red * f), float(n->green * f), float(n->blue * f)};
        }
    }
    run.Print("Created color map.\n");
    return sys::Outcome::Success();
}

sys::Outcome Cmap_Write(const PalgenRun& run, const ColorList* list, const Cmap* cmap, const std::string& path) {
    if (path.empty()) return sys::Failure("Invalid dest name.");
    if (list->count != kPaletteSize) return sys::Failure("Cmap_Write: Palette must be 256 colors.");
    if (sys::Outcome drawn = Cmap_Draw8(list, cmap, path); !drawn) return drawn;
    run.Print("Wrote colormap to %s.\n", path.c_str());
    return sys::Outcome::Success();
}

namespace {

// The picture of Cmap_Draw8 in image, which it fills.
sys::Outcome DrawIndexed(const ColorList* list, const Cmap* cmap, BMPImage& image) {
    for (int i = 0; i < kPaletteSize; ++i) {
        // Each index from 0 to 255 must be present. As the list has exactly 256 entries, an index
        // used twice leaves another one missing and the drawing fails here.
        const ColorNode* e = Color_FindIndex(list, i);
        if (!e) return sys::FailureOf("Cmap_Draw8: unable to get color %d", i);
        image.palette[3 * i + 0] = Floored(e->red);
        image.palette[3 * i + 1] = Floored(e->green);
        image.palette[3 * i + 2] = Floored(e->blue);
    }
    NearestIndex nearest(list, cmap->cols);
    for (int r = 0; r < cmap->rows; ++r) {
        for (int c = 0; c < cmap->cols; ++c) {
            const CmapCell& cell = cmap->colors[size_t(r)][size_t(c)];
            sys::Result<int> index = nearest.Find(c, cell);
            if (!index) return index.AsOutcome();
            image.pixels[size_t(r) * size_t(cmap->cols) + size_t(c)] = LowByte(*index);
        }
    }
    return sys::Outcome::Success();
}

}  // namespace

sys::Outcome Cmap_Draw8(const ColorList* list, const Cmap* cmap, const std::string& path) {
    if (list->count != kPaletteSize) return sys::Failure("Cmap_Draw8: Palette must contain 256 colors.");
    BMPImage image;
    if (sys::Outcome made = NewBMP(cmap->cols, cmap->rows, 8, &image); !made) return made;
    sys::Outcome drawn = DrawIndexed(list, cmap, image);
    // Writes only a completed drawing, so a colour that cannot be matched leaves no new picture.
    // There is no early return, because the image has to be freed on both paths.
    if (drawn) drawn = WriteBMP(path, &image);
    FreeBMP(&image);
    return drawn;
}

sys::Outcome Cmap_Draw(const Cmap* cmap, const std::string& path) {
    if (path.empty()) return sys::Failure("Cmap_Draw: Invalid dest.");
    BMPImage image;
    if (sys::Outcome made = NewBMP(cmap->cols, kBandRows * cmap->rows, 24, &image); !made) return made;
    // Blackens the whole picture first, since the loop below skips every fifth row. Table row 2,
    // for example, paints picture rows 10 to 13 and leaves row 14 black.
    std::memset(image.pixels, 0, size_t(cmap->cols) * size_t(kBandRows * cmap->rows) * 3);
    for (int r = 0; r < cmap->rows; ++r) {
        for (int band = 0; band < kBandRows - 1; ++band) {
            std::uint8_t* row = image.pixels + size_t(kBandRows * r + band) * size_t(cmap->cols) * 3;
            for (int c = 0; c < cmap->cols; ++c) {
                const CmapCell& cell = cmap->colors[size_t(r)][size_t(c)];
                row[3 * c + 0] = Truncated(cell.red);
                row[3 * c + 1] = Truncated(cell.green);
                row[3 * c + 2] = Truncated(cell.blue);
            }
        }
    }
    sys::Outcome written = WriteBMP(path, &image);
    FreeBMP(&image);
    return written;
}

sys::Outcome Color_DrawList(const PalgenRun& run, const ColorList* list, const std::string& path) {
    int n = std::min(list->count, kDrawnColorsAtMost);
    Cmap drawing;
    // The added row holds the remainder: 300 colours need 300 / 256 + 1 = 2 rows. An exact
    // multiple gets a spare row, and the limit of 20000 colours gives 79.
    if (sys::Outcome made = Cmap_New(&drawing, n / kPaletteSize + 1, kPaletteSize); !made) return made;
    int i = 0;
    // Fills from left to right and then down, so entry 300 lands in row 1, column 44. The test on
    // i stops a longer list before it runs past the table.
    for (const ColorNode* e = list->head; e && i < n; e = e->next, ++i)
        drawing.colors[size_t(i / kPaletteSize)][size_t(i % kPaletteSize)] = CellOf(e);
    sys::Outcome drawn = Cmap_Draw(&drawing, path);
    Cmap_Free(&drawing);
    if (!drawn) return drawn;
    run.Print("Drew %d (out of %d) colors to %s.\n", n, list->count, path.c_str());
    return sys::Outcome::Success();
}

sys::Outcome MakeColormap(PalgenRun& run, ColorList* list) {
    // The table lives in the run and is not freed here, so it can still be used after this call.
    if (sys::Outcome made = Cmap_New(&run.cmap, kShadeRows, kPaletteSize); !made) return made;
    if (sys::Outcome padded = Color_PadPalette(list); !padded) return padded;
    Color_AssignIndices(list);
    // Numbering leaves the entries in the order they were added to the new list, not by index, so
    // they are sorted before anything is drawn or filled.
    Color_SortByIndex(list);
    if (run.options.DrawLists()) {
        if (sys::Outcome drawn = Color_DrawList(run, list, "simple.bmp"); !drawn) return drawn;
    }
    if (sys::Outcome created = Cmap_Create(run, list, &run.cmap); !created) return created;
    if (run.options.DrawTable()) {
        if (sys::Outcome drawn = Cmap_Draw(&run.cmap, "cmap.bmp"); !drawn) return drawn;
    }
    return Cmap_Write(run, list, &run.cmap, ExpandPath(run.colormapPath));
}
