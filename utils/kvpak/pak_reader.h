// Reads PAK archives that anyone may have written: every size and offset
// is checked against the file before it is used, streams are decoded into
// buffers of their stated size, and entry names are checked before they
// become paths.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kvpak/pak_format.h"
#include "sys/result.h"

// Where the archive's bytes come from: a file, or memory.
class PakSource {
public:
    virtual ~PakSource() = default;
    virtual std::int64_t Size() const = 0;
    // Reads exactly size bytes at offset; false when they are not all there.
    virtual bool Read(std::int64_t offset, void* out, std::size_t size) = 0;
};

class PakFileSource : public PakSource {
public:
    explicit PakFileSource(std::FILE* file);  // not owned
    std::int64_t Size() const override { return size_; }
    bool Read(std::int64_t offset, void* out, std::size_t size) override;

private:
    std::FILE* file_;
    std::int64_t size_ = 0;
};

class PakMemorySource : public PakSource {
public:
    PakMemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::int64_t Size() const override { return std::int64_t(size_); }
    bool Read(std::int64_t offset, void* out, std::size_t size) override;

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

struct PakDirectoryEntry {
    PakEntry entry;
    bool nameTerminated = true;
};

class PakReader {
public:
    explicit PakReader(PakSource& source) : source_(source) {}

    // Reads and checks the header and the directory; a failure says what is
    // wrong with the archive as a whole.
    sys::Outcome Open();
    const std::vector<PakDirectoryEntry>& Entries() const { return entries_; }

    // Checks an entry's fields, then reads its data, decoding it when
    // compressed, into raw (exactly the raw size); a failure says what is
    // wrong with the entry.
    sys::Outcome ReadEntry(std::size_t index, std::vector<std::uint8_t>& raw);

private:
    // Checks one entry's fields; a failure says what is wrong with them.
    sys::Outcome CheckEntry(std::size_t index) const;

    PakSource& source_;
    PakHeader header_;
    std::vector<PakDirectoryEntry> entries_;
};

// Whether an entry name may become a path below a target folder: parts
// separated by "/" (or "\"), none empty, "." or "..", no leading separator,
// no drive letter. A failure gives the reason it may not.
sys::Outcome PakCheckEntryName(const std::string& name);

// Which names a system keeps as they are given: Windows turns some into
// something else (device names such as CON or com1.txt, ':' streams, a
// trailing dot or blank) or refuses them; Linux keeps every name.
enum class PakNameRules { Linux, Windows };
#ifdef _WIN32
inline constexpr PakNameRules kSystemNameRules = PakNameRules::Windows;
#else
inline constexpr PakNameRules kSystemNameRules = PakNameRules::Linux;
#endif

// Where extracting an entry puts it: the parts of its path below the target
// folder, in order, each one name (not empty, "." or "..", without a
// separator) that the system of the rules keeps as it is. A failure gives
// the reason the entry may not be extracted.
sys::Result<std::vector<std::string>> PakExtractPlan(const std::string& name, PakNameRules rules);
