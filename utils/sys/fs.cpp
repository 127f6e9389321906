// The parts of the file-system layer that are the same on every system;
// fs_posix.cpp and fs_win32.cpp hold the rest.
#include "sys/fs.h"

#include <algorithm>
#include <utility>

#include "sys/file_replacement.h"
#include "sys/native_files.h"

namespace sys {
namespace {

void SortForListing(std::vector<FolderEntry>& entries) {
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return ListingLess(a.name, b.name); });
}

// Only the last star is kept, since an earlier one never needs to take more once a later star has
// been reached.
bool WildcardFrom(std::string_view name, std::string_view pattern) {
    // Iterative '*' backtracking: remember the last star and retry from there.
    size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || ToUpperAscii(pattern[p]) == ToUpperAscii(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // Lets the star take one more byte and tries the rest again. For "aab" against "*ab",
            // the star first takes nothing and 'b' fails at the second 'a'; the retry from there
            // matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The name is used up, so whatever is left of the pattern must have been stars: "a" matches
    // "a*" but not "a?".
    return p == pattern.size();
}

}  // namespace

bool ListingLess(std::string_view a, std::string_view b) {
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        // Compared as unsigned, bytes from 0x80 up sort after ASCII even where char is signed.
        unsigned char ca = static_cast<unsigned char>(ToUpperAscii(a[i]));
        unsigned char cb = static_cast<unsigned char>(ToUpperAscii(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Only names that differ in case alone get here. Without this step "README" and "readme" would
    // tie, and their order could vary with the order the disk gives.
    return a < b;
}

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    // The matcher itself would ask for a dot in "*.*" and so miss a name such as "README".
    if (pattern == "*.*" || pattern == "*") return true;
    return WildcardFrom(name, pattern);
}

std::optional<std::vector<FolderEntry>> ListFolder(std::string_view folderText, const FolderReader& reader) {
    std::string native = NativePath(folderText);
    auto entries = reader ? reader(native) : ReadFolderFromDisk(native);
    // A folder that cannot be listed stays nullopt, distinct from an empty list.
    if (entries) SortForListing(*entries);
    return entries;
}

std::optional<std::vector<FolderEntry>> FindEntries(std::string_view searchText, const FolderReader& reader) {
    size_t cut = searchText.find_last_of("/\\");
    std::string_view folder = cut == std::string_view::npos ? std::string_view(".") : searchText.substr(0, cut);
    std::string_view pattern = cut == std::string_view::npos ? searchText : searchText.substr(cut + 1);
    // For "/x*" the cut is at 0 and leaves no folder text. ReadFolderFromDisk would take that as
    // the current folder, not the root.
    if (folder.empty()) folder = "/";
    auto entries = ListFolder(folder, reader);
    if (!entries) return std::nullopt;
    std::erase_if(*entries, [&](const FolderEntry& e) { return !MatchesWildcard(e.name, pattern); });
    return entries;
}

bool IsSameFile(const FileStatus& a, const FileStatus& b) {
    if (a.kind == EntryKind::Missing || a.kind != b.kind) return false;
    // Different inodes are different files on any devices: the device need
    // not be asked for.
    if (a.inode != 0 && b.inode != 0 && a.inode != b.inode) return false;
    // On Windows this may open both paths again, so it comes after the cheap tests. An entry that
    // has vanished or changed kind since its Stat comes back as Missing.
    FileStatus knownA = native::WithIdentity(a), knownB = native::WithIdentity(b);
    return knownA.kind != EntryKind::Missing && knownA.kind == knownB.kind && knownA.device == knownB.device &&
           knownA.inode == knownB.inode;
}

bool CopyFile(std::string_view sourceText, std::string_view targetText) {
    // The source is opened first, so a missing one leaves the target as it was.
    File in = OpenRegularFile(sourceText, "rb");
    if (!in) return false;
    File out = OpenRegularFile(targetText, "wb");
    if (!out) return false;
    char buffer[1 << 16];
    bool ok = true;
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        if (std::fwrite(buffer, 1, got, out.get()) != got) {
            ok = false;
            break;
        }
    }
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    ok = ok && !std::ferror(in.get());
    // The close comes first in the test because buffered bytes may fail to reach the disk only
    // then.
    return CloseFile(std::move(out)) && ok;
}

// The file must not be null. The error flag is read before fclose ends the stream, and release
// keeps the deleter from closing it twice.
bool CloseFile(File file) {
    bool ok = !std::ferror(file.get());
    return std::fclose(file.release()) == 0 && ok;
}

namespace {

// Reads the open file to its end into bytes (a string or a byte vector).
// One read when the size is known; a file that grows meanwhile is read on.
template <typename Bytes>
bool ReadToEnd(std::FILE* file, Bytes& bytes) {
    std::size_t expected = std::size_t(native::SizeOfOpenFile(file).value_or(0));
    // The spare byte keeps a file of the expected size from filling the buffer. With 10 bytes the
    // buffer is 11: one read gets 10, the next gets 0, and nothing grows.
    bytes.resize(expected + 1);
    std::size_t total = 0, got;
    while ((got = std::fread(bytes.data() + total, 1, bytes.size() - total, file)) > 0) {
        total += got;
        // Growing at once keeps the next request above zero bytes; a read of zero bytes would look
        // like the end of the file.
        if (total == bytes.size()) bytes.resize(bytes.size() * 2);
    }
    bytes.resize(total);
    return !std::ferror(file);
}

}  // namespace

std::optional<std::string> ReadWholeFile(std::string_view pathText) {
    File f = OpenFile(pathText, "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    if (!ReadToEnd(f.get(), bytes)) return std::nullopt;
    return bytes;
}

// When the file does not open, bytes keeps its old content; after a read error it holds what was
// read so far.
bool ReadWholeFileInto(std::string_view pathText, std::vector<std::uint8_t>& bytes) {
    File f = OpenFile(pathText, "rb");
    return f && ReadToEnd(f.get(), bytes);
}

bool ReplaceFileAtomically(std::string_view pathText, std::string_view bytes) {
    FileReplacement file(pathText);
    return file.Write(bytes.data(), bytes.size()) && file.Commit(true);
}

bool RemoveFile(std::string_view pathText) { return native::RemoveEntry(NativePath(pathText)); }

// The texts are worded to follow the name, as in CreateFileBelow's "the name com1.txt is a device
// name".
std::string WindowsNameProblem(std::string_view part) {
    if (native::IsReservedDeviceName(part)) return "is a device name";
    if (part.find(':') != std::string_view::npos) return "holds a ':'";
    bool refused = std::any_of(part.begin(), part.end(), [](char c) {
        // Without the cast, a signed char would make UTF-8 bytes negative and so refuse them as
        // control characters.
        return (static_cast<unsigned char>(c) < 0x20) || std::string_view("<>\"|?*").find(c) != std::string_view::npos;
    });
    if (refused) return "holds a character Windows does not allow in names";
    if (!part.empty() && (part.back() == '.' || part.back() == ' ')) return "ends in a dot or a blank";
    return "";
}

namespace native {

bool IsReservedDeviceName(std::string_view part) {
    // Only the text before the first dot counts, less its trailing blanks: "nul .tar.gz" gives
    // "nul".
    std::string_view stem = part.substr(0, part.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    for (std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
        if (EqualsIgnoreCase(stem, device)) return true;
    }
    if (stem.size() != 4 || stem[3] < '1' || stem[3] > '9') return false;
    return EqualsIgnoreCase(stem.substr(0, 3), "COM") || EqualsIgnoreCase(stem.substr(0, 3), "LPT");
}

// Empty parts are kept: "a//b" gives "a", "" and "b", and an empty text gives one empty part.
// CreateFileBelow relies on this to refuse doubled, leading and trailing separators.
std::vector<std::string> SplitParts(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find_first_of("/\\", start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace native
}  // namespace sys
