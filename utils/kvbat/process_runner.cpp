#include "kvbat/process_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kvbat {
namespace {

std::vector<char*> PointerList(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// In the child: place the handles, enter the folder, run the program. Any
// failure is reported through the pipe as an errno value.
[[noreturn]] void StartChild(const ProcessRequest& request, char** argv, char** envp, int reportFd) {
    int copies[3];
    for (int i = 0; i < 3; ++i) copies[i] = fcntl(request.standardHandles[i], F_DUPFD, 10);
    for (int i = 0; i < 3; ++i) {
        if (copies[i] >= 0) {
            dup2(copies[i], i);
            close(copies[i]);
        }
    }
    if (chdir(request.workingFolder.c_str()) == 0) execve(request.program.c_str(), argv, envp);
    int error = errno;
    ssize_t ignored = write(reportFd, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

}  // namespace

ProcessResult RunProcess(const ProcessRequest& request) {
    ProcessResult result;
    std::vector<char*> argv = PointerList(request.arguments);
    std::vector<char*> envp = PointerList(request.environment);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        result.startError = std::strerror(errno);
        return result;
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        result.startError = std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return result;
    }
    if (pid == 0) {
        close(report[0]);
        StartChild(request, argv.data(), envp.data(), report[1]);
    }
    close(report[1]);
    int childError = 0;
    ssize_t got;
    do {
        got = read(report[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (got == sizeof childError) {
        result.startError = std::strerror(childError);
        return result;
    }
    result.started = true;
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitStatus = 128 + WTERMSIG(status);
    return result;
}

}  // namespace kvbat
