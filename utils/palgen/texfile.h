// One texture file on its way into the colour tree: read whole with one read
// into storage kept from file to file, checked as ReadBMP checks a picture,
// and counted straight from the file's rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bmpimage/bmpview.h"

struct ColorTree;
class TextureCounter;

struct TextureFile {
    std::vector<std::uint8_t> bytes;
    BMPView view;
    std::vector<std::uint32_t> keys;    // one row of pixels as octree order keys
    std::vector<std::uint8_t> scratch;  // a row cut short by the end of the file
    TextureCounter* counter = nullptr;   // when given, counts the picture instead of CountTexturePixels
};

// Reads the picture named by the path text into file. Fails as ReadBMP does.
void ReadTextureFile(const std::string& path, TextureFile* file);
// Counts every pixel of the picture last read, with one weight.
void CountTexturePixels(ColorTree* tree, TextureFile* file, int weight);
