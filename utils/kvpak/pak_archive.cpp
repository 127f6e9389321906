/*
 * Writes a PAK archive in one pass: a blank header, the data of the files one after another, then
 * the directory, and at last the real header over the blank one. The calls go PakOpen, PakUseList,
 * PakAddTree, PakFinish, and share a PakBuilder that holds the open file, its end offset, the
 * directory so far and the error list. A file that cannot be taken is recorded as an error and
 * left out; a full error list, among other failures, closes the archive and stops the run. Content
 * identical to that of a recently added file is stored once and gets a second directory entry.
 */
#include "kvpak/pak_archive.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "kvpak/compress_ahead.h"
#include "kvpak/pak_codec.h"
#include "sys/fs.h"
#include "treewalk/treewalk.h"

namespace {

// Types whose stored form is tried compressed.
const char* const kCompressibleTypes[] = {".tga", ".bmp", ".wal", ".pcx", ".bsp"};

constexpr std::size_t kMaxPathInArchive = 56;  // whole path as the walker gives it, walk root included
constexpr std::size_t kExtensionLength = 4;

// Takes the last four characters, whatever they are: "maps/a.bsp" gives ".bsp", but "a.jpeg" gives
// "jpeg". A shorter path comes back whole. The comparisons made with the result are exact, so
// ".BSP" does not match ".bsp".
std::string Extension(const std::string& path) {
    return path.size() >= kExtensionLength ? path.substr(path.size() - kExtensionLength) : path;
}

bool IsCompressible(const std::string& path) {
    std::string extension = Extension(path);
    return std::any_of(std::begin(kCompressibleTypes), std::end(kCompressibleTypes),
                       [&](const char* type) { return extension == type; });
}

// Drops the walk root and the separator after it: with root ".", "./maps/a.bsp" becomes
// "maps/a.bsp". A path that does not start with the root is kept whole. The cut to kPakNameField -
// 1 leaves a byte of the field for a terminator.
std::string EntryName(const PakBuilder& pak, const std::string& path) {
    const std::string& root = pak.walkRoot;
    std::string name =
        path.compare(0, root.size(), root) == 0 && path.size() > root.size() ? path.substr(root.size() + 1) : path;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.size() > kPakNameField - 1) name.resize(kPakNameField - 1);
    return name;
}

// The first snprintf only measures, the second writes, with its terminator landing on the string's
// own. A format may use the path once as %s or not at all; a negative length from a failed call
// becomes an empty text.
std::string Formatted(const char* format, const std::string& path) {
    int length = std::snprintf(nullptr, 0, format, path.c_str());
    std::string text(std::size_t(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, path.c_str());
    return text;
}

// Whether the file's extension is on the archive's list.
bool IsListed(const ExtensionList& list, const std::string& path) {
    return std::find(list.extensions.begin(), list.extensions.end(), Extension(path)) != list.extensions.end();
}

// Whether the list takes the file into the archive.
bool ListTakes(const ExtensionList& list, const std::string& path) {
    // Gives the same verdict as FilterByList without printing it. A listed file is taken by an
    // allow list (true == true) and refused by a deny list (true == false).
    return IsListed(list, path) == (list.mode == ExtensionList::Mode::Allow);
}

// Prints the list's verdict; true when the file is for this archive.
bool FilterByList(const PakBuilder& pak, const std::string& path) {
    bool listed = IsListed(pak.list, path);
    if (pak.list.mode == ExtensionList::Mode::Allow) {
        if (listed) std::fprintf(pak.console.out, "File Allowed - %s\n", path.c_str());
        return listed;
    }
    if (listed) std::fprintf(pak.console.out, "File Denied - %s\n", path.c_str());
    return !listed;
}

// The archive being written may lie inside the walked tree; it is never
// packed into itself.
bool IsTheArchiveItself(const PakBuilder& pak, const WalkedFile& file) {
    // The name is compared first, so only files that share the archive's leaf name cost a Stat.
    return sys::BaseName(file.path) == pak.archiveLeafName &&
           sys::IsSameFile(sys::Stat(file.diskPath), pak.archiveStatus);
}

// Narrows the search in FindIdentical; equal hashes are no proof of equal content. Whole 8-byte
// words go in first, then the remaining bytes one by one: 13 bytes make one word and five single
// steps. The words depend on the machine's byte order, so a hash is only good for comparison
// within a run.
std::uint64_t ContentHash(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
    std::size_t x = 0;
    for (; x + 8 <= size; x += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + x, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    for (; x < size; ++x) h = (h ^ data[x]) * 0x100000001B3ull;
    return h;
}

// A file's bytes as the builder stores them.
struct FileData {
    // Borrowed, not owned: it points into the builder's read buffer or a buffer filled ahead, and
    // is valid only until that buffer is reused.
    std::uint8_t* bytes = nullptr;
    std::int32_t size = 0;
};

// Whether the file on disk holds exactly these bytes, read piece by piece.
bool FileHolds(const std::string& path, const FileData& data) {
    sys::File file = sys::OpenRegularFile(path, "rb");
    if (!file) return false;
    // The extra byte exposes a longer file and keeps the buffer from being empty. For 10 bytes of
    // data the buffer holds 11, so an 11-byte file reads 11 and fails the length test. Large files
    // are read in pieces of 1 MiB and a byte.
    std::vector<std::uint8_t> piece(std::size_t(std::min<std::int32_t>(data.size, 1 << 20)) + 1);
    std::size_t compared = 0;
    for (;;) {
        std::size_t got = std::fread(piece.data(), 1, piece.size(), file.get());
        if (got == 0) break;
        // The length test must come first, as it keeps memcmp from reading past the end of data.
        if (compared + got > std::size_t(data.size) || std::memcmp(piece.data(), data.bytes + compared, got) != 0)
            return false;
        compared += got;
    }
    // A read error ends the loop just as the end of the file does, so it has to be ruled out here.
    return !std::ferror(file.get()) && compared == std::size_t(data.size);
}

// The oldest of the last files added whose content is identical, or null.
const AddedFile* FindIdentical(const PakBuilder& pak, const FileData& data, std::uint64_t hash) {
    std::size_t first = pak.added.size() > std::size_t(kPakLinkWindow) ? pak.added.size() - kPakLinkWindow : 0;
    for (std::size_t r = first; r < pak.added.size(); ++r) {
        const AddedFile& record = pak.added[r];
        // The cheap comparisons come first. The builder keeps no bytes of earlier files, so the
        // last one reads the earlier file from disk again; if that file has changed or cannot be
        // opened, it is no match.
        if (record.rawSize == data.size && record.contentHash == hash && FileHolds(record.diskPath, data))
            return &record;
    }
    return nullptr;
}

// Whether the archive, its directory included, stays addressable with
// another entry and stored bytes more.
bool ArchiveHasRoomFor(const PakBuilder& pak, std::int64_t storedSize) {
    // The + 1 is the entry about to be added. The sum is done in 64 bits so that it cannot wrap
    // before it is compared with the limit.
    std::int64_t directoryEnd = std::int64_t(pak.directory.size() + 1) * kPakEntrySize;
    return pak.archiveEnd + storedSize + directoryEnd <= pak.maxOffset;
}

// Records the error of a file that is left out: 0 for the walk, which then
// ends the listing of the file's folder; or the failure when the error list
// is full.
sys::Result<int> RecordFileError(PakBuilder& pak, const char* format, const std::string& path) {
    if (sys::Outcome recorded = RecordError(pak, format, path); !recorded) return recorded.Error();
    return 0;
}

// Copies the earlier entry with its offset and sizes and changes only the name, so both entries
// share the stored bytes. Nothing is written and archiveEnd stays put, which is why room is asked
// for 0 bytes. The link is not put in pak.added either: later duplicates are matched against files
// whose data was stored.
sys::Result<int> LinkTo(PakBuilder& pak, const std::string& path, const AddedFile& record) {
    if (!ArchiveHasRoomFor(pak, 0)) return RecordFileError(pak, "%s: archive too large\n", path);
    PakEntry entry = pak.directory[std::size_t(record.entryIndex)];
    entry.name = EntryName(pak, path);
    std::fprintf(pak.console.out, "Link : %s -> %s\n", entry.name.c_str(),
                 pak.directory[std::size_t(record.entryIndex)].name.c_str());
    pak.directory.push_back(std::move(entry));
    return 1;
}

// Can only turn ok to false, so a caller can make several writes and test once. archiveEnd moves
// by what was really written, even when a write falls short.
void WriteBytes(PakBuilder& pak, const void* bytes, std::size_t size, bool& ok) {
    if (size == 0) return;
    std::size_t written = std::fwrite(bytes, 1, size, pak.archive.get());
    pak.archiveEnd += std::int64_t(written);
    ok = ok && written == size;
}

// The rest of PakCompressChecked for a file compressed ahead; the whole of
// it for one that was not.
sys::Result<std::int32_t> CompressChecked(PakBuilder& pak, FileData& data, const FileAhead* ahead) {
    if (ahead && ahead->compression)
        return PakKeepProvenCompression(data.bytes, data.size, ahead->compressed.Data(), *ahead->compression,
                                        pak.console.out);
    return PakCompressChecked(data.bytes, data.size, pak.console.out);
}

// The files of the walk the builder will compress, as indexes of events,
// and their total size.
std::vector<std::size_t> FilesToCompress(const PakBuilder& pak, const WalkEvents& events, std::int64_t& total) {
    // The indexes are positions in events, the same numbers PakAddTree later passes to ahead.Take.
    std::vector<std::size_t> files;
    for (std::size_t e = 0; e < events.size(); ++e) {
        const WalkEvent& event = events[e];
        if (event.kind != WalkEvent::Kind::File || !ListTakes(pak.list, event.path) || !IsCompressible(event.path))
            continue;
        files.push_back(e);
        total += std::int64_t(sys::Stat(event.DiskPath()).size);
    }
    return files;
}

}  // namespace

sys::Outcome PakOpen(PakBuilder& pak, const std::string& archivePath) {
    // Opening with "wb" empties an archive that already exists.
    pak.archive = sys::OpenFile(archivePath, "wb");
    if (!pak.archive) {
        // Both paths end in a failure: the one RecordError returns when this error fills the list,
        // or else the one from AbortPak.
        if (sys::Outcome recorded = RecordError(pak, "Error: could not open file for writing!\n", archivePath);
            !recorded)
            return recorded;
        return AbortPak(pak);
    }
    std::setvbuf(pak.archive.get(), nullptr, _IOFBF, 1 << 20);
    pak.archiveEnd = 0;
    std::uint8_t placeholder[kPakHeaderSize] = {};
    bool ok = true;
    // Holds the place of the header, whose directory offset is known only in PakFinish. The first
    // file's data therefore starts at kPakHeaderSize.
    WriteBytes(pak, placeholder, sizeof placeholder, ok);
    pak.archiveLeafName = sys::ToLowerAscii(sys::BaseName(archivePath));
    // Taken after the file was created, since IsTheArchiveItself needs the status of a file that
    // exists.
    pak.archiveStatus = sys::Stat(archivePath);
    return sys::Outcome::Success();
}

void PakUseList(PakBuilder& pak, const ExtensionList& list) {
    pak.list = list;
    // The records in added hold indexes into directory, so the two must be cleared together. This
    // also lets one builder write several archives in turn, and must happen before files are
    // added.
    pak.directory.clear();
    pak.errors.clear();
    pak.added.clear();
}

// Collects the whole walk first, so that the files to compress are known before any is added, then
// replays the events in order on this thread of control. The order of entries thus follows the
// walk, not the order in which compressions finish.
sys::Outcome PakAddTree(PakBuilder& pak, std::string_view excludeText, const sys::FolderReader& reader) {
    // Files an allow list does not name, and the archive itself, PakAddFile
    // passes over in silence: they are not kept.
    auto considered = [&](const WalkedFile& file) {
        // Files a deny list names are kept although they will not be packed, because PakAddFile
        // still prints "File Denied" for them.
        return (pak.list.mode == ExtensionList::Mode::Deny || IsListed(pak.list, file.path)) &&
               !IsTheArchiveItself(pak, file);
    };
    WalkEvents events = WalkTreeEvents(pak.walkRoot, "*.*", excludeText, considered, reader);
    std::int64_t total = 0;
    std::vector<std::size_t> files = FilesToCompress(pak, events, total);
    CompressAhead ahead(events, std::move(files), pak.maxOffset, total >= pak.aheadMinimumBytes);
    std::size_t e = 0;
    while (e < events.size()) {
        const WalkEvent& event = events[e];
        if (event.kind == WalkEvent::Kind::FailedFile || event.kind == WalkEvent::Kind::FailedFolder) {
            if (sys::Outcome recorded = PakWalkFailed(pak, event.Failure()); !recorded) return recorded;
        } else if (event.kind == WalkEvent::Kind::File) {
            sys::Result<int> added = PakAddFile(pak, event.File(), ahead.Take(e));
            if (!added) return added.AsOutcome();
            // A 0 means the file was left out with an error, so the events up to the end of its
            // folder's listing are skipped. ListingEnd has already given the next index, hence the
            // continue past the increment.
            if (*added == 0) {
                e = ListingEnd(events, e);
                continue;
            }
        }
        ++e;
    }
    return sys::Outcome::Success();
}

// Returns 1 to go on, including for files passed over, 0 when the file was left out with an error
// on the list, and a failure when the archive has to be given up. The file is filtered, read,
// compared with recent files, compressed if its type calls for it, and appended. A null ahead
// means that the reading is done here.
sys::Result<int> PakAddFile(PakBuilder& pak, const WalkedFile& file, FileAhead* ahead) {
    const std::string& path = file.path;
    if (IsTheArchiveItself(pak, file)) return 1;
    if (!FilterByList(pak, path)) return 1;
    // Links count towards this limit too, since each takes a directory entry. Reaching it ends the
    // whole archive, not just this file.
    if (pak.directory.size() >= std::size_t(kPakMaxEntries)) {
        if (sys::Outcome recorded = RecordError(pak, "%s: count != length (reading)\n", path); !recorded)
            return recorded.Error();
        return AbortPak(pak);
    }

    FileData data;
    if (ahead) {
        // An error met while reading ahead is recorded only now, when the file's turn comes, so
        // errors keep the order of the walk.
        if (ahead->readError) return RecordFileError(pak, ahead->readError, path);
        data = {ahead->source.buffer.Data(), ahead->source.size};
    } else {
        if (const char* error = ReadSource(file.diskPath, pak.maxOffset, pak.readBuffer))
            return RecordFileError(pak, error, path);
        data = {pak.readBuffer.buffer.Data(), pak.readBuffer.size};
    }
    std::uint64_t hash = ContentHash(data.bytes, std::size_t(data.size));
    // Checked before the compression below, so a duplicate needs neither that nor room for data.
    if (const AddedFile* identical = FindIdentical(pak, data, hash)) return LinkTo(pak, path, *identical);

    PakEntry entry;
    entry.rawSize = data.size;
    entry.storedSize = data.size;
    // The size test also protects the percentage below from a division by zero.
    if (data.size > 0 && IsCompressible(path)) {
        std::fprintf(pak.console.out, "\n");
        sys::Result<std::int32_t> r = CompressChecked(pak, data, ahead);
        if (!r) {
            pak.archive.reset();  // as it is: no directory
            return r.Error();
        }
        // 400 of 1000 bytes prints 40 percent. The product is 64-bit because a result above about
        // 21 million bytes, times 100, no longer fits in 32 bits.
        std::fprintf(pak.console.out, "Compressed - %s (%d percent)\n", path.c_str(),
                     int(std::int64_t(*r) * 100 / data.size));
        // A result of 0 keeps the raw form: storedSize stays the raw size and the entry is not
        // marked compressed. With a positive result, the write below takes that many bytes from
        // data.bytes, so the compressed form has to be there by then.
        if (*r > 0) {
            entry.storedSize = *r;
            entry.compressed = 1;
        }
    }
    pak.totalRawSize += entry.rawSize;
    pak.totalCompressedSize += entry.storedSize;

    entry.name = EntryName(pak, path);
    // This and the room check come before the entry is recorded, so a file refused here leaves
    // neither a directory entry nor bytes in the archive.
    if (path.size() > kMaxPathInArchive) return RecordFileError(pak, "%s: filename too long\n", path);
    if (!ArchiveHasRoomFor(pak, entry.storedSize)) return RecordFileError(pak, "%s: archive too large\n", path);
    std::fprintf(pak.console.out, "Adding file - %s\n", entry.name.c_str());
    // The directory's size before the push is the index the new entry will get: with 5 entries
    // present, the record says 5. It has to be taken before directory grows.
    pak.added.push_back({file.diskPath, data.size, int(pak.directory.size()), hash});
    // Must be read before WriteBytes moves archiveEnd past the data.
    entry.offset = std::int32_t(pak.archiveEnd);
    pak.directory.push_back(entry);

    bool ok = true;
    WriteBytes(pak, data.bytes, std::size_t(entry.storedSize), ok);
    if (!ok) return RecordFileError(pak, "%s: count != length (writing)\n", path);
    return 1;
}

// A file that this archive would not take anyway is no error. A folder is always recorded, because
// what it held is unknown.
sys::Outcome PakWalkFailed(PakBuilder& pak, const WalkFailure& failure) {
    if (failure.isFile && !FilterByList(pak, failure.path)) return sys::Outcome::Success();
    return RecordError(pak, "%s\n", failure.message);
}

sys::Outcome PakFinish(PakBuilder& pak) {
    PakHeader header;
    std::memcpy(header.magic, kPakMagic, 4);
    // Taken before the directory is written, as that write moves archiveEnd on.
    header.directoryOffset = std::int32_t(pak.archiveEnd);
    header.directoryLength = std::int32_t(pak.directory.size() * kPakEntrySize);

    std::vector<std::uint8_t> directory(pak.directory.size() * kPakEntrySize);
    for (std::size_t e = 0; e < pak.directory.size(); ++e)
        PakPutEntry(directory.data() + e * kPakEntrySize, pak.directory[e]);
    bool ok = true;
    WriteBytes(pak, directory.data(), directory.size(), ok);
    std::uint8_t headerBytes[kPakHeaderSize];
    PakPutHeader(headerBytes, header);
    // In these lines the call stands before ok, so each one runs even after an earlier failure;
    // above all, the file is closed in every case.
    ok = std::fseek(pak.archive.get(), 0, SEEK_SET) == 0 && ok;
    ok = std::fwrite(headerBytes, 1, sizeof headerBytes, pak.archive.get()) == sizeof headerBytes && ok;
    ok = sys::CloseFile(std::move(pak.archive)) && ok;
    if (!ok) {
        if (sys::Outcome recorded = RecordError(pak, "Error: could not write the archive's directory!\n", "");
            !recorded)
            return recorded;
        return AbortPak(pak);
    }

    // Counts links as well, while the two totals below do not include them: LinkTo returns before
    // the sizes are added.
    std::fprintf(pak.console.out, "Number of files processed: %d\n", int(pak.directory.size()));
    std::fprintf(pak.console.out, "Total Raw Size:            %lld\n", static_cast<long long>(pak.totalRawSize));
    std::fprintf(pak.console.out, "Total Compressed Size:     %lld\n", static_cast<long long>(pak.totalCompressedSize));
    // Dividing first avoids multiplying a large total: 5000 raw and 2000 stored bytes give 50
    // hundredths and 40 percent. Below 100 raw bytes there are no hundredths, and the result is 0
    // instead of a division by zero.
    std::int64_t hundredths = pak.totalRawSize / 100;
    std::int64_t percent = hundredths > 0 ? pak.totalCompressedSize / hundredths : 0;
    std::fprintf(pak.console.out, "Compression          :     %lld percent\n", static_cast<long long>(percent));
    return sys::Outcome::Success();
}

// Succeeds until the list reaches kPakMaxErrors, then adds a closing line and aborts the archive.
// Callers must pass that failure on, since pak.archive is closed by then.
sys::Outcome RecordError(PakBuilder& pak, const char* format, const std::string& path) {
    pak.errors.push_back(Formatted(format, path));
    if (pak.errors.size() < std::size_t(kPakMaxErrors)) return sys::Outcome::Success();
    pak.errors.push_back("Reached MAX_ERRORS\n");
    return AbortPak(pak);
}

// The count is the number of lines in the list, so it includes the "Reached MAX_ERRORS" line when
// there is one. Messages that end in a newline of their own are followed by a blank line.
std::string ErrorListText(const PakBuilder& pak) {
    if (pak.errors.empty()) return "No Errors\n";
    std::string text = "Encountered " + std::to_string(pak.errors.size()) + " Errors\n";
    for (const std::string& message : pak.errors) text += message + "\n";
    return text;
}

void PrintErrors(const PakBuilder& pak) { std::fputs(ErrorListText(pak).c_str(), pak.console.out); }

// Closes the archive without finishing it, leaving on disk what was written so far. The failure
// carries the whole error list as its text, which is what the caller of the run gets to print.
sys::Failure AbortPak(PakBuilder& pak) {
    pak.archive.reset();
    return sys::Failure(ErrorListText(pak));
}
