// Texture loading: walks the texture folder and its sub-folders and counts
// every pixel of every texture picture, with the weight its name gives, in the
// colour tree.
#pragma once

#include <functional>
#include <string>

struct ColorTree;
struct TextureFile;

enum class FileKind { Other, Directory, Bmp, Lbm };

void ScanMiptexDir(ColorTree* tree, const std::string& folder);
// The walk of ScanMiptexDir: every file it selects and does not skip is
// handed to the stage with its path, type and weight.
using TextureFileStage = std::function<void(std::string& path, FileKind kind, int weight)>;
void WalkTextureFolder(const std::string& folder, const TextureFileStage& stage);
// The kind of file a path names. Lower-cases the path text in place when it
// names an existing file that is not a folder.
FileKind FileType(std::string& path);
int WeightFromName(const std::string& name);
// Reads the file once, into storage (kept from file to file so that it is
// reused), and counts what it read.
void DirMiptex(ColorTree* tree, std::string& path, FileKind kind, int weight, TextureFile& storage);
// With read, the picture DirMiptex has just read is counted instead of
// reading the file a second time; without, the rectangle is read from the
// file.
void LoadMiptex(ColorTree* tree, std::string& path, int x, int y, int width, int height, int weight,
                TextureFile* read = nullptr);
void Lump_LoadBMP(ColorTree* tree, const std::string& path, int x, int y, int width, int height, int weight,
                  TextureFile* read = nullptr);
// The path text under which files are opened: unchanged when it starts with
// a slash, a backslash or a dot or has a colon second; otherwise with every
// slash turned into a backslash.
std::string ExpandPath(const std::string& path);
