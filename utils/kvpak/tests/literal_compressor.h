// The compressor written as its rules read: at every position every one of
// the 256 distances is tried. Slow, and kept as the reference the fast
// compressor must equal byte for byte.
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> LiteralPakCompress(const std::vector<std::uint8_t>& in);
