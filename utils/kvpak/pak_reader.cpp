/*
 * Reads PAK archives from a file or from memory and takes no number in them as true before
 * checking it. Open must succeed first, since it loads the header and directory that CheckEntry
 * and ReadEntry work from. ReadEntry runs CheckEntry before it allocates, then hands out the
 * stored bytes or decodes them with PakDecompress. Names are judged separately: ReadEntry does not
 * look at path rules, which PakCheckEntryName and PakExtractPlan apply for a caller that writes
 * files.
 */
#include "kvpak/pak_reader.h"

#include <cstring>
#include <new>
#include <utility>

#include "kvpak/pak_codec.h"
#include "sys/fs.h"

namespace {

// No token produces more than 65 bytes, so no stream of n bytes decodes to
// more than 65 n: a larger raw size cannot be true, and is not allocated.
constexpr std::int64_t kMaxExpansion = 65;

std::string Describe(PakDecodeStatus status) {
    switch (status) {
        case PakDecodeStatus::Overrun:
            return "compressed data decodes to more than its raw size";
        case PakDecodeStatus::BadDistance:
            return "compressed data refers to bytes before its start";
        case PakDecodeStatus::NoEndMarker:
            return "compressed data ends without its end marker";
        case PakDecodeStatus::Ok:
            break;
    }
    return "";
}

// What is wrong, as the reader's functions give it.
sys::Outcome Fault(std::string what) { return sys::Outcome::Fail(std::move(what)); }

}  // namespace

PakFileSource::PakFileSource(std::FILE* file) : file_(file) {
    // ftello gives -1 on failure; raising that to 0 makes Read refuse every non-empty request.
    if (fseeko(file_, 0, SEEK_END) == 0) size_ = std::max<std::int64_t>(ftello(file_), 0);
}

bool PakFileSource::Read(std::int64_t offset, void* out, std::size_t size) {
    // Compares with the bytes left rather than adding offset and size, which could overflow. With
    // size_ 100, offset 90 and size 20, 20 > 10 is refused; size 0 at offset 100 passes.
    if (offset < 0 || offset > size_ || std::int64_t(size) > size_ - offset) return false;
    if (size == 0) return true;
    if (fseeko(file_, offset, SEEK_SET) != 0) return false;
    return std::fread(out, 1, size, file_) == size;
}

bool PakMemorySource::Read(std::int64_t offset, void* out, std::size_t size) {
    // The sign of offset is tested first because the cast to size_t would turn a negative one into
    // a huge position.
    if (offset < 0 || offset > std::int64_t(size_) || size > size_ - std::size_t(offset)) return false;
    if (size > 0) std::memcpy(out, data_ + offset, size);
    return true;
}

sys::Outcome PakReader::Open() {
    std::uint8_t bytes[kPakHeaderSize];
    if (source_.Size() < kPakHeaderSize || !source_.Read(0, bytes, sizeof bytes))
        return Fault("too short for an archive header");
    header_ = PakGetHeader(bytes);
    if (std::memcmp(header_.magic, kPakMagic, 4) != 0) return Fault("not a PAK archive (no \"PACK\" at its start)");
    if (header_.directoryOffset < kPakHeaderSize) return Fault("the directory offset lies inside the header");
    if (header_.directoryLength < 0 || header_.directoryLength % kPakEntrySize != 0)
        return Fault("the directory length is not a whole number of entries");
    // Added in 64 bits, as two 32-bit fields can exceed INT32_MAX together. Passing this also caps
    // the allocation below at the source's own size.
    if (std::int64_t(header_.directoryOffset) + header_.directoryLength > source_.Size())
        return Fault("the directory reaches past the end of the file");

    std::vector<std::uint8_t> directory(std::size_t(header_.directoryLength));
    if (!source_.Read(header_.directoryOffset, directory.data(), directory.size()))
        return Fault("the directory cannot be read");
    std::size_t count = directory.size() / kPakEntrySize;
    entries_.resize(count);
    for (std::size_t e = 0; e < count; ++e)
        entries_[e].entry = PakGetEntry(directory.data() + e * kPakEntrySize, &entries_[e].nameTerminated);
    return sys::Outcome::Success();
}

// Judges one entry alone, so a bad entry leaves the others readable. Entries are not compared with
// each other: several may name the same data, as links do. An index past the directory throws from
// at().
sys::Outcome PakReader::CheckEntry(std::size_t index) const {
    const PakDirectoryEntry& record = entries_.at(index);
    const PakEntry& e = record.entry;
    if (!record.nameTerminated) return Fault("the name has no end within its 56 bytes");
    if (e.name.empty()) return Fault("the name is empty");
    if (e.compressed != 0 && e.compressed != 1) return Fault("the compressed flag is " + std::to_string(e.compressed));
    if (e.rawSize < 0 || e.storedSize < 0) return Fault("a size is negative");
    if (e.offset < kPakHeaderSize || std::int64_t(e.offset) + e.storedSize > header_.directoryOffset)
        return Fault("the data lies outside the archive's data area");
    if (e.compressed == 0 && e.storedSize != e.rawSize)
        return Fault("stored and raw sizes of uncompressed data differ");
    // Bounds the allocation in ReadEntry: 10 stored bytes allow a raw size up to 650, and 651 is
    // refused. The constant is 64-bit, so the product cannot overflow.
    if (e.compressed == 1 && e.rawSize > kMaxExpansion * e.storedSize)
        return Fault("the raw size is more than the compressed data can hold");
    return sys::Outcome::Success();
}

// raw is meaningful only on success: a failed check or read leaves it as it was, while a failed
// decoding leaves it at full size with whatever was decoded before the stop.
sys::Outcome PakReader::ReadEntry(std::size_t index, std::vector<std::uint8_t>& raw) {
    if (sys::Outcome checked = CheckEntry(index); !checked) return checked;
    const PakEntry& e = entries_[index].entry;
    try {
        std::vector<std::uint8_t> stored(std::size_t(e.storedSize));
        if (!source_.Read(e.offset, stored.data(), stored.size())) return Fault("the data cannot be read");
        if (e.compressed == 0) {
            raw = std::move(stored);
            return sys::Outcome::Success();
        }
        raw.assign(std::size_t(e.rawSize), 0);
        PakDecodeResult result = PakDecompress(stored.data(), stored.size(), raw.data(), e.rawSize);
        if (result.status != PakDecodeStatus::Ok) return Fault(Describe(result.status));
        // Only a shortfall gets here, from an end marker that comes early; a stream producing too
        // much has already failed as Overrun.
        if (result.produced != e.rawSize)
            return Fault("compressed data decodes to " + std::to_string(result.produced) + " bytes instead of " +
                         std::to_string(e.rawSize));
    } catch (const std::bad_alloc&) {
        return Fault("not enough memory for the data");
    }
    return sys::Outcome::Success();
}

sys::Outcome PakCheckEntryName(const std::string& name) {
    if (name.empty()) return Fault("the name is empty");
    if (name[0] == '/' || name[0] == '\\') return Fault("the name is an absolute path");
    bool letter = (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z');
    if (name.size() >= 2 && letter && name[1] == ':') return Fault("the name starts with a drive letter");
    std::size_t start = 0;
    // Both slashes separate parts on every platform, so "a\..\b" is refused like "a/../b". A
    // trailing slash fails too: for "a/" the last search starts at the name's end and yields an
    // empty part.
    for (;;) {
        std::size_t end = name.find_first_of("/\\", start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty()) return Fault("the name has an empty part");
        if (part == "." || part == "..") return Fault("the name has a \"" + part + "\" part");
        if (end == std::string::npos) return sys::Outcome::Success();
        start = end + 1;
    }
}

// Gives the folders in order and the file name last: "maps/e1\m1.txt" becomes "maps", "e1",
// "m1.txt". Under Windows rules folder parts are tested as well as the file name, and the first
// problem refuses the whole name.
sys::Result<std::vector<std::string>> PakExtractPlan(const std::string& name, PakNameRules rules) {
    if (sys::Outcome checked = PakCheckEntryName(name); !checked) return checked.Error();
    // The name is checked first, so each part is a name of its own.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = name.find_first_of("/\\", start);
        parts.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (rules == PakNameRules::Windows) {
            if (std::string why = sys::WindowsNameProblem(parts.back()); !why.empty())
                return sys::Failure("the name " + parts.back() + " " + why);
        }
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}
