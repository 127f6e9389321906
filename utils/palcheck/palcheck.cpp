/*
 * Runs the whole check: it parses the command line, reads the set's palette, checks the textures,
 * prints the problems and the summary, then writes the reports. CheckTextures lists the files, has
 * CheckTexture run on them by one or two threads and takes the results back in walk order.
 * CheckTexture reads a picture, gets its 8-bit form from MappedIndices and has the two measured
 * against each other. What a thread gathers across textures lives in its own Lane, and
 * CountColours joins the colours once the work has stopped. A texture that fails becomes an entry
 * in problems and the others go on.
 */
#include "palcheck/palcheck.h"

#include <cstdio>
#include <memory>

#include "bmpimage/bmpimage.h"
#include "palcheck/html_report.h"
#include "palcheck/text_reports.h"
#include "palfit/nearest_color.h"
#include "palfit/palfit.h"
#include "palgen/texture.h"
#include "sys/ascii_text.h"
#include "sys/console_program.h"
#include "sys/file_replacement.h"
#include "sys/fs.h"
#include "sys/two_cores.h"

namespace palcheck {

namespace {

// Printed with fputs or as the argument of a %s, not as a format, so a percent sign in it would
// need no doubling.
constexpr const char* kUsage =
    "usage: palcheck [--html FILE] [--csv FILE] <gfx> [<gfx8>]\n"
    "\n"
    "Shows what the texture set's 256-colour palette did to each texture of\n"
    "<gfx> (the textures palgen counts, with their weights): how far each\n"
    "8-bit picture lies from its original (CIEDE2000 and PSNR), which textures\n"
    "suffer most, and what weight their names could carry to get their share.\n"
    "\n"
    "<gfx8>       the 8-bit pictures palfit made; without it, and for a texture\n"
    "             that is not there, each pixel is mapped as palfit maps it\n"
    "--html FILE  the report page (default <gfx>/palcheck.html)\n"
    "--csv FILE   also a table of every texture's figures\n";

// Textures are checked on two cores from this many bytes of files on.
constexpr std::uint64_t kSecondCoreBytes = std::uint64_t(256) << 10;

// How many textures the two threads may hold checked ahead of the one the
// figures are taken from: enough that neither waits for the other.
constexpr std::size_t kTexturesAhead = 8;

// One bit for each possible 24-bit colour: 2 MiB for a lane, however many pixels are met.
constexpr std::size_t kColourBits = std::size_t(1) << 24;

// The colours met by one lane, a bit each.
struct ColourSet {
    std::vector<std::uint64_t> words = std::vector<std::uint64_t>(kColourBits / 64, 0);
    void Add(const std::uint8_t* rgb) {
        // The key is the colour as a 24-bit number; its upper 18 bits choose the word and its
        // lower 6 the bit. The colour 1, 2, 3 has key 66051, which is bit 3 of word 1032. Adding a
        // colour again changes nothing.
        std::uint32_t key = std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
        words[key >> 6] |= std::uint64_t(1) << (key & 63);
    }
};

// What each thread keeps for itself while checking.
struct Lane {
    explicit Lane(const Palette& palette) : cache(palette) {}
    DifferenceCache cache;
    ColourSet colours;
};

// A texture checked, or why not.
struct Checked {
    // The path and weight are set before anything can fail, so a problem can name its texture; the
    // figures, thumbnails and entries count only when status is a success.
    sys::Outcome status;
    TextureRecord record;
    std::bitset<256> entries;
};

// A picture whose buffers go when it does.
struct OwnedPicture {
    BMPImage image;
    // The functions that read pictures return early at several points, and the destructor frees
    // the buffers on each of those ways out. Pixels needed for longer must be copied first.
    ~OwnedPicture() { FreeBMP(&image); }
};

// The path as the report shows it: below the texture folder, '/' between
// folders.
std::string ShownPath(const std::string& listed, const std::string& folder) {
    // Expects listed to begin with the folder and one separator: with folder gfx, gfx\walls\a.bmp
    // becomes walls/a.bmp. The min keeps substr from throwing when listed is no longer than the
    // folder's name.
    std::string shown = listed.substr(std::min(listed.size(), folder.size() + 1));
    for (char& c : shown)
        if (c == '\\') c = '/';
    return shown;
}

// The 8-bit form of a texture: the picture palfit wrote into <gfx8> when
// there is one, else the indices palfit would give it.
sys::Outcome MappedIndices(const PalcheckOptions& options, const std::string& listed, const BMPImage& original,
                           PaletteMatcher& matcher, std::vector<std::uint8_t>& indices) {
    std::size_t count = std::size_t(original.width) * std::size_t(original.height);
    if (options.mappedFolder) {
        // Looked up by base name alone, directly in <gfx8>, whatever subfolder the original lies
        // in.
        std::string mappedPath = *options.mappedFolder + "/" + sys::BaseName(listed);
        if (sys::Stat(mappedPath).kind != sys::EntryKind::Missing) {
            OwnedPicture mapped;
            // Just a missing file falls through to the mapping below. One that is there but cannot
            // be read, or has the wrong depth or size, is a failure, so that a bad picture is not
            // hidden behind indices computed here.
            if (sys::Outcome read = ReadBMP(mappedPath, &mapped.image); !read) return read;
            if (mapped.image.bits != 8 || mapped.image.width != original.width ||
                mapped.image.height != original.height)
                return sys::FailureOf("%s is not an 8-bit picture of the texture's size", mappedPath.c_str());
            // The size check above makes sure that count indices are there to read. They are
            // copied because mapped frees its pixels at the end of this block.
            indices.assign(mapped.image.pixels, mapped.image.pixels + count);
            return sys::Outcome::Success();
        }
    }
    indices.resize(count);
    if (original.bits == 8) {
        // palfit passes an 8-bit picture through: its indices, now read in the set's palette.
        indices.assign(original.pixels, original.pixels + count);
    } else {
        MapToPalette(matcher, original.pixels, indices.data(), count);
    }
    return sys::Outcome::Success();
}

void CheckTexture(const PalcheckOptions& options, const PaletteSource& palette, const TextureFolderFile& file,
                  PaletteMatcher& matcher, Lane& lane, Checked& checked) {
    // Starts from an empty record, so nothing left in checked from before can mix with this
    // texture's results.
    checked = Checked{};
    checked.record.path = ShownPath(file.listed, options.textureFolder);
    checked.record.weight = file.weight;
    if (file.kind == FileKind::Lbm) {
        // CheckTextures selects LBM files too, so that they are reported as problems instead of
        // being left out without a word.
        checked.status = sys::Outcome::Fail("LBM files not supported");
        return;
    }
    OwnedPicture original;
    if (checked.status = ReadBMP(file.path, &original.image); !checked.status) return;
    const BMPImage& image = original.image;
    checked.record.bits = image.bits;
    std::size_t count = std::size_t(image.width) * std::size_t(image.height);
    std::vector<std::uint8_t> rgb;
    // Points at three bytes a pixel in either case: the picture's own pixels, or for an 8-bit
    // picture the copy in rgb, expanded through its own palette. The measurement thus compares the
    // colours the picture was drawn in with those the set's palette gives its indices.
    const std::uint8_t* colours = image.pixels;
    if (image.bits == 8) {
        rgb.resize(count * 3);
        for (std::size_t i = 0; i < count; ++i) std::copy_n(image.palette + 3 * image.pixels[i], 3, rgb.data() + 3 * i);
        colours = rgb.data();
    }
    std::vector<std::uint8_t> indices;
    if (checked.status = MappedIndices(options, file.listed, image, matcher, indices); !checked.status) return;
    // A texture of weight 0 is measured like the others but adds nothing to the count of colours.
    if (file.weight > 0)
        for (std::size_t i = 0; i < count; ++i) lane.colours.Add(colours + 3 * i);
    TextureMeasurement measured =
        MeasureTexture({colours, indices.data(), image.width, image.height}, palette.colours, lane.cache);
    checked.record.figures = measured.figures;
    checked.record.thumbnails = std::move(measured.thumbnails);
    checked.entries = measured.entries;
}

// A colour met by both lanes counts once, because their words are joined before the bits are
// counted: 0110 and 0011 give 0111, three colours and not four. No thread may still be adding
// colours while this runs.
std::int64_t CountColours(const std::vector<std::unique_ptr<Lane>>& lanes) {
    std::int64_t count = 0;
    for (std::size_t w = 0; w < kColourBits / 64; ++w) {
        std::uint64_t word = 0;
        for (const auto& lane : lanes) word |= lane->colours.words[w];
        count += std::popcount(word);
    }
    return count;
}

sys::Outcome WriteWhole(const std::string& path, const std::function<void(const PageSink&)>& content) {
    sys::FileReplacement file(path);
    if (!file.IsOpen()) return sys::FailureOf("could not write %s", path.c_str());
    content([&](std::string_view piece) { file.Write(piece.data(), piece.size()); });
    // Success is reported only once Commit has succeeded; until then the pieces written do not
    // count as a report.
    if (!file.Commit()) return sys::FailureOf("could not write %s", path.c_str());
    return sys::Outcome::Success();
}

// An error on the console's error stream, after what was said before it.
void PrintError(sys::Console& console, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PrintError(sys::Console& console, const char* format, ...) {
    // Without the flush, buffered output could appear after an error that was printed later.
    std::fflush(console.out);
    va_list args;
    va_start(args, format);
    std::fputs(sys::FormatText(format, args).c_str(), console.err);
    va_end(args);
}

// Writes one report and says so, or why not; false when it was not written.
bool Report(sys::Console& console, const std::string& path, const std::function<void(const PageSink&)>& content) {
    sys::Outcome written = WriteWhole(path, content);
    if (!written) {
        PrintError(console, "Error: %s\n", written.Why().c_str());
        return false;
    }
    std::fprintf(console.out, "Wrote %s\n", path.c_str());
    return true;
}

}  // namespace

sys::Result<PalcheckOptions> ParsePalcheckArguments(const std::vector<std::string>& args) {
    PalcheckOptions options;
    // Help is looked for before anything else, so it is given even when the rest of the line is
    // wrong.
    if (sys::AsksForHelp(args)) {
        options.help = true;
        return options;
    }
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--html" || word == "--csv") {
            // The next word is taken as the file name whatever it looks like: --html --csv writes
            // the page to a file named --csv. If an option is repeated, the last name wins.
            if (i + 1 == args.size()) return sys::FailureOf("%s needs a file name", word.c_str());
            (word == "--html" ? options.htmlPath : options.csvPath.emplace()) = args[++i];
        } else if (word.size() > 1 && word[0] == '-') {
            // A lone "-" is too short for this test and counts as a folder.
            return sys::FailureOf("unknown option %s", word.c_str());
        } else {
            folders.push_back(word);
        }
    }
    if (folders.empty() || folders.size() > 2)
        return sys::Failure("give the texture folder, and the 8-bit pictures' folder if there is one");
    options.textureFolder = folders[0];
    if (folders.size() == 2) options.mappedFolder = folders[1];
    // Set last because the default needs the folder: gfx gives gfx/palcheck.html. An empty name
    // after --html gets the default too.
    if (options.htmlPath.empty()) options.htmlPath = options.textureFolder + "/palcheck.html";
    return options;
}

sys::Result<PaletteSource> ReadPaletteSource(const std::string& textureFolder) {
    sys::Result<SetPalette> set = ReadSetPalette(textureFolder);
    if (!set) return set.Error();
    PaletteSource source;
    std::copy(set->colours.begin(), set->colours.end(), source.colours.begin());
    source.file = textureFolder + (set->fromAct ? "/palette.act" : "/colormap.bmp");
    OwnedPicture colormap;
    // The colours are already known, so a colormap.bmp that is missing or has another shape is no
    // error here: the lighting table stays empty and no entry is marked unshaded.
    if (ReadBMP(textureFolder + "/colormap.bmp", &colormap.image) && colormap.image.bits == 8 &&
        colormap.image.width == kLightingColumns && colormap.image.height == kLightingRows) {
        source.lighting.assign(colormap.image.pixels, colormap.image.pixels + kLightingColumns * kLightingRows);
        source.unshaded = UnshadedEntries(source.colours, source.lighting);
    }
    return source;
}

CheckedSet CheckTextures(const PalcheckOptions& options, const PaletteSource& palette) {
    std::vector<TextureFolderFile> files;
    std::uint64_t bytes = 0;
    // The sizes are summed over the selected files alone, since the sum decides below whether a
    // second thread is worth starting.
    for (TextureFolderFile& file : WalkTextureFolder(options.textureFolder)) {
        bool selected = !file.skipped && (file.kind == FileKind::Bmp || file.kind == FileKind::Lbm);
        if (!selected) continue;
        bytes += file.size;
        files.push_back(std::move(file));
    }
    Palette768 colours;
    std::copy(palette.colours.begin(), palette.colours.end(), colours.begin());
    PaletteMatcher matcher(colours);
    // Two lanes are made even when one thread does the work; the unused one stays empty and does
    // not change the count.
    std::vector<std::unique_ptr<Lane>> lanes;
    lanes.push_back(std::make_unique<Lane>(palette.colours));
    lanes.push_back(std::make_unique<Lane>(palette.colours));

    CheckedSet set;
    // Declared after files, matcher and lanes, which its function refers to, so that it is
    // destroyed before them.
    sys::OrderedWork<Checked> work(
        files.size(), kTexturesAhead,
        [&](std::size_t i, sys::Lane lane, Checked& checked) {
            CheckTexture(options, palette, files[i], matcher, *lanes[std::size_t(lane)], checked);
        },
        bytes >= kSecondCoreBytes);
    // Results are taken by index, not as they finish, so the problems keep the walk order and the
    // figures do not depend on which thread was faster.
    for (std::size_t i = 0; i < files.size(); ++i) {
        Checked& checked = work.Take(i);
        if (!checked.status) {
            set.problems.push_back({checked.record.path, checked.status.Why()});
            continue;
        }
        set.figures.entriesUsed |= checked.entries;
        set.figures.textures.push_back(std::move(checked.record));
    }
    // The work must stop before CountColours reads the sets that the threads write.
    work.Stop();
    set.figures.coloursCounted = CountColours(lanes);
    // The reports number the textures by their place in this list, so the ranking comes before
    // them.
    RankWorstFirst(set.figures.textures);
    return set;
}

int PalcheckMain(const std::vector<std::string>& args, sys::Console& console) {
    sys::Result<PalcheckOptions> options = ParsePalcheckArguments(args);
    if (options && options->help) {
        std::fputs(kUsage, console.out);
        return 0;
    }
    if (!options) {
        PrintError(console, "palcheck: %s\n\n%s", options.Why().c_str(), kUsage);
        return 2;
    }
    std::fputs("Palcheck v. 1.0\n", console.out);
    sys::Result<PaletteSource> palette = ReadPaletteSource(options->textureFolder);
    if (!palette) {
        PrintError(console, "Error: the palette of %s cannot be read (palette.act, else colormap.bmp): %s\n",
                   options->textureFolder.c_str(), palette.Why().c_str());
        // Without a palette there is nothing to measure against, so this ends the run; a texture's
        // failure does not.
        return 1;
    }
    CheckedSet set = CheckTextures(*options, *palette);
    for (const TextureProblem& problem : set.problems)
        PrintError(console, "Error: %s: %s\n", problem.path.c_str(), problem.why.c_str());
    std::fputs(ConsoleSummary(set.figures, *palette).c_str(), console.out);

    bool written = Report(console, options->htmlPath, [&](const PageSink& write) {
        WriteHtmlReport(options->textureFolder, set.figures, *palette, write);
    });
    // With &= the table is written even when the page failed, where && would skip it. One
    // unreadable texture among 40 still leaves a report on the other 39, but the status is 1.
    if (options->csvPath)
        written &= Report(console, *options->csvPath, [&](const PageSink& write) { write(CsvTable(set.figures)); });
    return set.problems.empty() && written ? 0 : 1;
}

}  // namespace palcheck
