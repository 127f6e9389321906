// The file-system layer on POSIX systems.
#include "sys/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include "sys/native_files.h"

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

}  // namespace

bool IsPathTooLong(std::string_view pathText) { return pathText.size() >= PATH_MAX; }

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

std::string StoredSpelling(std::string_view pathText) { return NativePath(pathText); }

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

bool MakeFolder(std::string_view pathText) { return mkdir(NativePath(pathText).c_str(), 0777) == 0; }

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
    std::vector<std::string> parts = native::SplitParts(relativeText);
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

std::string CurrentFolder() {
    std::string buffer(256, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return ".";
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

namespace native {

// Stat fills the device and inode at once here.
FileStatus WithIdentity(const FileStatus& status) { return status; }

std::optional<std::uint64_t> SizeOfOpenFile(std::FILE* file) {
    struct stat st;
    if (fstat(fileno(file), &st) != 0 || st.st_size < 0) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::string ReplacementTarget(const std::string& native) {
    struct stat st;
    if (lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return native;
    char resolved[PATH_MAX];
    return realpath(native.c_str(), resolved) ? std::string(resolved) : native;
}

bool IsNonRegularEntry(const std::string& native) {
    struct stat st;
    return stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::string TemporaryNameBeside(const std::string& native) { return native + ".tmp" + std::to_string(getpid()); }

std::FILE* OpenForWriting(const std::string& native) { return std::fopen(native.c_str(), "wb"); }

bool SyncToDisk(std::FILE* file) { return fsync(fileno(file)) == 0; }

bool MoveOver(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

bool RemoveEntry(const std::string& native) { return std::remove(native.c_str()) == 0; }

}  // namespace native
}  // namespace sys
