#include "sys/fs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace sys {
namespace {

char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool Exists(const std::string& native) {
    struct stat st;
    return lstat(native.c_str(), &st) == 0;
}

std::string BackslashesToSlashes(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// Reads the names of a native folder, unsorted, without "." and "..".
std::optional<std::vector<FolderEntry>> ReadFolder(const std::string& native) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(native.empty() ? "." : native.c_str()), closedir);
    if (!dir) return std::nullopt;
    std::vector<FolderEntry> entries;
    while (const dirent* d = readdir(dir.get())) {
        std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        bool isFolder = d->d_type == DT_DIR;
        if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) {
            struct stat st;
            std::string full = (native.empty() ? std::string(".") : native) + "/" + name;
            isFolder = stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back({std::move(name), isFolder});
    }
    return entries;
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

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ToUpperAscii(a[i]) != ToUpperAscii(b[i])) return false;
    }
    return true;
}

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

std::optional<std::vector<FolderEntry>> ListFolder(std::string_view folderText) {
    auto entries = ReadFolder(NativePath(folderText));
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

bool IsSameFile(const FileStatus& a, const FileStatus& b) {
    return a.kind != EntryKind::Missing && a.kind == b.kind && a.device == b.device && a.inode == b.inode;
}

bool MakeFolder(std::string_view pathText) {
    return mkdir(NativePath(pathText).c_str(), 0777) == 0;
}

bool CopyFile(std::string_view sourceText, std::string_view targetText) {
    std::FILE* in = OpenFile(sourceText, "rb");
    if (!in) return false;
    std::FILE* out = OpenFile(targetText, "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buffer[1 << 16];
    bool ok = true;
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
        if (std::fwrite(buffer, 1, got, out) != got) {
            ok = false;
            break;
        }
    }
    ok = ok && !std::ferror(in);
    std::fclose(in);
    return std::fclose(out) == 0 && ok;
}

std::FILE* OpenFile(std::string_view pathText, const char* mode) {
    std::FILE* file = std::fopen(NativePath(pathText).c_str(), mode);
    // Windows cannot open a folder as a file; neither do we.
    struct stat st;
    if (file && fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

std::optional<std::string> ReadWholeFile(std::string_view pathText) {
    std::FILE* f = OpenFile(pathText, "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
    bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

bool ReplaceFileAtomically(std::string_view pathText, std::string_view bytes) {
    std::string target = NativePath(pathText);
    std::string temporary = target + ".tmp" + std::to_string(getpid());
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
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
