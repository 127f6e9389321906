#include "kv_wexel/platform/detached_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sys/exec_report.h"

namespace kvwexel {

namespace {

// In the grandchild: enter the folder and run the program.
[[noreturn]] void ExecProgram(const std::string& program, char** argv, const std::string& folder,
                              sys::ExecReport& report) {
    if (chdir(folder.c_str()) == 0) execv(program.c_str(), argv);
    report.FailInChild();
}

}  // namespace

Outcome StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingFolder) {
    std::vector<char*> argv = sys::PointerList(arguments);
    sys::ExecReport report;
    if (!report.Open()) return Outcome::Fail(std::strerror(errno));
    std::fflush(nullptr);
    // The middle child ends at once, so the program is adopted by init and
    // never waits as a zombie of ours; its own session keeps it apart from
    // our terminal's signals.
    pid_t middle = fork();
    if (middle < 0) return Outcome::Fail(std::strerror(errno));
    if (middle == 0) {
        setsid();
        pid_t programPid = fork();
        if (programPid == 0) ExecProgram(program, argv.data(), workingFolder, report);
        _exit(programPid < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    if (int childError = report.WaitForExec()) return Outcome::Fail(std::strerror(childError));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Outcome::Fail("could not start a process");
    return Outcome::Success();
}

}  // namespace kvwexel
