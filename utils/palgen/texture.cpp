#include "palgen/texture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bmpimage/bmpimage.h"
#include "palgen/octree.h"
#include "palgen/state.h"
#include "palgen/texfile.h"
#include "palgen/texture_counter.h"
#include "sys/fs.h"

namespace {

const char* const kNeverLoaded[] = {"origin.bmp", "clip.bmp", "region.bmp"};

bool EndsWith(const std::string& text, const char* suffix) {
    std::string_view s(suffix);
    return text.size() >= s.size() && text.compare(text.size() - s.size(), s.size(), s) == 0;
}

bool IsNeverLoaded(const std::string& name) {
    return std::any_of(std::begin(kNeverLoaded), std::end(kNeverLoaded), [&](const char* n) { return name == n; });
}

void ScanFile(const std::string& folder, const std::string& name, const TextureFileStage& stage) {
    std::string path = folder + "\\" + name;
    FileKind kind = FileType(path);
    bool selected = name.compare(0, 8, "colormap") != 0 && (kind == FileKind::Bmp || kind == FileKind::Lbm);
    if (selected) {
        int weight = WeightFromName(name);
        if (!IsNeverLoaded(name)) {
            stage(path, kind, weight);
            return;
        }
    }
    Print("Skipping %s\n", path.c_str());
}

// The colour of every pixel of a rectangle, as red, green, blue bytes, row by
// row from the top. Parts of the rectangle outside the picture are left out.
std::vector<std::uint8_t> RectanglePixels(const BMPImage& image, int x, int y, int width, int height) {
    std::vector<std::uint8_t> rgb;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min<long long>(image.width, (long long)x + width);
    int y1 = std::min<long long>(image.height, (long long)y + height);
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

void ReportLoaded(int width, int height, const std::string& expanded, int bits, int weight) {
    Print("Loaded %d pixels from %s. (%d bit, weight %d)\n", width * height, expanded.c_str(), bits, weight);
}

}  // namespace

std::string ExpandPath(const std::string& path) {
    bool keep = !path.empty() && (path[0] == '/' || path[0] == '\\' || path[0] == '.');
    keep = keep || (path.size() > 1 && path[1] == ':');
    if (keep) return path;
    std::string expanded = path;
    std::replace(expanded.begin(), expanded.end(), '/', '\\');
    return expanded;
}

FileKind FileType(std::string& path) {
    sys::FileStatus status = sys::Stat(path);
    if (status.kind == sys::EntryKind::Missing) return FileKind::Other;
    if (status.kind == sys::EntryKind::Folder) return FileKind::Directory;
    path = sys::ToLowerAscii(path);
    if (EndsWith(path, "bmp")) return FileKind::Bmp;
    if (EndsWith(path, "lbm")) return FileKind::Lbm;
    return FileKind::Other;
}

int WeightFromName(const std::string& name) {
    size_t underscore = name.find('_');
    if (underscore == std::string::npos || underscore < 2) return 1;
    char second = name[1];
    return (second >= '0' && second <= '9') ? second - '0' : 1;
}

void WalkTextureFolder(const std::string& folder, const TextureFileStage& stage) {
    auto entries = sys::FindEntries(folder + "\\*.*");
    if (!entries) return;
    for (const sys::FolderEntry& entry : *entries) {
        if (entry.isFolder) {
            if (entry.name[0] != '.') WalkTextureFolder(folder + "\\" + entry.name, stage);
            continue;
        }
        ScanFile(folder, entry.name, stage);
    }
}

void ScanMiptexDir(ColorTree* tree, const std::string& folder) {
    // One file's storage for the whole walk, released when it ends.
    TextureFile storage;
    TextureCounter counter(tree, g_palgen.countAsideFrom);
    storage.counter = &counter;
    WalkTextureFolder(folder, [&](std::string& path, FileKind kind, int weight) {
        DirMiptex(tree, path, kind, weight, storage);
    });
    counter.Finish();
}

void DirMiptex(ColorTree* tree, std::string& path, FileKind kind, int weight, TextureFile& storage) {
    int width = 0, height = 0;
    if (kind == FileKind::Bmp) {
        ReadTextureFile(ExpandPath(path), &storage);
        width = storage.view.width;
        height = storage.view.height;
    } else if (kind == FileKind::Lbm) {
        Print("LBM files not supported,    .\n");
    }
    LoadMiptex(tree, path, 0, 0, width, height, weight, kind == FileKind::Bmp ? &storage : nullptr);
}

void LoadMiptex(ColorTree* tree, std::string& path, int x, int y, int width, int height, int weight,
                TextureFile* read) {
    switch (FileType(path)) {
        case FileKind::Bmp: Lump_LoadBMP(tree, path, x, y, width, height, weight, read); return;
        case FileKind::Lbm: FatalError("LBM files not supported,    .\n");
        default: FatalError("LoadMiptex: Unknown file type: %s.", path.c_str());
    }
}

void Lump_LoadBMP(ColorTree* tree, const std::string& path, int x, int y, int width, int height, int weight,
                  TextureFile* read) {
    std::string expanded = ExpandPath(path);
    bool wholeRead = read && x == 0 && y == 0 && width == read->view.width && height == read->view.height;
    if (wholeRead) {
        if (read->counter) read->counter->Count(read, weight);
        else CountTexturePixels(tree, read, weight);
        ReportLoaded(width, height, expanded, read->view.bits, weight);
        return;
    }
    BMPImage image;
    ReadBMP(expanded, &image);
    // Pixels of weight 0 leave no colour behind, so they need not be counted.
    bool wholePicture = x == 0 && y == 0 && width == image.width && height == image.height;
    if (weight != 0 && wholePicture && image.bits == 24) {
        Octree_AddPixels(tree, image.pixels, size_t(width) * size_t(height), float(weight));
    } else if (weight != 0) {
        std::vector<std::uint8_t> rgb = RectanglePixels(image, x, y, width, height);
        Octree_AddPixels(tree, rgb.data(), rgb.size() / 3, float(weight));
    }
    ReportLoaded(width, height, expanded, image.bits, weight);
    FreeBMP(&image);
}
