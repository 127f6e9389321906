// kvpak: packs the game's source data folder (the working folder) into the
// shipped data two levels up: loose files and three archives by default, or
// a single archive with "-userpak" or "-mappak".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sys/console.h"

// Runs the program with its arguments (without the program name), its
// messages going to console.out, and returns the exit status: 1 when the
// archive builder stopped the run (after printing why), when a loose file
// could not be placed or when an archive left out a file (its error list
// says which), else 0.
int KvpakMain(const std::vector<std::string>& args, sys::Console& console);

// What a default run is about to do, with the working folder and the output
// folder in full, for a user to agree to first; nothing for the runs of a
// switch, which write where their command line says.
std::optional<std::string> KvpakNoticeBeforeRun(const std::vector<std::string>& args);
