// kvunpak: lists, verifies and extracts PAK archives.
//
//   kvunpak -l <archive>            list the entries
//   kvunpak -t <archive>            verify the archive and every entry
//   kvunpak -x <archive> [folder]   extract every entry below folder
//                                   (default: the working folder)
#pragma once

#include <string>
#include <vector>

#include "kvpak/pak_format.h"
#include "sys/console.h"

// Runs the program with its arguments (without the program name), its
// messages going to console.out; returns the exit status: 0 when everything
// was sound, 1 when anything was wrong, 2 for a command line it does not know.
// The line -l prints for an entry: sizes, name (control characters shown
// as '?') and whether it is compressed.
std::string KvunpakListLine(const PakEntry& entry);

int KvunpakMain(const std::vector<std::string>& args, sys::Console& console);
