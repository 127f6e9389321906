// Byte strings for the codec and archive tests, written out by hand.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "le_bytes.h"

namespace kvtest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(std::initializer_list<int> values) {
    Bytes bytes;
    for (int v : values) bytes.push_back(std::uint8_t(v));
    return bytes;
}
inline Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }
inline std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
inline Bytes Repeat(int value, int count) { return Bytes(std::size_t(count), std::uint8_t(value)); }
inline Bytes Counting(int from, int to) {  // from..to inclusive
    Bytes bytes;
    for (int v = from; v <= to; ++v) bytes.push_back(std::uint8_t(v));
    return bytes;
}
inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline Bytes Slice(const Bytes& bytes, int from, int count) {
    return Bytes(bytes.begin() + from, bytes.begin() + from + count);
}

// Bytes in which no three-byte sequence repeats, with no zero and no two
// equal neighbours, so they compress to literals only: pairs of a low byte
// (1 to 200) and a high byte (201 and up) that count up together.
inline Bytes Unique(int count) {
    Bytes bytes;
    for (int m = 0; int(bytes.size()) < count; ++m) {
        bytes.push_back(std::uint8_t(1 + m % 200));
        bytes.push_back(std::uint8_t(201 + m / 200));
    }
    bytes.resize(std::size_t(count));
    return bytes;
}

// Literal runs as the compressor writes them: a header byte (count - 1)
// before every 64 bytes.
inline Bytes LiteralRuns(const Bytes& literals) {
    Bytes out;
    for (std::size_t at = 0; at < literals.size(); at += 64) {
        std::size_t count = std::min<std::size_t>(64, literals.size() - at);
        out.push_back(std::uint8_t(count - 1));
        out.insert(out.end(), literals.begin() + long(at), literals.begin() + long(at + count));
    }
    return out;
}

// Archive pieces.
inline std::string PakHeaderBytes(std::int32_t directoryOffset, int entries) {
    return "PACK" + Le32(directoryOffset) + Le32(entries * 72);
}
inline std::string PakEntryBytes(const std::string& name, std::int32_t offset, std::int32_t raw, std::int32_t stored,
                                 std::int32_t compressed) {
    return name + std::string(56 - name.size(), '\0') + Le32(offset) + Le32(raw) + Le32(stored) + Le32(compressed);
}

// The statistics lines that end each archive of kvpak.
inline std::string PakStatistics(int files, long long raw, long long stored, long long percent) {
    return "Number of files processed: " + std::to_string(files) +
           "\nTotal Raw Size:            " + std::to_string(raw) +
           "\nTotal Compressed Size:     " + std::to_string(stored) +
           "\nCompression          :     " + std::to_string(percent) + " percent\n";
}

}  // namespace kvtest
