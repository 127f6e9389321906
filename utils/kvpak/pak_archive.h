// The builder of PAK archives (layout in pak_format.h). It makes one archive
// at a time in one pass: PakOpen, then PakAddFile for every file the walker
// finds, then PakFinish. Errors of single files are collected and printed;
// a full error list, a full directory or an archive that cannot be written
// end the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kvpak/compress_ahead.h"
#include "kvpak/pak_format.h"
#include "sys/console.h"
#include "sys/fs.h"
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
    std::string path;      // as the walker gave it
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
    std::string archiveLeafName;   // lower-cased last part of the archive path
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
    std::unique_ptr<CompressAhead> ahead;  // while files are compressed ahead
    SourceBytes readBuffer;                // the files the builder reads itself
    std::int64_t aheadMinimumBytes = kPakAheadMinimumBytes;  // tests lower it
};

// The process's one builder; PakReset gives a fresh one.
PakBuilder& Pak();
void PakReset();

// Creates the archive (replacing a file of that name) and writes the
// placeholder header. Aborts when the archive cannot be created.
void PakOpen(const std::string& archivePath);

// The walker's per-file step: filters, links, compresses and stores one
// file. Returns 1 when the walk may go on, 0 when the file failed.
int PakAddFile(const WalkedFile& file);

// The walker's report of what it refused: a refused file is recorded as a
// file that cannot be read, when the current list would take it; a folder
// the walk could not reach is always recorded.
void PakWalkFailed(const WalkFailure& failure);

// Between PakOpen and the walk: compresses the files the walk from walkRoot
// (excluding names that hold excludeText) will compress, on a second thread
// ahead of PakAddFile, which then takes them from there in walk order and
// compresses later ones itself while it waits. The archive's bytes and
// messages stay the same.
void PakStartCompressingAhead(const std::string& excludeText);
// Ends that thread; PakFinish and aborts do it too.
void PakStopCompressingAhead();

// Writes the directory and the header, closes the archive and prints the
// statistics.
void PakFinish();

// Appends the message (format with path in place of %s) to the error list;
// aborts when the list is full.
void RecordError(const char* format, const std::string& path);
void PrintErrors();
[[noreturn]] void AbortPak();
