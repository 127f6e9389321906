/*
 * Converts the header and directory records to and from their byte layout, field by field at fixed
 * offsets, so struct padding never reaches an archive. Each writer mirrors its reader, and the two
 * must change together. Nothing here checks a value or a buffer's length: the caller supplies 12
 * bytes for a header or 72 for an entry.
 */
#include "kvpak/pak_format.h"

#include <cstring>

#include "sys/bounded_text.h"
#include "sys/little_endian.h"

namespace {

void PutInt32(std::uint8_t* out, std::int32_t value) { sys::PutU32(out, static_cast<std::uint32_t>(value)); }

std::int32_t GetInt32(const std::uint8_t* in) { return static_cast<std::int32_t>(sys::GetU32(in)); }

}  // namespace

void PakPutHeader(std::uint8_t* out, const PakHeader& header) {
    std::memcpy(out, header.magic, 4);
    PutInt32(out + 4, header.directoryOffset);
    PutInt32(out + 8, header.directoryLength);
}

PakHeader PakGetHeader(const std::uint8_t* in) {
    PakHeader header;
    std::memcpy(header.magic, in, 4);
    header.directoryOffset = GetInt32(in + 4);
    header.directoryLength = GetInt32(in + 8);
    return header;
}

void PakPutEntry(std::uint8_t* out, const PakEntry& entry) {
    sys::CopyBounded(reinterpret_cast<char*>(out), entry.name.c_str(), kPakNameField);
    PutInt32(out + 56, entry.offset);
    PutInt32(out + 60, entry.rawSize);
    PutInt32(out + 64, entry.storedSize);
    PutInt32(out + 68, entry.compressed);
}

PakEntry PakGetEntry(const std::uint8_t* in, bool* nameTerminated) {
    PakEntry entry;
    const char* name = reinterpret_cast<const char*>(in);
    // The search stops at the field's end, so a name filling all 56 bytes is kept whole and
    // flagged unterminated instead of running on into the offset.
    std::size_t length = strnlen(name, kPakNameField);
    *nameTerminated = length < kPakNameField;
    entry.name.assign(name, length);
    entry.offset = GetInt32(in + 56);
    entry.rawSize = GetInt32(in + 60);
    entry.storedSize = GetInt32(in + 64);
    entry.compressed = GetInt32(in + 68);
    return entry;
}
