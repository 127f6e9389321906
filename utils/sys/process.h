// Starting programs and finding them: a program run with its own working
// folder, environment and standard handles, waited for, or started to run on
// its own; a program found on the search path; the folder of this program's
// own file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/result.h"

namespace sys {

struct ProcessRequest {
    std::string program;                 // native path
    std::vector<std::string> arguments;  // argv, the first one included
    std::string workingFolder;
    std::vector<std::string> environment;  // "NAME=value"
    int standardHandles[3] = {0, 1, 2};    // descriptors for the program's stdin, stdout, stderr
};

struct ProcessResult {
    bool started = false;
    int exitStatus = 0;      // on Linux the signal number + 128 when it was killed
    std::string startError;  // why it could not start
};

// Runs the program, no shell involved, and waits for its end.
ProcessResult RunProcess(const ProcessRequest& request);

// Starts a program (a native path) with its argument vector (the first
// argument included) in a working folder, no shell involved, and does not
// wait for it: it runs on after this process, which never collects it (on
// Linux it is not left a child of this process). It has this process's
// environment. A failure says why it did not start.
Outcome StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder);

// This process's environment, "NAME=value" each.
std::vector<std::string> CurrentEnvironment();

// The value of an environment variable; nothing when it is not set.
std::optional<std::string> EnvironmentVariable(const std::string& name);

// What separates the folders of a search path such as PATH.
#ifdef _WIN32
inline constexpr char kSearchPathSeparator = ';';
#else
inline constexpr char kSearchPathSeparator = ':';
#endif

// A program on a search path in the system's form (folders separated by
// kSearchPathSeparator; on Windows also NAME.exe and NAME.com): the first folder holding a program file of
// that name (see IsProgramFile).
std::optional<std::string> FindOnSearchPath(std::string_view name, std::string_view searchPath);

// The same on the search path of this process (PATH).
std::optional<std::string> FindOnPath(std::string_view name);

// The folder of this program's own file; empty when the system does not say.
std::string OwnProgramFolder();

}  // namespace sys
