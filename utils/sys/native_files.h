// What the portable parts of the file-system layer (fs.cpp,
// file_replacement.cpp) ask of the system. Implemented once for POSIX
// (fs_posix.cpp) and once for Win32 (fs_win32.cpp); only this layer sees it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/fs.h"

namespace sys::native {

// The parts of a path text between its separators ("/" or "\\"), empty
// parts included.
std::vector<std::string> SplitParts(std::string_view text);

// The status with the device and inode that Stat left to be asked for
// (FileStatus::identityPending) filled in; Missing when the entry is gone or
// no longer of its kind.
FileStatus WithIdentity(const FileStatus& status);

// A device name such as "CON" or "com1.txt", which Windows opens as the
// device in every folder.
bool IsReservedDeviceName(std::string_view part);

// The size of an open file, when the system knows it.
std::optional<std::uint64_t> SizeOfOpenFile(std::FILE* file);

// The file that a replacement of the native path writes: links are followed
// to the file they lead to, so the link is kept.
std::string ReplacementTarget(const std::string& native);

// The entry exists and is no regular file (a folder, a device, a FIFO).
bool IsNonRegularEntry(const std::string& native);

// A name beside the target for the bytes of a replacement, unique to this
// process.
std::string TemporaryNameBeside(const std::string& native);

// Opens a new file for writing bytes exactly as given.
std::FILE* OpenForWriting(const std::string& native);

// Writes the open file's data through to the disk.
bool SyncToDisk(std::FILE* file);

// Puts the file from in the place of the file to, replacing it when it
// exists; to is never left half written.
bool MoveOver(const std::string& from, const std::string& to);

bool RemoveEntry(const std::string& native);

}  // namespace sys::native
