// A zlib stream (RFC 1950 around RFC 1951's deflate) made fast rather than
// small: runs of one byte become matches at distance 1 and everything else
// stays a literal, in one block with Huffman codes made for it. This is what
// the rows of a filtered picture need: on the noise of a texture, searching
// for longer matches costs much and finds little.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace palcheck {

std::string ZlibCompress(const std::uint8_t* bytes, std::size_t size);

}  // namespace palcheck
