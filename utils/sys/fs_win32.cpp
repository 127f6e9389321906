// The file-system layer on Windows: the wide-character API at every call,
// handles held open while a path below a folder is made, reparse points
// (symbolic links, junctions) treated as links.
#include "sys/fs.h"

#include <windows.h>
#include <winternl.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <utility>

#include "sys/native_files.h"
#include "sys/win32_text.h"

namespace sys {
namespace {

class UniqueHandle {
public:
    explicit UniqueHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~UniqueHandle() {
        if (valid()) CloseHandle(handle_);
    }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

private:
    HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opens an entry to read its attributes; links are followed unless asked not
// to. Folders open too (backup semantics).
UniqueHandle OpenForAttributes(const std::string& native, bool followLinks) {
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    return UniqueHandle(
        CreateFileW(Widen(native).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
}

bool IsFolderAttributes(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
bool IsLinkAttributes(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// A stdio stream over a handle; the handle belongs to the stream from then on.
std::FILE* StreamOverHandle(UniqueHandle handle, bool writing) {
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle.get()), _O_BINARY | (writing ? _O_WRONLY : _O_RDONLY));
    if (fd < 0) return nullptr;
    handle.release();
    std::FILE* stream = _fdopen(fd, writing ? "wb" : "rb");
    if (!stream) _close(fd);
    return stream;
}

// A file on the disk (not a console, a pipe or a device such as NUL). Only
// the attributes are asked for: GetFileInformationByHandle asks the volume
// too, which under wine is a round trip through its mount manager.
bool IsDiskFile(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO info;
    return GetFileType(handle) == FILE_TYPE_DISK &&
           GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info) &&
           !IsFolderAttributes(info.FileAttributes);
}

// Why an entry that could not be opened as a folder or regular file was refused.
std::string RefusalOf(const std::string& native, const std::string& shown, bool wantFolder) {
    DWORD attributes = GetFileAttributesW(Widen(native).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (IsLinkAttributes(attributes)) return shown + " is a link";
        if (wantFolder && !IsFolderAttributes(attributes)) return shown + " is not a folder";
        if (!wantFolder && IsFolderAttributes(attributes)) return shown + " is not a regular file";
    }
    return (wantFolder ? "could not make the folder " : "could not create ") + shown;
}

// Makes (when missing) and opens a folder, never through a link. The handle
// is held without sharing deletion, so the folder cannot be swapped for a
// link while the path below it is made.
UniqueHandle OpenFolderBelow(const std::string& native, const std::string& shown, std::string& problem) {
    CreateDirectoryW(Widen(native).c_str(), nullptr);
    UniqueHandle folder(CreateFileW(Widen(native).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                    nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!folder.valid() || !GetFileInformationByHandle(folder.get(), &info) ||
        !IsFolderAttributes(info.dwFileAttributes) || IsLinkAttributes(info.dwFileAttributes)) {
        problem = RefusalOf(native, shown, true);
        return UniqueHandle();
    }
    return folder;
}

// Replaces the file by a new, empty regular file; a link or folder under its
// name is refused, never followed.
UniqueHandle CreateRegularFileAt(const std::string& native, const std::string& shown, std::string& problem) {
    std::wstring wide = Widen(native);
    DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (IsLinkAttributes(attributes) || IsFolderAttributes(attributes)) {
            problem = RefusalOf(native, shown, false);
            return UniqueHandle();
        }
        DeleteFileW(wide.c_str());
    }
    UniqueHandle file(CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.valid()) problem = RefusalOf(native, shown, false);
    return file;
}

}  // namespace

std::string NativePath(std::string_view pathText) { return std::string(pathText); }

// The calls take paths of fewer than MAX_PATH UTF-16 units (the zero
// included), unless the system lets this process use long paths: Windows 10
// does when both its LongPathsEnabled setting and the program's manifest
// (longPathAware) say so; then the limit is that of the system's own paths.
bool IsPathTooLong(std::string_view pathText) {
    static const bool longPaths = [] {
        using AreLongPathsEnabled = BOOLEAN(WINAPI*)();
        auto query = reinterpret_cast<AreLongPathsEnabled>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlAreLongPathsEnabled")));
        return query && query();
    }();
    return Widen(pathText).size() >= (longPaths ? std::size_t(32767) : std::size_t(MAX_PATH));
}

std::string StoredSpelling(std::string_view pathText) {
    std::string spelled;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = std::min(pathText.find_first_of("/\\", start), pathText.size());
        std::string part(pathText.substr(start, end - start));
        bool plainName = !part.empty() && part != "." && part != ".." && part.find_first_of(":*?") == std::string::npos;
        WIN32_FIND_DATAW found;
        HANDLE search = plainName ? FindFirstFileW(Widen(spelled + part).c_str(), &found) : INVALID_HANDLE_VALUE;
        if (search != INVALID_HANDLE_VALUE) {
            part = Narrow(found.cFileName);
            FindClose(search);
        }
        spelled += part;
        if (end == pathText.size()) return spelled;
        spelled += pathText[end];
        start = end + 1;
    }
}

std::optional<std::vector<FolderEntry>> ReadFolderFromDisk(const std::string& nativePath) {
    std::string folder = nativePath.empty() ? std::string(".") : nativePath;
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(Widen(folder + "*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<FolderEntry> entries;
    do {
        FolderEntry entry{Narrow(found.cFileName)};
        if (entry.name == "." || entry.name == "..") continue;
        // A link to a folder counts as a folder: the walks follow it and
        // tell loops by the folders' identity.
        entry.isFolder = IsFolderAttributes(found.dwFileAttributes);
        entry.isSpecial = (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0;
        entries.push_back(std::move(entry));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

namespace {

// FILE_INTERNAL_INFORMATION: the file index that GetFileInformationByHandle
// gives too, without the volume's serial number.
struct FileIndexInformation {
    LARGE_INTEGER number;
};

// The status of an entry through a handle, links followed, its identity
// included.
FileStatus StatThroughHandle(const std::string& native) {
    UniqueHandle handle = OpenForAttributes(native, true);
    BY_HANDLE_FILE_INFORMATION info;
    if (!handle.valid() || !GetFileInformationByHandle(handle.get(), &info)) return {};
    FileStatus status;
    bool folder = IsFolderAttributes(info.dwFileAttributes);
    status.kind = folder ? EntryKind::Folder : EntryKind::File;
    status.size = folder ? 0 : (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.device = info.dwVolumeSerialNumber;
    status.inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return status;
}

}  // namespace

FileStatus Stat(std::string_view pathText) {
    std::string native = NativePath(pathText);
    // A device that every folder holds ("NUL", "com1.txt") opens as the device.
    std::string_view last = std::string_view(native).substr(native.find_last_of("/\\") + 1);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (native::IsReservedDeviceName(last) ||
        !GetFileAttributesExW(Widen(native).c_str(), GetFileExInfoStandard, &data)) {
        return StatThroughHandle(native);
    }
    // The volume's serial number is left to IsSameFile (see FileStatus). A
    // plain file is not even opened: its kind and size come with its
    // attributes, and most callers ask for nothing else (a size per file of a
    // walk). A folder, or a link that is followed, gives its file index
    // through a handle, so that IsSameFile tells entries of different
    // indexes apart without asking the volume.
    FileStatus status;
    status.identityPending = native;
    if (!IsFolderAttributes(data.dwFileAttributes) && !IsLinkAttributes(data.dwFileAttributes)) {
        status.kind = EntryKind::File;
        status.size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        return status;
    }
    UniqueHandle handle = OpenForAttributes(native, true);
    FILE_STANDARD_INFO standard;
    FileIndexInformation index;
    IO_STATUS_BLOCK io;
    if (!handle.valid() || !GetFileInformationByHandleEx(handle.get(), FileStandardInfo, &standard, sizeof standard) ||
        !NT_SUCCESS(NtQueryInformationFile(handle.get(), &io, &index, sizeof index, FileInternalInformation))) {
        return {};
    }
    status.kind = standard.Directory ? EntryKind::Folder : EntryKind::File;
    status.size = standard.Directory ? 0 : std::uint64_t(standard.EndOfFile.QuadPart);
    status.inode = std::uint64_t(index.number.QuadPart);
    return status;
}

bool IsProgramFile(const std::string& path) {
    if (Stat(path).kind != EntryKind::File || path.size() < 4) return false;
    std::string_view extension = std::string_view(path).substr(path.size() - 4);
    return EqualsIgnoreCase(extension, ".exe") || EqualsIgnoreCase(extension, ".com");
}

bool MakeFolder(std::string_view pathText) {
    // Windows would make "x" for "x/." where Linux makes nothing; the tools
    // lean on the latter.
    std::string_view last = pathText.substr(pathText.find_last_of("/\\") + 1);
    if (last == "." || last == "..") return false;
    return CreateDirectoryW(Widen(NativePath(pathText)).c_str(), nullptr) != 0;
}

File OpenFile(std::string_view pathText, const char* mode) {
    // Windows never opens a folder as a file.
    return File(_wfopen(Widen(NativePath(pathText)).c_str(), Widen(mode).c_str()));
}

File OpenRegularFile(std::string_view pathText, const char* mode) {
    bool writing = mode[0] == 'w';
    UniqueHandle handle(CreateFileW(Widen(NativePath(pathText)).c_str(), writing ? GENERIC_WRITE : GENERIC_READ,
                                    FILE_SHARE_READ | (writing ? 0 : FILE_SHARE_WRITE), nullptr,
                                    writing ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Device names (CON, NUL, COM1, ...) open a device, never a file.
    if (!handle.valid() || !IsDiskFile(handle.get())) return nullptr;
    if (writing && !SetEndOfFile(handle.get())) return nullptr;
    return File(StreamOverHandle(std::move(handle), writing));
}

File CreateFileBelow(std::string_view folderText, std::string_view relativeText, std::string& problem) {
    std::string shown(folderText);
    std::string native = NativePath(folderText);
    DWORD attributes = GetFileAttributesW(Widen(native).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !IsFolderAttributes(attributes)) {
        problem = "could not open the folder " + shown;
        return nullptr;
    }
    std::vector<std::string> parts = native::SplitParts(relativeText);
    std::vector<UniqueHandle> heldFolders;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        if (parts[p].empty() || parts[p] == "." || parts[p] == "..") {
            problem = "the path " + std::string(relativeText) + " does not stay below " + std::string(folderText);
            return nullptr;
        }
        shown += "/" + parts[p];
        if (std::string why = WindowsNameProblem(parts[p]); !why.empty()) {
            problem = "the name " + parts[p] + " " + why;
            return nullptr;
        }
        native += "\\" + parts[p];
        if (p + 1 < parts.size()) {
            heldFolders.push_back(OpenFolderBelow(native, shown, problem));
            if (!heldFolders.back().valid()) return nullptr;
            continue;
        }
        UniqueHandle file = CreateRegularFileAt(native, shown, problem);
        if (!file.valid()) return nullptr;
        File stream(StreamOverHandle(std::move(file), true));
        if (!stream) problem = "could not create " + shown;
        return stream;
    }
    return nullptr;
}

std::string CurrentFolder() {
    DWORD length = GetCurrentDirectoryW(0, nullptr);
    std::wstring folder(length, L'\0');
    length = GetCurrentDirectoryW(length, folder.data());
    if (length == 0) return ".";
    folder.resize(length);
    return Narrow(folder);
}

namespace native {

FileStatus WithIdentity(const FileStatus& status) {
    if (status.identityPending.empty()) return status;
    FileStatus known = StatThroughHandle(status.identityPending);
    return known.kind == status.kind ? known : FileStatus{};
}

std::optional<std::uint64_t> SizeOfOpenFile(std::FILE* file) {
    long long size = _filelengthi64(_fileno(file));
    if (size < 0) return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

std::string ReplacementTarget(const std::string& native) { return native; }

bool IsNonRegularEntry(const std::string& native) {
    DWORD attributes = GetFileAttributesW(Widen(native).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && IsFolderAttributes(attributes);
}

std::string TemporaryNameBeside(const std::string& native) {
    return native + ".tmp" + std::to_string(GetCurrentProcessId());
}

std::FILE* OpenForWriting(const std::string& native) { return _wfopen(Widen(native).c_str(), L"wb"); }

bool SyncToDisk(std::FILE* file) {
    return FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) != 0;
}

bool MoveOver(const std::string& from, const std::string& to) {
    return MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveEntry(const std::string& native) { return DeleteFileW(Widen(native).c_str()) != 0; }

}  // namespace native
}  // namespace sys
