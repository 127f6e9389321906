#include "kvpak/pak_archive.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <thread>

#include "kvpak/compress_ahead.h"
#include "kvpak/pak_codec.h"
#include "sys/fs.h"
#include "treewalk/treewalk.h"

PakBuilder& Pak() {
    static PakBuilder builder;
    return builder;
}

namespace {

// Types whose stored form is tried compressed. The last row whose extension
// equals the file's decides.
const struct {
    const char* extension;
    bool compressible;
} kCompressibleTypes[] = {
    {".tga", true}, {".bmp", true}, {".wal", true}, {".pcx", true}, {".bsp", true},
};

constexpr std::size_t kMaxPathInArchive = 56;  // whole path as the walker gives it, walk root included
constexpr std::size_t kExtensionLength = 4;

std::string Extension(const std::string& path) {
    return path.size() >= kExtensionLength ? path.substr(path.size() - kExtensionLength) : path;
}

bool IsCompressible(const std::string& path) {
    bool compressible = false;
    for (const auto& row : kCompressibleTypes) {
        if (Extension(path) == row.extension) compressible = row.compressible;
    }
    return compressible;
}

std::string EntryName(const std::string& path) {
    const std::string& root = Pak().walkRoot;
    std::string name = path.compare(0, root.size(), root) == 0 && path.size() > root.size()
                           ? path.substr(root.size() + 1)
                           : path;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.size() > kPakNameField - 1) name.resize(kPakNameField - 1);
    return name;
}

std::string Formatted(const char* format, const std::string& path) {
    int length = std::snprintf(nullptr, 0, format, path.c_str());
    std::string text(std::size_t(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, path.c_str());
    return text;
}

// Whether the file's extension is on the archive's list.
bool IsListed(const std::string& path) {
    const std::vector<std::string>& texts = Pak().list.extensions;
    return std::find(texts.begin(), texts.end(), Extension(path)) != texts.end();
}

// Prints the list's verdict; true when the file is for this archive.
bool PassesList(const std::string& path) {
    PakBuilder& pak = Pak();
    bool listed = IsListed(path);
    if (pak.list.mode == ExtensionList::Mode::Allow) {
        if (listed) std::fprintf(pak.console.out, "File Allowed - %s\n", path.c_str());
        return listed;
    }
    if (listed) std::fprintf(pak.console.out, "File Denied - %s\n", path.c_str());
    return !listed;
}

// The archive being written may lie inside the walked tree; it is never
// packed into itself.
bool IsTheArchiveItself(const WalkedFile& file) {
    PakBuilder& pak = Pak();
    return sys::BaseName(file.path) == pak.archiveLeafName && sys::IsSameFile(sys::Stat(file.diskPath), pak.archiveStatus);
}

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
    std::uint8_t* bytes = nullptr;
    std::int32_t size = 0;
};

// Reads a whole file into the builder's buffer; records the error and
// returns false when it cannot.
bool ReadSourceFile(const WalkedFile& source, FileData& data) {
    PakBuilder& pak = Pak();
    const char* error = ReadSource(source.diskPath, pak.maxOffset, pak.readBuffer);
    if (error) {
        RecordError(error, source.path);
        return false;
    }
    data = {pak.readBuffer.buffer.data(), pak.readBuffer.size};
    return true;
}

// Whether the file on disk holds exactly these bytes, read piece by piece.
bool FileHolds(const std::string& path, const FileData& data) {
    sys::File file = sys::OpenRegularFile(path, "rb");
    if (!file) return false;
    std::vector<std::uint8_t> piece(std::size_t(std::min<std::int32_t>(data.size, 1 << 20)) + 1);
    std::size_t compared = 0;
    for (;;) {
        std::size_t got = std::fread(piece.data(), 1, piece.size(), file.get());
        if (got == 0) break;
        if (compared + got > std::size_t(data.size) || std::memcmp(piece.data(), data.bytes + compared, got) != 0)
            return false;
        compared += got;
    }
    return !std::ferror(file.get()) && compared == std::size_t(data.size);
}

// The oldest of the last files added whose content is identical, or null.
const AddedFile* FindIdentical(const FileData& data, std::uint64_t hash) {
    PakBuilder& pak = Pak();
    std::size_t first = pak.added.size() > std::size_t(kPakLinkWindow) ? pak.added.size() - kPakLinkWindow : 0;
    for (std::size_t r = first; r < pak.added.size(); ++r) {
        const AddedFile& record = pak.added[r];
        if (record.rawSize == data.size && record.contentHash == hash && FileHolds(record.diskPath, data)) return &record;
    }
    return nullptr;
}

// Whether the archive, its directory included, stays addressable with
// another entry and stored bytes more.
bool ArchiveHasRoomFor(std::int64_t storedSize) {
    PakBuilder& pak = Pak();
    std::int64_t directoryEnd = std::int64_t(pak.directory.size() + 1) * kPakEntrySize;
    return pak.archiveEnd + storedSize + directoryEnd <= pak.maxOffset;
}

int LinkTo(const std::string& path, const AddedFile& record) {
    PakBuilder& pak = Pak();
    if (!ArchiveHasRoomFor(0)) {
        RecordError("%s: archive too large\n", path);
        return 0;
    }
    PakEntry entry = pak.directory[std::size_t(record.entryIndex)];
    entry.name = EntryName(path);
    std::fprintf(pak.console.out, "Link : %s -> %s\n", entry.name.c_str(), pak.directory[std::size_t(record.entryIndex)].name.c_str());
    pak.directory.push_back(std::move(entry));
    return 1;
}

void WriteBytes(const void* bytes, std::size_t size, bool& ok) {
    if (size == 0) return;
    PakBuilder& pak = Pak();
    std::size_t written = std::fwrite(bytes, 1, size, pak.archive.get());
    pak.archiveEnd += std::int64_t(written);
    ok = ok && written == size;
}

// Gives a file taken from the thread back when the step is done with it.
class ReleaseWhenDone {
public:
    explicit ReleaseWhenDone(const std::optional<FileAhead>& taken) : taken_(taken) {}
    ~ReleaseWhenDone() {
        if (taken_ && Pak().ahead) Pak().ahead->Release(*taken_);
    }
    ReleaseWhenDone(const ReleaseWhenDone&) = delete;
    ReleaseWhenDone& operator=(const ReleaseWhenDone&) = delete;

private:
    const std::optional<FileAhead>& taken_;
};

// PakCompressChecked's printing and keeping for a file compressed ahead.
std::int32_t KeepCompressedAhead(FileData& data, const FileAhead& ahead) {
    PakBuilder& pak = Pak();
    const PakProvenCompression& proven = *ahead.compression;
    if (PakReportCompression(data.bytes, data.size, ahead.compressed, proven, pak.console.out)) {
        PakStopCompressingAhead();
        std::fflush(pak.console.out);
        std::exit(1);
    }
    return PakKeepIfSmaller(data.bytes, data.size, ahead.compressed, proven);
}

// The files a walk of the archive's tree would compress, in walk order, and
// their total size; the walk reports nothing.
void FilesToCompress(const std::string& walkRoot, const std::string& excludeText, std::vector<WalkedFile>* files,
                     std::int64_t* total) {
    PakBuilder& pak = Pak();
    WalkTree(
        walkRoot, "*.*", excludeText,
        [&](const WalkedFile& file) {
            bool taken = IsListed(file.path) == (pak.list.mode == ExtensionList::Mode::Allow);
            if (taken && IsCompressible(file.path) && !IsTheArchiveItself(file)) {
                files->push_back(file);
                *total += std::int64_t(sys::Stat(file.diskPath).size);
            }
            return 1;
        },
        [](const WalkFailure&) {});
}

}  // namespace

void PakStartCompressingAhead(const std::string& excludeText) {
    PakStopCompressingAhead();
    if (std::thread::hardware_concurrency() < 2) return;
    std::vector<WalkedFile> files;
    std::int64_t total = 0;
    PakBuilder& pak = Pak();
    FilesToCompress(pak.walkRoot, excludeText, &files, &total);
    if (total < pak.aheadMinimumBytes) return;
    pak.ahead = std::make_unique<CompressAhead>(std::move(files), pak.maxOffset);
}

void PakStopCompressingAhead() {
    PakBuilder& pak = Pak();
    if (pak.ahead) pak.ahead->Stop();
    pak.ahead.reset();
}

void PakReset() {
    PakBuilder& pak = Pak();
    pak = PakBuilder();
}

void PakOpen(const std::string& archivePath) {
    PakBuilder& pak = Pak();
    pak.archive = sys::OpenFile(archivePath, "wb");
    if (!pak.archive) {
        RecordError("Error: could not open file for writing!\n", archivePath);
        AbortPak();
    }
    std::setvbuf(pak.archive.get(), nullptr, _IOFBF, 1 << 20);
    pak.archiveEnd = 0;
    std::uint8_t placeholder[kPakHeaderSize] = {};
    bool ok = true;
    WriteBytes(placeholder, sizeof placeholder, ok);
    pak.archiveLeafName = sys::ToLowerAscii(sys::BaseName(archivePath));
    pak.archiveStatus = sys::Stat(archivePath);
}

int PakAddFile(const WalkedFile& file) {
    PakBuilder& pak = Pak();
    const std::string& path = file.path;
    if (IsTheArchiveItself(file)) return 1;
    if (!PassesList(path)) return 1;
    if (pak.directory.size() >= std::size_t(kPakMaxEntries)) {
        RecordError("%s: count != length (reading)\n", path);
        AbortPak();
    }

    std::optional<FileAhead> ahead;
    if (pak.ahead && IsCompressible(path)) ahead = pak.ahead->Take(file);
    ReleaseWhenDone release(ahead);
    FileData data;
    if (ahead) {
        if (ahead->readError) {
            RecordError(ahead->readError, path);
            return 0;
        }
        data = {ahead->bytes, ahead->size};
    } else if (!ReadSourceFile(file, data)) {
        return 0;
    }
    std::uint64_t hash = ContentHash(data.bytes, std::size_t(data.size));
    if (const AddedFile* identical = FindIdentical(data, hash)) return LinkTo(path, *identical);

    PakEntry entry;
    entry.rawSize = data.size;
    entry.storedSize = data.size;
    if (data.size > 0 && IsCompressible(path)) {
        std::fprintf(pak.console.out, "\n");
        std::int32_t r = ahead && ahead->compression
                             ? KeepCompressedAhead(data, *ahead)
                             : PakCompressChecked(data.bytes, data.size, pak.console.out);
        std::fprintf(pak.console.out, "Compressed - %s (%d percent)\n", path.c_str(), int(std::int64_t(r) * 100 / data.size));
        if (r > 0) {
            entry.storedSize = r;
            entry.compressed = 1;
        }
    }
    pak.totalRawSize += entry.rawSize;
    pak.totalCompressedSize += entry.storedSize;

    entry.name = EntryName(path);
    if (path.size() > kMaxPathInArchive) {
        RecordError("%s: filename too long\n", path);
        return 0;
    }
    if (!ArchiveHasRoomFor(entry.storedSize)) {
        RecordError("%s: archive too large\n", path);
        return 0;
    }
    std::fprintf(pak.console.out, "Adding file - %s\n", entry.name.c_str());
    pak.added.push_back({path, file.diskPath, data.size, int(pak.directory.size()), hash});
    entry.offset = std::int32_t(pak.archiveEnd);
    pak.directory.push_back(entry);

    bool ok = true;
    WriteBytes(data.bytes, std::size_t(entry.storedSize), ok);
    if (!ok) {
        RecordError("%s: count != length (writing)\n", path);
        return 0;
    }
    return 1;
}

void PakWalkFailed(const WalkFailure& failure) {
    if (failure.isFile && !PassesList(failure.path)) return;
    RecordError("%s\n", failure.message);
}

void PakFinish() {
    PakStopCompressingAhead();
    PakBuilder& pak = Pak();
    PakHeader header;
    std::memcpy(header.magic, kPakMagic, 4);
    header.directoryOffset = std::int32_t(pak.archiveEnd);
    header.directoryLength = std::int32_t(pak.directory.size() * kPakEntrySize);

    std::vector<std::uint8_t> directory(pak.directory.size() * kPakEntrySize);
    for (std::size_t e = 0; e < pak.directory.size(); ++e) PakPutEntry(directory.data() + e * kPakEntrySize, pak.directory[e]);
    bool ok = true;
    WriteBytes(directory.data(), directory.size(), ok);
    std::uint8_t headerBytes[kPakHeaderSize];
    PakPutHeader(headerBytes, header);
    ok = std::fseek(pak.archive.get(), 0, SEEK_SET) == 0 && ok;
    ok = std::fwrite(headerBytes, 1, sizeof headerBytes, pak.archive.get()) == sizeof headerBytes && ok;
    ok = sys::CloseFile(std::move(pak.archive)) && ok;
    if (!ok) {
        RecordError("Error: could not write the archive's directory!\n", "");
        AbortPak();
    }

    std::fprintf(pak.console.out, "Number of files processed: %d\n", int(pak.directory.size()));
    std::fprintf(pak.console.out, "Total Raw Size:            %lld\n", static_cast<long long>(pak.totalRawSize));
    std::fprintf(pak.console.out, "Total Compressed Size:     %lld\n", static_cast<long long>(pak.totalCompressedSize));
    std::int64_t hundredths = pak.totalRawSize / 100;
    std::int64_t percent = hundredths > 0 ? pak.totalCompressedSize / hundredths : 0;
    std::fprintf(pak.console.out, "Compression          :     %lld percent\n", static_cast<long long>(percent));
}

void RecordError(const char* format, const std::string& path) {
    PakBuilder& pak = Pak();
    pak.errors.push_back(Formatted(format, path));
    if (pak.errors.size() == std::size_t(kPakMaxErrors)) {
        pak.errors.push_back("Reached MAX_ERRORS\n");
        AbortPak();
    }
}

void PrintErrors() {
    PakBuilder& pak = Pak();
    if (pak.errors.empty()) {
        std::fprintf(pak.console.out, "No Errors\n");
        return;
    }
    std::fprintf(pak.console.out, "Encountered %d Errors\n", int(pak.errors.size()));
    for (const std::string& message : pak.errors) std::fprintf(pak.console.out, "%s\n", message.c_str());
}

void AbortPak() {
    PakStopCompressingAhead();
    PakBuilder& pak = Pak();
    pak.archive.reset();
    PrintErrors();
    std::fflush(pak.console.out);
    std::exit(1);
}
