// Helpers shared by the tests: scratch folders, whole-file I/O and running a
// program as a subprocess with its output captured.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

struct RunResult {
    int exitStatus = -1;  // -1 when the program did not exit normally
    std::string output;   // standard output and standard error together
};

// Runs a program with arguments in a working folder (no shell involved).
RunResult Run(const std::string& program, const std::vector<std::string>& args,
              const std::filesystem::path& workingFolder = ".");

// Runs an action in a death-test child that must end the process with the
// given exit status, and returns what it printed to standard output.
std::string ExitOutput(const std::function<void()>& action, int status = 1);

// A program of the tool set, from the build's program folder.
std::string ToolPath(const std::string& name);

}  // namespace kvtest
