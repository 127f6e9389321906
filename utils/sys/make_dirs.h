// Creating the folders a path text runs through, as kvpak and kvcsv do
// before they write a file.
#pragma once

#include <string_view>

namespace sys {

// Where MakeDirs cuts a path into the folders above it.
enum class MakeDirsCuts {
    AtSeparators,         // kvpak: at "/" and "\"
    AtSeparatorsAndDots,  // kvcsv: at "/", "\" and "."
};

// Creates the folder named by path and the folders above it, each cut off
// at its last cut character; the part before the first cut is never created.
// Folders that exist or cannot be made are passed over silently.
void MakeDirs(std::string_view path, MakeDirsCuts cuts);

}  // namespace sys
