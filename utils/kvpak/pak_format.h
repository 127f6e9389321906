// The PAK archive layout. An archive is a 12-byte header ("PACK", directory
// offset, directory length), the stored data of the files one after another,
// and the directory: one 72-byte entry per file (a 56-byte name field, then
// offset, raw size, stored size and the compressed flag). All integers are
// 32-bit signed little-endian.
#pragma once

#include <cstdint>
#include <string>

inline constexpr char kPakMagic[4] = {'P', 'A', 'C', 'K'};
inline constexpr int kPakHeaderSize = 12;
inline constexpr int kPakEntrySize = 72;
inline constexpr int kPakNameField = 56;  // at most 55 characters and a zero byte
inline constexpr std::int64_t kPakMaxOffset = INT32_MAX;

struct PakEntry {
    std::string name;  // "/" between the parts, relative to the packed folder
    std::int32_t offset = 0;
    std::int32_t rawSize = 0;
    std::int32_t storedSize = 0;
    std::int32_t compressed = 0;  // 1: the stored bytes are a compressed stream
};

struct PakHeader {
    char magic[4] = {};
    std::int32_t directoryOffset = 0;
    std::int32_t directoryLength = 0;
};

void PakPutHeader(std::uint8_t* out, const PakHeader& header);
PakHeader PakGetHeader(const std::uint8_t* in);

// The name is cut to 55 characters; the rest of the field is zero.
void PakPutEntry(std::uint8_t* out, const PakEntry& entry);
// The name ends at the first zero byte of its field; nameTerminated tells
// whether the field held one at all.
PakEntry PakGetEntry(const std::uint8_t* in, bool* nameTerminated);
