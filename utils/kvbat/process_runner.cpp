/*
 * Runs a program by fork and execve and blocks until it ends. RunProcess prepares the argument
 * lists and the report before the fork, StartChild does the child's part, and WaitForExec gives
 * the parent the error that stopped the start, or 0.
 */
#include "kvbat/process_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sys/exec_report.h"

namespace kvbat {
namespace {

// In the child: place the handles, enter the folder, run the program.
[[noreturn]] void StartChild(const ProcessRequest& request, char** argv, char** envp, sys::ExecReport& report) {
    int copies[3];
    // All three are copied to 10 or above before any is placed: with handles {0, 2, 1}, a direct
    // dup2 onto 1 would replace the descriptor that slot 2 still needs.
    for (int i = 0; i < 3; ++i) copies[i] = fcntl(request.standardHandles[i], F_DUPFD, 10);
    for (int i = 0; i < 3; ++i) {
        if (copies[i] >= 0) {
            dup2(copies[i], i);
            close(copies[i]);
        }
    }
    if (chdir(request.workingFolder.c_str()) == 0) execve(request.program.c_str(), argv, envp);
    report.FailInChild();
}

}  // namespace

ProcessResult RunProcess(const ProcessRequest& request) {
    ProcessResult result;
    std::vector<char*> argv = sys::PointerList(request.arguments);
    std::vector<char*> envp = sys::PointerList(request.environment);
    sys::ExecReport report;
    if (!report.Open()) {
        result.startError = std::strerror(errno);
        return result;
    }
    // The program writes to the descriptors directly, so text still buffered here must go out
    // first to keep the order.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        result.startError = std::strerror(errno);
        return result;
    }
    if (pid == 0) StartChild(request, argv.data(), envp.data(), report);
    int childError = report.WaitForExec();
    int status = 0;
    // Runs even when the start failed, so that the child is reaped; a wait interrupted by a signal
    // is repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (childError != 0) {
        result.startError = std::strerror(childError);
        return result;
    }
    result.started = true;
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitStatus = 128 + WTERMSIG(status);
    return result;
}

}  // namespace kvbat
