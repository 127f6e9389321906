#include "kv_wexel/platform/detached_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kvwexel {

namespace {

// In the grandchild: enter the folder and run the program; a failure goes
// back through the pipe as an errno value.
[[noreturn]] void ExecProgram(const std::string& program, char** argv, const std::string& folder, int reportFd) {
    if (chdir(folder.c_str()) == 0) execv(program.c_str(), argv);
    int error = errno;
    ssize_t ignored = write(reportFd, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

}  // namespace

std::string StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingFolder) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return std::strerror(errno);
    std::fflush(nullptr);
    // The middle child ends at once, so the program is adopted by init and
    // never waits as a zombie of ours; its own session keeps it apart from
    // our terminal's signals.
    pid_t middle = fork();
    if (middle < 0) {
        int error = errno;
        close(report[0]);
        close(report[1]);
        return std::strerror(error);
    }
    if (middle == 0) {
        close(report[0]);
        setsid();
        pid_t programPid = fork();
        if (programPid == 0) ExecProgram(program, argv.data(), workingFolder, report[1]);
        _exit(programPid < 0 ? 1 : 0);
    }
    close(report[1]);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int childError = 0;
    ssize_t got;
    do {
        got = read(report[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == sizeof childError) return std::strerror(childError);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "could not start a process";
    return "";
}

}  // namespace kvwexel
