// The folder walk shared by kvpak and kvcsv. It hands every file below a folder to a per-file step and
// leaves out what is not meant for shipping: hidden folders, folders and file
// base names ending in "_", and files whose name contains an exclude text
// (the tool's own output). The trees it walks may come from anyone, so it
// also refuses, as failures it reports, what it cannot hand on safely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "sys/fs.h"

// One file found by the walk.
struct WalkedFile {
    std::string path;      // the path text the tools show and store; its file name lower-cased
    std::string diskPath;  // the same path with the name as spelled on disk, to open the file by
};

// Receives one file; returns non-zero to go on, 0 to end the listing of the
// folder the file lies in.
using FileCallback = std::function<int(const WalkedFile& file)>;

// An entry the walk refused: a file the step never got, or a folder whose
// files the walk could not reach.
struct WalkFailure {
    std::string path;     // the path text the step would have got (file names lower-cased)
    std::string message;  // names the entry as spelled on disk: ".\h/x.wal: not a regular file"
    bool isFile = false;
};

using FailureCallback = std::function<void(const WalkFailure& failure)>;

// Visits folder and, depth-first, its subfolders. Paths are built as
// folder + "/" + file name and folder + "\" + subfolder name, so walking "."
// delivers ./a.txt, .\sub/b.txt, .\sub\deeper/c.txt. File names are handed on
// in lower case. Returns 1 when the folder's listing ran to its end, 0 when
// it could not be listed or the step returned 0 for one of its files.
//
// Each of these is reported to failed and passed over, and the walk goes on:
// a folder that cannot be listed; a folder or file whose path is longer
// than the system can open; a folder (through a link) that is already
// on the current walk path, which would never end; a file that is not a
// regular file (FIFO, device, socket, or a link to one), which may block or
// never end; a name that holds a backslash, which paths would read as a
// separator; and a name equal to an earlier one of the same folder without
// regard to letter case (the first is kept), which a Windows tree cannot hold.
//
// reader lists the folders; empty: the disk.
int WalkTree(std::string_view folder, std::string_view pattern, std::string_view excludeText, const FileCallback& step,
             const FailureCallback& failed, const sys::FolderReader& reader = {});

// One thing a walk meets, in the order it meets them: a file the step would
// get, a subfolder the walk goes into, or an entry it refused. A list may
// hold a whole tree, so an event keeps two texts and gives the rest back.
struct WalkEvent {
    enum class Kind : std::uint8_t { File, Folder, FailedFile, FailedFolder };
    Kind kind = Kind::File;
    // The folders open when the walk met it: 1 for an entry of the walked
    // folder itself, 2 for one of its subfolders' entries, and so on.
    std::uint32_t depth = 0;
    std::string path;    // the file's or the folder's path text, as WalkedFile::path and WalkFailure::path
    std::string detail;  // a file's disk path when it differs from path; a failure's message

    static WalkEvent OfFile(const WalkedFile& file, std::size_t depth);
    static WalkEvent OfFolder(const std::string& folder, std::size_t depth);
    static WalkEvent OfFailure(const WalkFailure& failure, std::size_t depth);

    const std::string& DiskPath() const { return detail.empty() ? path : detail; }  // a file's
    WalkedFile File() const { return {path, DiskPath()}; }
    WalkFailure Failure() const { return {path, detail, kind == Kind::FailedFile}; }
};

// A deque: it grows without moving or doubling what it holds.
using WalkEvents = std::deque<WalkEvent>;

// Whether a file goes into a list of the walk's events.
using FileFilter = std::function<bool(const WalkedFile& file)>;

// The whole walk as WalkTree makes it, with a step that always returns 1,
// as a list: each file, each subfolder entered and each failure in walk
// order. The list serves more than one reader (an archive and the thread
// that compresses its files ahead) with one walk. Files that keep refuses
// are left out (a step that would pass over them in silence need not hold
// them); an empty keep lists every file.
WalkEvents WalkTreeEvents(std::string_view folder, std::string_view pattern, std::string_view excludeText,
                          const FileFilter& keep = {}, const sys::FolderReader& reader = {});

// Where the walk goes on when a step returns 0 for the file of event index:
// the first event after the rest of the listing of the folder that file lies
// in (its later files and subfolders), or events.size().
std::size_t ListingEnd(const WalkEvents& events, std::size_t index);
