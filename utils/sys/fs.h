// The portable file-system layer. Programs build path texts the Windows way
// (either separator, any letter case); only this layer turns them into native
// paths, and every file access of the tool set goes through it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/ascii_text.h"
#include "sys/path_text.h"

namespace sys {

// Turns a path text into the native path. On Linux every backslash becomes
// '/', and when the text names nothing that exists exactly, each part is
// looked up ignoring ASCII letter case (exact spelling first, else the first
// match in listing order); parts that exist nowhere keep their spelling. On
// Windows the path text is the native path already.
std::string NativePath(std::string_view pathText);

// Whether a path text is longer than the system can open (on Linux,
// PATH_MAX bytes with the closing zero; on Windows, MAX_PATH UTF-16 units,
// or 32767 where the system lets the program use long paths).
bool IsPathTooLong(std::string_view pathText);

// The path text with each part that exists spelled as its folder stores
// it (parts that exist nowhere keep their spelling): the native path on
// Linux; on Windows, which finds a name in any letter case, the stored one.
std::string StoredSpelling(std::string_view pathText);

// The listing order of NTFS: names compared byte by byte after turning a-z
// into A-Z; names equal under that rule follow plain byte order.
bool ListingLess(std::string_view a, std::string_view b);

// Windows wildcard match ('*' and '?'), ignoring ASCII letter case.
// "*.*" matches every name.
bool MatchesWildcard(std::string_view name, std::string_view pattern);

struct FolderEntry {
    std::string name;
    bool isFolder = false;
    // A FIFO, device or socket, or a link to one: reading it may block or
    // never end.
    bool isSpecial = false;
};

// Reads the entries of a native folder, unsorted, without "." and "..";
// nothing when the folder cannot be listed. Tests stand in for the disk
// with a reader of their own, to play what the running user cannot set up
// (root lists every folder, whatever its mode).
using FolderReader = std::function<std::optional<std::vector<FolderEntry>>(const std::string& nativePath)>;

std::optional<std::vector<FolderEntry>> ReadFolderFromDisk(const std::string& nativePath);

// The entries of a folder (without "." and "..") in listing order, or nothing
// when the folder cannot be listed. An empty reader reads the disk.
std::optional<std::vector<FolderEntry>> ListFolder(std::string_view folderText, const FolderReader& reader = {});

// A Windows-style search: "folder/pattern" or "folder\pattern" (a bare pattern
// searches the current folder). Entries whose names match the pattern, in
// listing order, or nothing when the folder cannot be listed.
std::optional<std::vector<FolderEntry>> FindEntries(std::string_view searchText, const FolderReader& reader = {});

enum class EntryKind { Missing, File, Folder };

struct FileStatus {
    EntryKind kind = EntryKind::Missing;
    std::uint64_t size = 0;
    // Two paths name the same file when both of these are equal: the
    // device and inode numbers, on Windows the volume serial number and the
    // file index. IsSameFile compares them; on Windows Stat leaves them to
    // it (the volume's serial number is dear to ask: under wine a round trip
    // through another process), device 0 and, for a plain file, inode 0,
    // until then.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // Windows: the native path whose device and inode IsSameFile is still to
    // ask for; empty when they are known (always on Linux).
    std::string identityPending;
};

// Whether two statuses are of one file or folder (never when missing).
bool IsSameFile(const FileStatus& a, const FileStatus& b);

FileStatus Stat(std::string_view pathText);

// A program: on Linux an entry that is not a folder and that this process
// may run; on Windows a file named .exe or .com.
bool IsProgramFile(const std::string& path);

// Creates one folder. False when it exists already or cannot be made.
bool MakeFolder(std::string_view pathText);

// Copies a file, replacing the target. False when either side fails.
bool CopyFile(std::string_view sourceText, std::string_view targetText);

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
// An open file; it closes itself.
using File = std::unique_ptr<std::FILE, FileCloser>;

// Closes a file that was written and says whether every write reached it.
bool CloseFile(File file);

// Opens a file with a C stdio mode ("rb", "wb", ...); a folder never opens.
File OpenFile(std::string_view pathText, const char* mode);

// Opens a regular file only, for reading ("rb") or for writing ("wb",
// creating or replacing it). Anything else under that name (a folder, a
// FIFO, a device, a socket, or a link to one) is refused at once, without
// waiting on it: null.
File OpenRegularFile(std::string_view pathText, const char* mode);

// Creates a regular file at relativeText (parts separated by "/" or "\")
// below folderText, making the folders on its way, for writing. The folder
// may hold anything an earlier run or another user put there, so nothing
// below it is followed or opened unless it is a folder or a regular file:
// a part that is a link or a file of another kind is refused. An existing
// regular file is replaced by a new one. Parts are looked up ignoring
// letter case as NativePath does. On Windows a link is any reparse point
// (symbolic link, junction), and a part that WindowsNameProblem names is
// refused. Returns null with the reason in problem
// when the file cannot be made.
File CreateFileBelow(std::string_view folderText, std::string_view relativeText, std::string& problem);

// Reads a whole file; nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(std::string_view pathText);

// Reads a whole file into bytes, reusing their storage: for a reader of many
// files. False when the file cannot be opened or read.
bool ReadWholeFileInto(std::string_view pathText, std::vector<std::uint8_t>& bytes);

// Replaces a file with the given bytes through a temporary file that then
// takes the target's place (over an existing file on Windows too), so the
// previous file survives a crash. False on failure.
bool ReplaceFileAtomically(std::string_view pathText, std::string_view bytes);

bool RemoveFile(std::string_view pathText);

// Why Windows would not keep a file name part as given (a device name such
// as "CON" or "com1.txt", a ':' that names a stream, a trailing dot or
// blank that it drops, a control character or one of < > " | ? * that it
// refuses): empty when it keeps it. The Windows build refuses
// such parts where CreateFileBelow would create them.
std::string WindowsNameProblem(std::string_view part);

// The process's working folder as a native path.
std::string CurrentFolder();

}  // namespace sys
