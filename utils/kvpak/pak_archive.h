// The builder of PAK archives (layout in pak_format.h). It makes one archive
// at a time in one pass: PakOpen, PakUseList, then PakAddTree (PakAddFile
// for every file of a walk), then PakFinish. Errors of single files are
// collected; a full error list, a full directory, an archive that cannot be
// written and a compression that does not decode to its file stop the
// archive: the function returns the failure, with the archive closed as it
// is, and the caller decides what becomes of the run.
//
// A builder is a plain record that its run owns and hands to each call; two
// builders never share anything.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "kvpak/compress_ahead.h"
#include "kvpak/pak_format.h"
#include "sys/console.h"
#include "sys/fs.h"
#include "sys/result.h"
#include "treewalk/treewalk.h"

inline constexpr int kPakMaxEntries = 20480;
inline constexpr int kPakMaxErrors = 1024;
inline constexpr int kPakLinkWindow = 100;  // links are only made to the last 100 files added
// Below this many bytes to compress an archive's files are compressed
// without a second thread: starting it would cost more than it saves.
inline constexpr std::int64_t kPakAheadMinimumBytes = 4 << 20;

// A file whose data was written to the current archive; a later identical
// file becomes a link to its entry.
struct AddedFile {
    std::string diskPath;  // to read it again
    std::int32_t rawSize = 0;
    int entryIndex = 0;
    std::uint64_t contentHash = 0;  // spares re-reading files that cannot be equal
};

// Selects the files of an archive by their last four characters, compared
// exactly.
struct ExtensionList {
    enum class Mode { Allow, Deny };
    Mode mode = Mode::Deny;
    std::vector<std::string> extensions;
};

struct PakBuilder {
    sys::File archive;  // open between PakOpen and PakFinish
    std::int64_t archiveEnd = 0;
    std::string archiveLeafName;    // lower-cased last part of the archive path
    sys::FileStatus archiveStatus;  // to recognise the archive if the walk meets it
    std::vector<PakEntry> directory;
    std::vector<AddedFile> added;
    std::vector<std::string> errors;
    std::int64_t totalRawSize = 0;         // over the whole run
    std::int64_t totalCompressedSize = 0;  // over the whole run
    ExtensionList list;
    std::string walkRoot = ".";
    sys::Console console;  // the run's messages go to its out
    // Offsets and sizes must fit the format's signed 32 bits; tests lower it.
    std::int64_t maxOffset = kPakMaxOffset;
    std::int64_t aheadMinimumBytes = kPakAheadMinimumBytes;  // tests change it
    SourceBytes readBuffer;                                  // the files the builder reads itself
};

// Creates the archive (replacing a file of that name) and writes the
// placeholder header. When the archive cannot be created the error is
// recorded and the run is aborted (AbortPak).
sys::Outcome PakOpen(PakBuilder& pak, const std::string& archivePath);

// Makes list the archive's and starts its directory, its error list and its
// added files afresh. After PakOpen, so that an archive that cannot be
// created reports the errors of the archive before it.
void PakUseList(PakBuilder& pak, const ExtensionList& list);

// Walks the tree below the walk root once (leaving out names that hold
// excludeText) and adds what the walk met, in walk order: each file through
// PakAddFile (a file that fails ends the rest of its folder's listing, as
// the walker's step would), each refused entry through PakWalkFailed. The
// walk's list of events also tells which files to read and compress ahead,
// on a second thread when they are many; the archive's bytes and messages
// stay those of one thread. reader lists the folders; empty: the disk.
sys::Outcome PakAddTree(PakBuilder& pak, std::string_view excludeText, const sys::FolderReader& reader = {});

// The per-file step: filters, links, compresses and stores one file. Gives
// 1 when the walk may go on, 0 when the file failed (the error is recorded).
// ahead: the file read and compressed ahead, or null to read it here.
sys::Result<int> PakAddFile(PakBuilder& pak, const WalkedFile& file, FileAhead* ahead = nullptr);

// The walker's report of what it refused: a refused file is recorded as a
// file that cannot be read, when the current list would take it; a folder
// the walk could not reach is always recorded.
sys::Outcome PakWalkFailed(PakBuilder& pak, const WalkFailure& failure);

// Writes the directory and the header, closes the archive and prints the
// statistics.
sys::Outcome PakFinish(PakBuilder& pak);

// Appends the message (format with path in place of %s) to the error list.
// When the list is full, appends "Reached MAX_ERRORS" and aborts.
sys::Outcome RecordError(PakBuilder& pak, const char* format, const std::string& path);

// The error list as the run prints it: "No Errors", or the count and every
// message followed by a blank line.
std::string ErrorListText(const PakBuilder& pak);
void PrintErrors(const PakBuilder& pak);

// Closes the archive as it is (its placeholder header, the data written so
// far, no directory) and gives the failure that ends the run: the error list
// as PrintErrors prints it.
sys::Failure AbortPak(PakBuilder& pak);
