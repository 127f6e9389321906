// Texture loading: walks the texture folder and its sub-folders and counts
// every pixel of every texture picture, with the weight its name gives, in the
// colour tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sys/result.h"

struct ColorTree;
struct TextureFile;
class PalgenRun;

enum class FileKind { Other, Directory, Bmp, Lbm };

// Walks the folder and, depth-first, its sub-folders, reading and counting
// the pictures on two cores once they are worth it; the messages and any
// failure come in walk order.
sys::Outcome ScanMiptexDir(PalgenRun& run, ColorTree* tree, const std::string& folder);

// A file the walk met, in walk order: one it selects and loads, or one it
// skips (and says so).
struct TextureFolderFile {
    std::string path;    // as the walk built it, lower-cased where FileType did
    std::string listed;  // as the walk built it, in the letter case of the listing
    FileKind kind;
    int weight;
    bool skipped;
    bool regular;        // not a FIFO, device or socket
    std::uint64_t size;  // in bytes
};
std::vector<TextureFolderFile> WalkTextureFolder(const std::string& folder);

// The kind of file a path names. Lower-cases the path text in place when it
// names an existing file that is not a folder.
FileKind FileType(std::string& path);
int WeightFromName(const std::string& name);
// Loads one selected file; read: the picture, read already, when it is a
// BMP file.
sys::Outcome DirMiptex(PalgenRun& run, ColorTree* tree, std::string& path, FileKind kind, int weight,
                       TextureFile* read);
// With read, the picture DirMiptex has read is counted instead of reading the
// file a second time; without, the rectangle is read from the file.
sys::Outcome LoadMiptex(PalgenRun& run, ColorTree* tree, std::string& path, int x, int y, int width, int height,
                        int weight, TextureFile* read = nullptr);
sys::Outcome Lump_LoadBMP(PalgenRun& run, ColorTree* tree, const std::string& path, int x, int y, int width, int height,
                          int weight, TextureFile* read = nullptr);
// The path text under which files are opened: unchanged when it starts with
// a slash, a backslash or a dot or has a colon second; otherwise with every
// slash turned into a backslash.
std::string ExpandPath(const std::string& path);
