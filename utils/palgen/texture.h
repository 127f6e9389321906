// Texture loading: walks the texture folder and its sub-folders and counts
// every pixel of every texture picture, with the weight its name gives, in the
// colour tree.
#pragma once

#include <string>

struct ColorTree;

enum class FileKind { Other, Directory, Bmp, Lbm };

void ScanMiptexDir(ColorTree* tree, const std::string& folder);
// The kind of file a path names. Lower-cases the path text in place when it
// names an existing file that is not a folder.
FileKind FileType(std::string& path);
int WeightFromName(const std::string& name);
void DirMiptex(ColorTree* tree, std::string& path, FileKind kind, int weight);
void LoadMiptex(ColorTree* tree, std::string& path, int x, int y, int width, int height, int weight);
void Lump_LoadBMP(ColorTree* tree, const std::string& path, int x, int y, int width, int height, int weight);
// The path text under which files are opened: unchanged when it starts with
// a slash, a backslash or a dot or has a colon second; otherwise with every
// slash turned into a backslash.
std::string ExpandPath(const std::string& path);
