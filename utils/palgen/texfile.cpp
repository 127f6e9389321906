/*
 * Turns a picture file into octree keys, one row at a time, and adds them to the colour tree with
 * the picture's weight. Reading comes first and leaves a view that counting relies on; the buffers
 * belong to the caller's file object and are reused for the next picture.
 */
#include "palgen/texfile.h"

#include "palgen/octree.h"
#include "sys/fs.h"

namespace {

// Rows hold blue first, so bytes 10 20 30 become the key of red 30, green 20, blue 10.
void RowKeys24(const std::uint8_t* bgr, std::int32_t width, std::uint32_t* keys) {
    for (std::int32_t x = 0; x < width; ++x, bgr += 3) keys[x] = OctreeOrderKey(bgr[2], bgr[1], bgr[0]);
}

void RowKeys8(const std::uint8_t* indices, std::int32_t width, const std::uint32_t* paletteKeys, std::uint32_t* keys) {
    for (std::int32_t x = 0; x < width; ++x) keys[x] = paletteKeys[indices[x]];
}

}  // namespace

// The view refers to the bytes just read, so they must stay unchanged until counting is done.
sys::Outcome ReadTextureFile(const std::string& path, TextureFile* file) {
    if (!sys::ReadWholeFileInto(path, file->bytes)) return sys::FailureOf("Unable to open %s.", path.c_str());
    return ViewBMP(path, file->bytes.data(), file->bytes.size(), &file->view);
}

sys::Outcome CountTexturePixels(ColorTree* tree, TextureFile* file, int weight) {
    // Pixels of weight 0 leave no colour behind.
    if (weight == 0) return sys::Outcome::Success();
    const BMPView& view = file->view;
    std::uint32_t paletteKeys[256];
    for (int i = 0; i < 256; ++i)
        paletteKeys[i] = OctreeOrderKey(view.palette[3 * i], view.palette[3 * i + 1], view.palette[3 * i + 2]);
    file->keys.resize(std::size_t(view.width));
    file->scratch.resize(view.rowLength);
    // Every pixel of a picture adds the same weight, so the order of its rows
    // does not change any sum: take them as stored.
    for (std::int32_t i = 0; i < view.height; ++i) {
        const std::uint8_t* row = BMPStoredRow(view, i, file->scratch.data());
        if (view.bits == 24) RowKeys24(row, view.width, file->keys.data());
        else RowKeys8(row, view.width, paletteKeys, file->keys.data());
        // A failure stops here, with the earlier rows already in the tree.
        sys::Outcome added = Octree_AddKeys(tree, file->keys.data(), file->keys.size(), float(weight));
        if (!added) return added;
    }
    return sys::Outcome::Success();
}
