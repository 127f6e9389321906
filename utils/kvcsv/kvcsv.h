// kvcsv: converts every .csv table below the working folder into a .vsc file
// under data/, and every .vsc file back into a .csv file, keeping the
// folder layout (data/.\tables/items.vsc for .\tables/items.csv).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sys/console.h"
#include "sys/fs.h"
#include "treewalk/treewalk.h"

struct KvcsvState {
    std::string outputPrefix = "data/";
    std::string outputFolderName;    // the output folder as found below the working folder
    bool failed = false;             // a table could not be converted
    sys::Console console;            // messages and errors go to its out
    sys::FolderReader folderReader;  // lists the walk's folders; empty: the disk
};

// The per-file step of the walk: converts one .csv or .vsc file, passes
// over everything else. Always returns 1, so the walk goes on.
int ConvertTableFile(KvcsvState& state, const WalkedFile& file);

// The walk's report of what it refused: a refused table, or a folder the
// walk could not reach, is an error; the walk goes on.
void TableWalkFailed(KvcsvState& state, const WalkFailure& failure);

// Converts every table below the working folder; returns the exit status
// (1 when a table failed).
int ConvertTables(KvcsvState& state);

// The whole program; it takes no arguments and passes over any it is given,
// but for those that ask for its usage.
int KvcsvMain(const std::vector<std::string>& args, sys::Console& console);

// What a run is about to do, with the working folder in full, for a user to
// agree to first.
std::optional<std::string> KvcsvNoticeBeforeRun(const std::vector<std::string>& args);
