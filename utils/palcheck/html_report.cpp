/*
 * Builds the report page as strings and hands them to the caller's sink in order: first the head,
 * the summary, the palette, the lighting table and the difference scale as one piece, then a piece
 * for each texture, then the closing tags. Pictures arrive as PNG bytes; their size is read back
 * from the PNG itself, and they go into the page as base64 data. Titles, paths and the summary
 * pass through HtmlEscaped before they enter the markup. Textures appear in the order of
 * set.textures, so they must be ranked before WriteHtmlReport is called.
 */
#include "palcheck/html_report.h"

#include <algorithm>

#include "palcheck/png_writer.h"
#include "palcheck/text_reports.h"
#include "sys/result.h"

namespace palcheck {

namespace {

// A picture is drawn at a whole multiple of its size, as large as fits here.
constexpr int kPictureBox = 192;
// The lighting table of 256 x 64 is drawn at 1024 x 256; sized by kPictureBox it would stay at
// scale 1.
constexpr int kLightingScale = 4;

// The functions below write these class names, so both change together. A swatch can carry several
// marks at once, which is why they are drawn by different means: a border for key, an outline for
// unused, a corner made with ::after for unshaded.
const char* const kStyle = R"(body{font:15px/1.4 system-ui,sans-serif;margin:24px;color:#222;background:#fafafa}
h1{font-size:22px;margin:0 0 8px}h2{font-size:18px;margin:28px 0 10px;border-bottom:1px solid #ccc}
h3{font-size:16px;margin:0 0 8px;overflow-wrap:anywhere}
table.figures{border-collapse:collapse}table.figures td,table.figures th{padding:2px 10px 2px 0;text-align:left}
table.figures td.n{text-align:right}
.palette{display:grid;grid-template-columns:repeat(16,28px);gap:3px}
.swatch{width:28px;height:28px;box-sizing:border-box;border:1px solid #0003;position:relative}
.swatch.unused{outline:2px dashed #888;outline-offset:-6px}
.swatch.unshaded::after{content:"";position:absolute;right:0;top:0;border:6px solid transparent;border-top-color:#fff;border-right-color:#fff;box-shadow:none}
.swatch.key{border:3px solid #000}
.legend{margin:8px 0;font-size:13px;color:#555}.legend span{display:inline-block;margin-right:18px}
.mark{display:inline-block;width:14px;height:14px;vertical-align:middle;margin-right:4px;background:#bbb;box-sizing:border-box}
img.pixels{image-rendering:pixelated;image-rendering:crisp-edges;display:block;border:1px solid #777}
.texture{background:#fff;border:1px solid #ddd;border-radius:6px;padding:14px;margin:0 0 16px;display:flex;flex-wrap:wrap;gap:20px}
.pictures{display:flex;gap:12px;flex-wrap:wrap}figure{margin:0}figcaption{font-size:13px;color:#555;text-align:center}
.hint{color:#a33;font-weight:600}
)";

using sys::Format;

// The width and height a PNG file's header gives.
std::pair<int, int> PngSize(const std::string& png) {
    // A PNG starts with 8 signature bytes and the 4-byte length and type of IHDR, so the
    // big-endian width lies at byte 16 and the height at 20. Going through uint8_t keeps bytes
    // above 127 from being sign-extended where char is signed.
    auto at = [&](int i) {
        return int(std::uint32_t(std::uint8_t(png[i])) << 24 | std::uint32_t(std::uint8_t(png[i + 1])) << 16 |
                   std::uint32_t(std::uint8_t(png[i + 2])) << 8 | std::uint8_t(png[i + 3]));
    };
    return png.size() >= 24 ? std::pair{at(16), at(20)} : std::pair{0, 0};
}

// Scale 0 picks the largest whole factor that fits kPictureBox: 64 x 32 gives 192 / 64 = 3 and is
// shown at 192 x 96, while 256 x 256 would give 0 and is held at 1, larger than the box. The PNG
// keeps its own size; the browser enlarges it to the width and height given here.
std::string Picture(const std::string& png, const std::string& alt, int scale = 0) {
    auto [width, height] = PngSize(png);
    if (width == 0 || height == 0) return "<p>(no pixels)</p>";
    if (scale == 0) scale = std::max(1, kPictureBox / std::max(width, height));
    return Format("<img class=\"pixels\" width=\"%d\" height=\"%d\" alt=\"%s\" src=\"data:image/png;base64,",
                  width * scale, height * scale, HtmlEscaped(alt).c_str()) +
           Base64(png) + "\">";
}

std::string Swatches(const SetFigures& set, const PaletteSource& palette) {
    std::string html = "<div class=\"palette\">\n";
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t* c = palette.colours.data() + 3 * i;
        std::string classes = "swatch";
        // Entry 255 is marked as the key just when it is pure magenta; with another colour it is
        // an ordinary swatch.
        if (i == 255 && c[0] == 255 && c[1] == 0 && c[2] == 255) classes += " key";
        if (palette.unshaded[std::size_t(i)]) classes += " unshaded";
        if (!set.entriesUsed[std::size_t(i)]) classes += " unused";
        html += Format("<div class=\"%s\" style=\"background:#%02x%02x%02x\" title=\"%d: %d, %d, %d%s\"></div>\n",
                       classes.c_str(), c[0], c[1], c[2], i, c[0], c[1], c[2],
                       set.entriesUsed[std::size_t(i)] ? "" : " (used by no texture)");
    }
    html +=
        "</div>\n<p class=\"legend\"><span><i class=\"mark\" style=\"border:3px solid #000\"></i>255: the "
        "magenta key</span><span><i class=\"mark\" style=\"outline:2px dashed #888;outline-offset:-4px;"
        "background:none\"></i>used by no texture</span><span>white corner: one index in every row of the "
        "lighting table (pinned or filler)</span><span>point at an entry for its index</span></p>\n";
    return html;
}

std::string LightingTable(const PaletteSource& palette) {
    if (palette.lighting.empty())
        return "<p>No lighting table: the palette came from " + HtmlEscaped(palette.file) + ".</p>\n";
    // The table holds indices, so the set's palette goes with it to give them their colours. A
    // table that is not empty must have 256 x 64 bytes, as ReadPaletteSource ensures.
    std::string png =
        EncodePngIndexed(palette.lighting.data(), kLightingColumns, kLightingRows, palette.colours.data());
    return Picture(png, "lighting table", kLightingScale) +
           "\n<p class=\"legend\">A column for each palette entry, brightest at the top, darkest at the bottom.</p>\n";
}

std::string DifferenceScale() {
    std::uint8_t ramp[256];
    for (int i = 0; i < 256; ++i) ramp[i] = std::uint8_t(i);
    // One row in which each pixel's index is its position shows the difference palette from end to
    // end. The tag is written out below because Picture scales both sides alike and would leave
    // the strip 1 pixel high instead of 12.
    std::string png = EncodePngIndexed(ramp, 256, 1, DifferencePalette().data());
    return Format(
               "<p class=\"legend\">Difference map: black where the 8-bit form shows the colour, then red, "
               "yellow and white at %.0f CIEDE2000 and beyond; above %.0f most people see a difference.</p>\n",
               kDifferenceScaleTop, kVisibleDifference) +
           "<img class=\"pixels\" width=\"256\" height=\"12\" alt=\"scale\" src=\"data:image/png;base64," +
           Base64(png) + "\">\n";
}

std::string Texture(const SetFigures& set, std::size_t rank) {
    const TextureRecord& texture = set.textures[rank];
    const TextureFigures& f = texture.figures;
    std::string html = "<section class=\"texture\">\n<div class=\"pictures\">\n";
    const std::pair<const std::string*, const char*> pictures[] = {{&texture.thumbnails.original, "original"},
                                                                   {&texture.thumbnails.mapped, "8-bit"},
                                                                   {&texture.thumbnails.difference, "difference"}};
    for (const auto& [png, caption] : pictures)
        html += "<figure>" + Picture(*png, caption) + "<figcaption>" + caption + "</figcaption></figure>\n";
    html += "</div>\n<div>\n";
    html += Format("<h3>%zu. %s</h3>\n", rank + 1, HtmlEscaped(texture.path).c_str());
    html += "<table class=\"figures\">\n";
    html += Format("<tr><th>mean difference</th><td class=\"n\">%.2f</td></tr>\n", f.meanDifference);
    html += Format("<tr><th>worst difference</th><td class=\"n\">%.2f</td></tr>\n", f.worstDifference);
    html += Format("<tr><th>PSNR</th><td class=\"n\">%s dB</td></tr>\n", PsnrText(f.psnr, 1).c_str());
    html += Format("<tr><th>pixels visibly off</th><td class=\"n\">%.1f%%</td></tr>\n", 100 * f.visibleShare);
    html += Format("<tr><th>weight</th><td class=\"n\">%d</td></tr>\n", texture.weight);
    html += Format("<tr><th>palette entries used</th><td class=\"n\">%d</td></tr>\n", f.entriesUsed);
    html +=
        Format("<tr><th>size</th><td class=\"n\">%lld pixels, %d-bit</td></tr>\n", (long long)f.pixels, texture.bits);
    html += "</table>\n";
    // The weight hint goes before the note on 8-bit pictures, so a texture gets at most one of
    // them. The note also needs a mean difference above 0: a picture whose colours came through
    // unchanged has nothing to mend.
    if (auto hint = FairWeightHint(set.textures, rank))
        html += Format("<p class=\"hint\">Its fair share of the palette: weight %d%s; rename to %s</p>\n", hint->weight,
                       hint->short_ ? " (the most a name can give)" : "", HtmlEscaped(hint->name).c_str());
    else if (PassedThrough(texture) && f.meanDifference > 0)
        html +=
            "<p class=\"hint\">An 8-bit picture: palfit passes it through with its own palette, so its "
            "indices stand for the set's colours here. Save it as 24-bit so that palfit maps its colours.</p>\n";
    html += "</div>\n</section>\n";
    return html;
}

}  // namespace

// Goes over the input once, so the ampersand of a replacement is not escaped again: a single <
// ends as four characters, not eight. The bytes of UTF-8 sequences fall to the default case and
// pass unchanged.
std::string HtmlEscaped(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

void WriteHtmlReport(const std::string& title, const SetFigures& set, const PaletteSource& palette,
                     const PageSink& write) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>palcheck: " + HtmlEscaped(title) + "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n";
    html += "<h1>What the palette did to " + HtmlEscaped(title) + "</h1>\n<pre>" +
            HtmlEscaped(ConsoleSummary(set, palette)) + "</pre>\n";
    html += "<h2>Palette</h2>\n" + Swatches(set, palette);
    html += "<h2>Lighting table</h2>\n" + LightingTable(palette);
    html += "<h2>Textures, worst first</h2>\n" + DifferenceScale();
    // Each texture's string is a temporary that ends with its call to write, so a sink must use or
    // copy a piece before it returns.
    write(html);
    for (std::size_t rank = 0; rank < set.textures.size(); ++rank) write(Texture(set, rank));
    write("</body>\n</html>\n");
}

}  // namespace palcheck
