// Starts a program and waits for it: its own working folder, environment
// and standard handles.
#pragma once

#include <string>
#include <vector>

namespace kvbat {

struct ProcessRequest {
    std::string program;                 // native path
    std::vector<std::string> arguments;  // argv, the first one included
    std::string workingFolder;
    std::vector<std::string> environment;  // "NAME=value"
    int standardHandles[3] = {0, 1, 2};  // descriptors for the program's stdin, stdout, stderr
};

struct ProcessResult {
    bool started = false;
    int exitStatus = 0;       // the signal number + 128 when it was killed
    std::string startError;   // why it could not start
};

ProcessResult RunProcess(const ProcessRequest& request);

}  // namespace kvbat
