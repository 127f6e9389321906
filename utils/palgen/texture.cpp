/*
 * Finds the pictures below a folder and adds their pixels to a colour tree. A scan first lists
 * every file, then hands the selected BMP files to a counter that reads them, and finally goes
 * through the list again to print messages and load each file. Loading passes down through steps
 * that settle the rectangle and the file type before the pixels are counted. Most steps return the
 * first failure at once, which ends the scan.
 */
#include "palgen/texture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bmpimage/bmpimage.h"
#include "palgen/octree.h"
#include "palgen/run.h"
#include "palgen/texfile.h"
#include "palgen/texture_counter.h"
#include "sys/fs.h"

namespace {

const char* const kNeverLoaded[] = {"origin.bmp", "clip.bmp", "region.bmp"};

bool EndsWith(const std::string& text, const char* suffix) {
    std::string_view s(suffix);
    // The length test comes first because the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

bool IsNeverLoaded(const std::string& name) {
    return std::any_of(std::begin(kNeverLoaded), std::end(kNeverLoaded), [&](const char* n) { return name == n; });
}

// The kind of the file a path names and its size; lower-cases the path as
// FileType does.
FileKind KindAndSize(std::string& path, std::uint64_t* size) {
    sys::FileStatus status = sys::Stat(path);
    *size = status.size;
    if (status.kind == sys::EntryKind::Missing) return FileKind::Other;
    if (status.kind == sys::EntryKind::Folder) return FileKind::Directory;
    path = sys::ToLowerAscii(path);
    // The suffix has no dot, so a name ending in .xbmp counts as a BMP as well.
    if (EndsWith(path, "bmp")) return FileKind::Bmp;
    if (EndsWith(path, "lbm")) return FileKind::Lbm;
    return FileKind::Other;
}

void WalkInto(const std::string& folder, std::vector<TextureFolderFile>& files) {
    auto entries = sys::FindEntries(folder + "\\*.*");
    // A folder that can't be listed adds no files and raises no failure.
    if (!entries) return;
    for (const sys::FolderEntry& entry : *entries) {
        if (entry.isFolder) {
            // Descending right here puts a sub-folder's files between those of its neighbours in
            // the list, which fixes the message order.
            if (entry.name[0] != '.') WalkInto(folder + "\\" + entry.name, files);
            continue;
        }
        std::string path = folder + "\\" + entry.name;
        // A file starts out as skipped with weight 1, and only a selected one changes that. The
        // path is stored twice because the next step may lower-case the first copy.
        TextureFolderFile file{path, path, FileKind::Other, 1, true, !entry.isSpecial, 0};
        file.kind = KindAndSize(file.path, &file.size);
        const std::string& name = entry.name;
        // Only the first eight characters are compared, in the listing's letter case, so
        // colormap_old.bmp is ruled out but Colormap.bmp is not.
        bool selected =
            name.compare(0, 8, "colormap") != 0 && (file.kind == FileKind::Bmp || file.kind == FileKind::Lbm);
        if (selected) {
            file.weight = WeightFromName(name);
            file.skipped = IsNeverLoaded(name);
        }
        files.push_back(std::move(file));
    }
}

// The colour of every pixel of a rectangle, as red, green, blue bytes, row by
// row from the top. Parts of the rectangle outside the picture are left out.
std::vector<std::uint8_t> RectanglePixels(const BMPImage& image, int x, int y, int width, int height) {
    std::vector<std::uint8_t> rgb;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // Adding as long long keeps a large width from overflowing int. With x 1, width 5 and a
    // picture 3 wide, the end column is min(3, 6) = 3.
    int x1 = std::min<long long>(image.width, (long long)x + width);
    int y1 = std::min<long long>(image.height, (long long)y + height);
    // Without this return, a rectangle wholly outside would give negative sizes that turn huge in
    // the reserve below.
    if (x1 <= x0 || y1 <= y0) return rgb;
    rgb.reserve(size_t(x1 - x0) * size_t(y1 - y0) * 3);
    for (int row = y0; row < y1; ++row) {
        for (int col = x0; col < x1; ++col) {
            size_t at = size_t(row) * size_t(image.width) + size_t(col);
            const std::uint8_t* c = image.bits == 8 ? image.palette + 3 * image.pixels[at] : image.pixels + 3 * at;
            rgb.insert(rgb.end(), c, c + 3);
        }
    }
    return rgb;
}

void ReportLoaded(const PalgenRun& run, int width, int height, const std::string& expanded, int bits, int weight) {
    run.Print("Loaded %d pixels from %s. (%d bit, weight %d)\n", width * height, expanded.c_str(), bits, weight);
}

}  // namespace

std::string ExpandPath(const std::string& path) {
    bool keep = !path.empty() && (path[0] == '/' || path[0] == '\\' || path[0] == '.');
    // The length test guards the look at the second character of a one-letter or empty path.
    keep = keep || (path.size() > 1 && path[1] == ':');
    if (keep) return path;
    std::string expanded = path;
    std::replace(expanded.begin(), expanded.end(), '/', '\\');
    return expanded;
}

FileKind FileType(std::string& path) {
    std::uint64_t size;
    return KindAndSize(path, &size);
}

// Gives 0 to 9, or 1 when there is no underscore, fewer than two characters stand before it, or
// the second character is no digit: a5_rock.bmp gives '5' - '0' = 5.
int WeightFromName(const std::string& name) {
    size_t underscore = name.find('_');
    if (underscore == std::string::npos || underscore < 2) return 1;
    char second = name[1];
    return (second >= '0' && second <= '9') ? second - '0' : 1;
}

std::vector<TextureFolderFile> WalkTextureFolder(const std::string& folder) {
    std::vector<TextureFolderFile> files;
    WalkInto(folder, files);
    return files;
}

sys::Outcome ScanMiptexDir(PalgenRun& run, ColorTree* tree, const std::string& folder) {
    std::vector<TextureFolderFile> files = WalkTextureFolder(folder);
    // The pictures are read, and counted where that may be done out of
    // order, ahead of the walk's messages.
    std::vector<TextureCounter::Picture> pictures;
    std::uint64_t bytes = 0;
    for (const TextureFolderFile& file : files) {
        // This test must pick the same files as the loop below, where each BMP that isn't skipped
        // takes the next picture by number. If the two differed, files would be paired with the
        // wrong pictures.
        if (file.skipped || file.kind != FileKind::Bmp) continue;
        pictures.push_back({ExpandPath(file.path), file.weight, file.regular});
        bytes += file.size;
    }
    TextureCounter counter(tree, std::move(pictures), bytes >= run.countAsideFrom);
    std::size_t next = 0;
    for (TextureFolderFile& file : files) {
        if (file.skipped) {
            run.Print("Skipping %s\n", file.path.c_str());
            continue;
        }
        TextureFile* read = nullptr;
        if (file.kind == FileKind::Bmp) {
            sys::Result<TextureFile*> taken = counter.Take(next++);
            // A picture that couldn't be read fails only at its turn, after the messages of the
            // files before it.
            if (!taken) return taken.AsOutcome();
            read = *taken;
        }
        if (sys::Outcome loaded = DirMiptex(run, tree, file.path, file.kind, file.weight, read); !loaded) return loaded;
    }
    // Reached only when every file has loaded; the counter's last outcome then decides the scan's.
    return counter.Finish();
}

// Takes the rectangle from the picture already read, so the loader sees the whole picture and
// counts it without opening the file again. An LBM is announced here and refused one step later.
sys::Outcome DirMiptex(PalgenRun& run, ColorTree* tree, std::string& path, FileKind kind, int weight,
                       TextureFile* read) {
    int width = 0, height = 0;
    if (kind == FileKind::Bmp && read) {
        width = read->view.width;
        height = read->view.height;
    } else if (kind == FileKind::Lbm) {
        run.Print("LBM files not supported,    .\n");
    }
    return LoadMiptex(run, tree, path, 0, 0, width, height, weight, read);
}

sys::Outcome LoadMiptex(PalgenRun& run, ColorTree* tree, std::string& path, int x, int y, int width, int height,
                        int weight, TextureFile* read) {
    // The type is looked up afresh, so a file that has vanished since the walk ends up as an
    // unknown type.
    switch (FileType(path)) {
        case FileKind::Bmp:
            return Lump_LoadBMP(run, tree, path, x, y, width, height, weight, read);
        case FileKind::Lbm:
            return sys::Failure("LBM files not supported,    .\n");
        default:
            return sys::FailureOf("LoadMiptex: Unknown file type: %s.", path.c_str());
    }
}

sys::Outcome Lump_LoadBMP(PalgenRun& run, ColorTree* tree, const std::string& path, int x, int y, int width, int height,
                          int weight, TextureFile* read) {
    std::string expanded = ExpandPath(path);
    // The picture already read serves only for its full area; any other rectangle makes the code
    // read the file again.
    bool wholeRead = read && x == 0 && y == 0 && width == read->view.width && height == read->view.height;
    if (wholeRead) {
        // A picture from a counter must go back through it, because the counter may have counted
        // it already and a direct count would add it twice.
        sys::Outcome counted =
            read->counter ? read->counter->CountInTurn(read, weight) : CountTexturePixels(tree, read, weight);
        if (!counted) return counted;
        ReportLoaded(run, width, height, expanded, read->view.bits, weight);
        return sys::Outcome::Success();
    }
    BMPImage image;
    if (sys::Outcome opened = ReadBMP(expanded, &image); !opened) return opened;
    // Pixels of weight 0 leave no colour behind, so they need not be counted.
    bool wholePicture = x == 0 && y == 0 && width == image.width && height == image.height;
    sys::Outcome counted = sys::Outcome::Success();
    // Pixels of a 24 bit picture can go to the tree as they are. An 8 bit picture holds palette
    // indices, so even a whole one takes the other branch, which looks up the colours.
    if (weight != 0 && wholePicture && image.bits == 24) {
        counted = Octree_AddPixels(tree, image.pixels, size_t(width) * size_t(height), float(weight));
    } else if (weight != 0) {
        std::vector<std::uint8_t> rgb = RectanglePixels(image, x, y, width, height);
        counted = Octree_AddPixels(tree, rgb.data(), rgb.size() / 3, float(weight));
    }
    // Weight 0 still gets its message, since skipping the count leaves the outcome a success.
    if (counted) ReportLoaded(run, width, height, expanded, image.bits, weight);
    // The image is freed whether or not the count succeeded, so no return may be added between
    // reading and this line without freeing it too.
    FreeBMP(&image);
    return counted;
}
