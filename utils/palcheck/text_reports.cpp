/*
 * Turns the figures of a checked set into text, as a short console table or a full CSV table. Both
 * print a texture's position as its rank, and the console takes the first ones as the worst, so
 * the set must already be ranked: nothing here sorts it. Rename hints are worked out per texture
 * against the whole set.
 */
#include "palcheck/text_reports.h"

#include <algorithm>
#include <cmath>

#include "sys/result.h"

namespace palcheck {

namespace {

using sys::Format;

// Weights each texture's share by its pixels: 100 pixels at 0.5 and 300 at 0.1 give 80 / 400 =
// 0.2, not the plain average 0.3. A set without pixels gives 0 instead of dividing by zero.
double VisibleShare(const SetFigures& set) {
    double visible = 0, pixels = 0;
    for (const TextureRecord& texture : set.textures) {
        visible += texture.figures.visibleShare * double(texture.figures.pixels);
        pixels += double(texture.figures.pixels);
    }
    return pixels > 0 ? visible / pixels : 0;
}

// Quotes inside a quoted field are doubled, so a"b,c becomes "a""b,c".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string PsnrText(double psnr, int decimals) { return std::isinf(psnr) ? "inf" : Format("%.*f", decimals, psnr); }

std::string ConsoleSummary(const SetFigures& set, const PaletteSource& palette) {
    std::int64_t pixels = 0;
    for (const TextureRecord& texture : set.textures) pixels += texture.figures.pixels;
    std::string text = Format("Palette from %s\n", palette.file.c_str());
    text += Format("%zu textures, %lld pixels, %lld colours counted\n", set.textures.size(), (long long)pixels,
                   (long long)set.coloursCounted);
    text += Format("Palette entries used by no texture: %zu\n", 256 - set.entriesUsed.count());
    text += Format("Mean difference %.2f (CIEDE2000); pixels visibly off: %.1f%%\n", SetMeanDifference(set.textures),
                   100 * VisibleShare(set));
    std::size_t shown = std::min(kWorstShown, set.textures.size());
    if (shown == 0) return text;

    // The title has 14 characters and the rank column takes 3, which leaves at least 11 for names.
    int nameWidth = 11;  // "Worst textures" over the rank and name columns
    for (std::size_t i = 0; i < shown; ++i) nameWidth = std::max(nameWidth, int(set.textures[i].path.size()));
    // The 8 places of "visible" cover the rows' 7-wide number and its percent sign.
    text += Format("\n%-*s %5s %6s %6s %8s %7s %8s\n", 3 + nameWidth, "Worst textures", "mean", "worst", "PSNR",
                   "visible", "weight", "entries");
    for (std::size_t i = 0; i < shown; ++i) {
        const TextureRecord& texture = set.textures[i];
        const TextureFigures& f = texture.figures;
        text += Format("%2zu %-*s %5.2f %6.2f %6s %7.1f%% %7d %8d", i + 1, nameWidth, texture.path.c_str(),
                       f.meanDifference, f.worstDifference, PsnrText(f.psnr, 1).c_str(), 100 * f.visibleShare,
                       texture.weight, f.entriesUsed);
        // A texture that is passed through gets no hint, so its advice comes from the second
        // branch, and only if it has differences to remove.
        if (auto hint = FairWeightHint(set.textures, i))
            text += Format("  rename to %s%s", hint->name.c_str(), hint->short_ ? " (the largest weight)" : "");
        else if (PassedThrough(texture) && f.meanDifference > 0) text += "  8-bit: save it as 24-bit";
        text += "\n";
    }
    return text;
}

std::string CsvTable(const SetFigures& set) {
    std::string text =
        "rank,path,weight,bits,pixels,mean_ciede2000,worst_ciede2000,psnr_db,visible_share,entries_used,"
        "fair_weight,rename_to\r\n";
    for (std::size_t i = 0; i < set.textures.size(); ++i) {
        const TextureRecord& texture = set.textures[i];
        const TextureFigures& f = texture.figures;
        auto hint = FairWeightHint(set.textures, i);
        // The values must keep the order of the header's columns. Without a hint the last two
        // fields stay empty but keep their comma, so each row has 12 fields. The visible share is
        // a fraction here, not a percentage. The temporary strings behind c_str() live until
        // Format returns.
        text += Format("%zu,%s,%d,%d,%lld,%.4f,%.4f,%s,%.4f,%d,%s,%s\r\n", i + 1, CsvField(texture.path).c_str(),
                       texture.weight, texture.bits, (long long)f.pixels, f.meanDifference, f.worstDifference,
                       PsnrText(f.psnr, 2).c_str(), f.visibleShare, f.entriesUsed,
                       hint ? std::to_string(hint->weight).c_str() : "", hint ? CsvField(hint->name).c_str() : "");
    }
    return text;
}

}  // namespace palcheck
