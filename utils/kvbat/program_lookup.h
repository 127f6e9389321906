// Finds the program a command word names, as the command interpreter
// does: a word holding a separator relative to the current folder only;
// otherwise the current folder, then each folder of PATH. In each folder
// the bare name first (a Linux program), then NAME.exe, .com, .bat, .cmd,
// all ignoring letter case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kvbat {

enum class ProgramKind { Linux, Windows, Batch };

struct FoundProgram {
    ProgramKind kind = ProgramKind::Linux;
    std::string nativePath;
};

struct ProgramLookup {
    std::optional<FoundProgram> program;
    bool folderMissing = false;  // the word named a folder that does not exist
};

// word: the command word without quotes; pathVariable: folders separated by ';'.
ProgramLookup FindProgram(std::string_view word, std::string_view currentFolder, std::string_view pathVariable);

}  // namespace kvbat
