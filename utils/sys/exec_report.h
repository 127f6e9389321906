// Starting a program in a forked child so that the parent learns whether it
// started: a failed exec goes back through a close-on-exec pipe as its errno
// value, a successful one closes the pipe with nothing written.
#pragma once

#include <string>
#include <vector>

namespace sys {

class ExecReport {
public:
    ExecReport() = default;
    ~ExecReport();
    ExecReport(const ExecReport&) = delete;
    ExecReport& operator=(const ExecReport&) = delete;

    // Opens the pipe before the fork; false, with errno set, when it could not.
    bool Open();

    // In the child, after a failed exec (or what led up to it): reports
    // errno to the parent and ends the child with status 127.
    [[noreturn]] void FailInChild();

    // In the parent, after the fork: waits until the child has run its
    // program or given up. 0 when the program started, else the child's
    // errno value.
    int WaitForExec();

private:
    int readFd_ = -1;
    int writeFd_ = -1;
};

// The argv/envp form of a list of strings: pointers into them, then null.
std::vector<char*> PointerList(const std::vector<std::string>& strings);

}  // namespace sys
