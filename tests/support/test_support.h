// Helpers shared by the tests: scratch folders, whole-file I/O and running a
// program as a subprocess with its output captured.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "program_paths.h"

namespace kvtest {

// A fresh folder below the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path text of a name below the folder, joined with '/' on every
    // system (as the tests' expected messages write it).
    std::string operator/(const std::string& name) const { return path_.string() + "/" + name; }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

struct RunResult {
    int exitStatus = -1;  // -1 when the program did not exit normally
    std::string output;   // standard output and standard error together, LF line ends
};

// Runs a program with arguments in a working folder (no shell involved).
// A program still running after killAfterSeconds (0: never) is killed, so a
// program that hangs fails its test instead of holding up the whole run.
RunResult Run(const std::string& program, const std::vector<std::string>& args,
              const std::filesystem::path& workingFolder = ".", unsigned killAfterSeconds = 0);

// Runs a program with every write beyond 512 bytes failing (a one-block file
// size limit with its signal ignored), as on a disk that fills up midway.
RunResult RunUnderFileSizeLimit(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& workingFolder);

// The text with every CR LF turned into LF: console output of a Windows
// program compared with the Linux one's.
std::string WithLfLineEnds(std::string text);

// Whether the system's temporary folder ignores letter case in names (as
// Windows does): a test that needs "a" and "A" side by side cannot run there.
bool FolderNamesIgnoreCase();

// A stream on a new, empty scratch file, where std::tmpfile() would do: the
// Windows C library takes tmpfile's names from the clock, and two test
// programs asking at the same moment can be given the same name, one of them
// then getting no stream at all. The file goes when the stream is closed.
std::FILE* ScratchStream();

// All that was written to a scratch file (a console's stream in a test).
std::string ReadBack(std::FILE* file);

// Runs a program as a user without privileges, for what root is never
// refused (a folder of mode 000): directly when the tests do not run as
// root, else as the user "nobody" (uid 65534) through setpriv, after giving
// that user the folder tree. Nothing when setpriv is not there.
std::optional<RunResult> RunUnprivileged(const std::string& program, const std::vector<std::string>& args,
                                         const std::filesystem::path& tree, const std::filesystem::path& workingFolder,
                                         unsigned killAfterSeconds = 0);

}  // namespace kvtest
