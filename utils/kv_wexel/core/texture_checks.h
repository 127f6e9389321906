// The checks that precede a texture set script: the gfx folder with its
// clip.bmp, and the depth and size of every picture in it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "bmpimage/bmpimage.h"
#include "kv_wexel/core/user_interface.h"

namespace kvwexel {

// Paths the checks build, with a terminating zero, fit in this many bytes;
// a longer one is refused with a message.
constexpr std::size_t kCheckPathBuffer = 260;

// What PrepareTextureFolder found.
enum class TextureFolderState {
    MapFolderMissing = -1,  // also: a path was too long; nothing to open
    GfxNotCreated = 0,      // the map folder can be opened instead
    ClipMissing = 1,        // gfx exists but has no clip.bmp
    TextureFolderReady = 2,
};

// Makes sure MapFolder\gfx exists and holds clip.bmp (copied from the tool
// folder or its "files" subfolder when missing); shows why when it cannot.
TextureFolderState PrepareTextureFolder(UserInterface& ui, const std::string& mapFolder, const std::string& toolDir);

// The size and depth of a BMP file; nothing when it cannot be opened, is not
// a BMP or its information header is not 40 bytes long.
std::optional<BMPHeaders> ReadBmpHeaders(const std::string& path);

// True exactly for 2, 4, 8, ..., 16384.
bool IsPowerOfTwo(std::int32_t n);

// Prepares gfx and checks every .bmp in it; true when the script may be
// written (after an information box, when one was shown).
bool CheckTextureSet(UserInterface& ui, const std::string& toolDir, const std::string& mapFolder);

}  // namespace kvwexel
