#include "sys/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <utility>

#include "sys/file_replacement.h"

namespace sys {
namespace {

bool Exists(const std::string& native) {
    struct stat st;
    return lstat(native.c_str(), &st) == 0;
}

std::string BackslashesToSlashes(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// What a folder entry is when its kind needs a look behind a link.
void ClassifyByStat(const std::string& full, FolderEntry& entry) {
    struct stat st;
    // A link that leads nowhere is handed on as a file; opening it fails.
    if (stat(full.c_str(), &st) != 0) return;
    entry.isFolder = S_ISDIR(st.st_mode);
    entry.isSpecial = !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode);
}

FolderReader& CurrentFolderReader() {
    static FolderReader reader;
    return reader;
}

void SortForListing(std::vector<FolderEntry>& entries) {
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return ListingLess(a.name, b.name); });
}

// Looks up one part of a path in a native folder ignoring letter case: the
// first match in listing order. One pass over the folder, no sorting: this
// runs for every file a program creates.
std::optional<std::string> FindPartIgnoringCase(const std::string& folderNative, std::string_view part) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folderNative.c_str()), closedir);
    if (!dir) return std::nullopt;
    std::optional<std::string> first;
    while (const dirent* d = readdir(dir.get())) {
        std::string_view name = d->d_name;
        if (EqualsIgnoreCase(name, part) && (!first || ListingLess(name, *first))) first = std::string(name);
    }
    return first;
}

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) close(fd_);
    }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The spelling under which part exists in the open folder: the exact one,
// else the first match ignoring letter case in listing order, else part.
std::string PartSpellingAt(int folderFd, const std::string& part) {
    struct stat st;
    if (fstatat(folderFd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return part;
    int copy = dup(folderFd);
    if (copy < 0) return part;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(fdopendir(copy), closedir);
    if (!dir) {
        close(copy);
        return part;
    }
    rewinddir(dir.get());
    std::optional<std::string> first;
    while (const dirent* d = readdir(dir.get())) {
        std::string_view name = d->d_name;
        if (EqualsIgnoreCase(name, part) && (!first || ListingLess(name, *first))) first = std::string(name);
    }
    return first.value_or(part);
}

// Why an entry that could not be opened as a folder or regular file was refused.
std::string RefusalAt(int folderFd, const std::string& name, const std::string& shown, bool wantFolder) {
    struct stat st;
    if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return shown + " is a link";
        if (wantFolder && !S_ISDIR(st.st_mode)) return shown + " is not a folder";
        if (!wantFolder && !S_ISREG(st.st_mode)) return shown + " is not a regular file";
    }
    return (wantFolder ? "could not make the folder " : "could not create ") + shown;
}

// Makes (when missing) and opens the folder name inside the open folder,
// never through a link.
UniqueFd OpenFolderBelow(int folderFd, const std::string& name, const std::string& shown, std::string& problem) {
    mkdirat(folderFd, name.c_str(), 0777);
    UniqueFd folder(openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) problem = RefusalAt(folderFd, name, shown, true);
    return folder;
}

// Replaces the file name inside the open folder by a new, empty regular
// file. A new file cannot be a link, a FIFO or a second name of a file
// elsewhere, so nothing written to it lands anywhere else.
UniqueFd CreateRegularFileIn(int folderFd, const std::string& name, const std::string& shown, std::string& problem) {
    struct stat st;
    if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(st.st_mode)) {
            problem = RefusalAt(folderFd, name, shown, false);
            return UniqueFd();
        }
        unlinkat(folderFd, name.c_str(), 0);
    }
    UniqueFd file(openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.get() < 0) problem = RefusalAt(folderFd, name, shown, false);
    return file;
}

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
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool IsPathTooLong(std::string_view pathText) { return pathText.size() >= PATH_MAX; }

bool ListingLess(std::string_view a, std::string_view b) {
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        unsigned char ca = static_cast<unsigned char>(ToUpperAscii(a[i]));
        unsigned char cb = static_cast<unsigned char>(ToUpperAscii(b[i]));
        if (ca != cb) return ca < cb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*" || pattern == "*") return true;
    return WildcardFrom(name, pattern);
}

std::string NativePath(std::string_view pathText) {
    std::string path = BackslashesToSlashes(pathText);
    if (path.empty() || Exists(path)) return path;

    std::string resolved;
    size_t pos = 0;
    if (path[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    bool lookingUp = true;  // stops at the first part that exists in no spelling
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        size_t end = slash == std::string::npos ? path.size() : slash;
        std::string part = path.substr(pos, end - pos);
        if (lookingUp && !part.empty() && part != "." && part != "..") {
            std::string candidate = resolved + part;
            if (!Exists(candidate)) {
                std::string folder = resolved.empty() ? std::string(".") : resolved;
                if (auto found = FindPartIgnoringCase(folder, part)) {
                    part = *found;
                } else {
                    lookingUp = false;
                }
            }
        }
        resolved += part;
        if (slash == std::string::npos) break;
        resolved += '/';
        pos = slash + 1;
    }
    return resolved;
}

std::optional<std::vector<FolderEntry>> ReadFolderFromDisk(const std::string& nativePath) {
    const std::string folder = nativePath.empty() ? std::string(".") : nativePath;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return std::nullopt;
    std::vector<FolderEntry> entries;
    while (const dirent* d = readdir(dir.get())) {
        FolderEntry entry{d->d_name};
        if (entry.name == "." || entry.name == "..") continue;
        switch (d->d_type) {
            case DT_REG:
                break;
            case DT_DIR:
                entry.isFolder = true;
                break;
            case DT_LNK:
            case DT_UNKNOWN:
                ClassifyByStat(folder + "/" + entry.name, entry);
                break;
            default:
                entry.isSpecial = true;
                break;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void SetFolderReader(FolderReader reader) { CurrentFolderReader() = std::move(reader); }

std::optional<std::vector<FolderEntry>> ListFolder(std::string_view folderText) {
    const FolderReader& reader = CurrentFolderReader();
    std::string native = NativePath(folderText);
    auto entries = reader ? reader(native) : ReadFolderFromDisk(native);
    if (entries) SortForListing(*entries);
    return entries;
}

std::optional<std::vector<FolderEntry>> FindEntries(std::string_view searchText) {
    size_t cut = searchText.find_last_of("/\\");
    std::string_view folder = cut == std::string_view::npos ? std::string_view(".") : searchText.substr(0, cut);
    std::string_view pattern = cut == std::string_view::npos ? searchText : searchText.substr(cut + 1);
    if (folder.empty()) folder = "/";
    auto entries = ListFolder(folder);
    if (!entries) return std::nullopt;
    std::erase_if(*entries, [&](const FolderEntry& e) { return !MatchesWildcard(e.name, pattern); });
    return entries;
}

FileStatus Stat(std::string_view pathText) {
    struct stat st;
    if (stat(NativePath(pathText).c_str(), &st) != 0) return {};
    FileStatus status;
    status.kind = S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::File;
    status.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    status.device = static_cast<std::uint64_t>(st.st_dev);
    status.inode = static_cast<std::uint64_t>(st.st_ino);
    return status;
}

bool IsProgramFile(const std::string& path) {
    return Stat(path).kind == EntryKind::File && access(path.c_str(), X_OK) == 0;
}

bool IsSameFile(const FileStatus& a, const FileStatus& b) {
    return a.kind != EntryKind::Missing && a.kind == b.kind && a.device == b.device && a.inode == b.inode;
}

bool MakeFolder(std::string_view pathText) {
    return mkdir(NativePath(pathText).c_str(), 0777) == 0;
}

bool CopyFile(std::string_view sourceText, std::string_view targetText) {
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
    ok = ok && !std::ferror(in.get());
    return CloseFile(std::move(out)) && ok;
}

bool CloseFile(File file) {
    bool ok = !std::ferror(file.get());
    return std::fclose(file.release()) == 0 && ok;
}

File OpenFile(std::string_view pathText, const char* mode) {
    File file(std::fopen(NativePath(pathText).c_str(), mode));
    // Windows cannot open a folder as a file; neither do we.
    struct stat st;
    if (file && fstat(fileno(file.get()), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

File OpenRegularFile(std::string_view pathText, const char* mode) {
    bool writing = mode[0] == 'w';
    // Not waiting: a FIFO would block the open until its other end shows up.
    int flags = (writing ? O_WRONLY | O_CREAT : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    UniqueFd fd(open(NativePath(pathText).c_str(), flags, 0666));
    if (fd.get() < 0) return nullptr;
    struct stat st;
    if (fstat(fd.get(), &st) != 0) return nullptr;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return nullptr;
    }
    if (writing && ftruncate(fd.get(), 0) != 0) return nullptr;
    if (fcntl(fd.get(), F_SETFL, fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0) return nullptr;
    File file(fdopen(fd.get(), mode));
    if (file) fd.release();
    return file;
}

File CreateFileBelow(std::string_view folderText, std::string_view relativeText, std::string& problem) {
    std::string shown(folderText);
    UniqueFd folder(open(NativePath(folderText).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        problem = "could not open the folder " + shown;
        return nullptr;
    }
    std::vector<std::string> parts = SplitParts(relativeText);
    for (std::size_t p = 0; p < parts.size(); ++p) {
        if (parts[p].empty() || parts[p] == "." || parts[p] == "..") {
            problem = "the path " + std::string(relativeText) + " does not stay below " + std::string(folderText);
            return nullptr;
        }
        std::string name = PartSpellingAt(folder.get(), parts[p]);
        shown += "/" + parts[p];
        if (p + 1 < parts.size()) {
            folder = OpenFolderBelow(folder.get(), name, shown, problem);
            if (folder.get() < 0) return nullptr;
            continue;
        }
        UniqueFd file = CreateRegularFileIn(folder.get(), name, shown, problem);
        if (file.get() < 0) return nullptr;
        File stream(fdopen(file.get(), "wb"));
        if (!stream) {
            problem = "could not create " + shown;
            return nullptr;
        }
        file.release();
        return stream;
    }
    return nullptr;
}

namespace {

// Reads the open file to its end into bytes (a string or a byte vector).
// One read when the size is known; a file that grows meanwhile is read on.
template <typename Bytes>
bool ReadToEnd(std::FILE* file, Bytes& bytes) {
    struct stat st;
    std::size_t expected = fstat(fileno(file), &st) == 0 && st.st_size > 0 ? std::size_t(st.st_size) : 0;
    bytes.resize(expected + 1);
    std::size_t total = 0, got;
    while ((got = std::fread(bytes.data() + total, 1, bytes.size() - total, file)) > 0) {
        total += got;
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

bool ReadWholeFileInto(std::string_view pathText, std::vector<std::uint8_t>& bytes) {
    File f = OpenFile(pathText, "rb");
    return f && ReadToEnd(f.get(), bytes);
}

bool ReplaceFileAtomically(std::string_view pathText, std::string_view bytes) {
    FileReplacement file(pathText);
    return file.Write(bytes.data(), bytes.size()) && file.Commit(true);
}

bool RemoveFile(std::string_view pathText) {
    return std::remove(NativePath(pathText).c_str()) == 0;
}

std::string CurrentFolder() {
    std::string buffer(256, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return ".";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

}  // namespace sys
