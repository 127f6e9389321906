// One texture file on its way into the colour tree: read whole with one read
// into storage kept from file to file, checked as ReadBMP checks a picture,
// and counted straight from the file's rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bmpimage/bmpview.h"
#include "sys/result.h"

struct ColorTree;
class TextureCounter;

struct TextureFile {
    std::vector<std::uint8_t> bytes;
    BMPView view;
    std::vector<std::uint32_t> keys;    // one row of pixels as octree order keys
    std::vector<std::uint8_t> scratch;  // a row cut short by the end of the file
    // When the file came through a counter: the counter, which counts it in
    // its turn unless that was done already, and the file's place in its list.
    TextureCounter* counter = nullptr;
    std::size_t index = 0;
    bool counted = false;
};

// Reads the picture named by the path text into file; fails as ReadBMP does.
sys::Outcome ReadTextureFile(const std::string& path, TextureFile* file);
// Counts every pixel of the picture last read, with one weight; fails only
// when the tree runs out of memory.
sys::Outcome CountTexturePixels(ColorTree* tree, TextureFile* file, int weight);
