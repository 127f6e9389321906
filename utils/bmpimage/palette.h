// The 256-colour palette shared by the 8-bit pictures, palgen and palfit.
#pragma once

constexpr int kPaletteSize = 256;
// Magenta (255, 0, 255) marks see-through pixels and always keeps the last
// index of the palette.
constexpr int kMagentaIndex = 255;
