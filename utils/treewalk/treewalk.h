// The folder walk shared by kvpak and kvcsv. It hands every file below a folder to a per-file step and
// leaves out what is not meant for shipping: hidden folders, folders and file
// base names ending in "_", and files whose name contains an exclude text
// (the tool's own output). The trees it walks may come from anyone, so it
// also refuses, as failures it reports, what it cannot hand on safely.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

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
int WalkTree(std::string_view folder, std::string_view pattern, std::string_view excludeText,
             const FileCallback& step, const FailureCallback& failed);
