// Processes on POSIX systems: fork and exec, with the exec's failure reported
// back through sys::ExecReport.
#include "sys/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "sys/exec_report.h"
#include "sys/fs.h"

// Starts programs by fork and exec and looks them up on a search path. Both ways of starting build
// the argument list and open an ExecReport before they fork, so a failure in the child before or
// at the exec comes back to the caller as an error number. RunProcess then collects the program's
// exit status, while StartDetached collects only a short-lived middle process.
extern char** environ;

namespace sys {
namespace {

// In the child: place the handles, enter the folder, run the program.
[[noreturn]] void StartChild(const ProcessRequest& request, char** argv, char** envp, ExecReport& report) {
    int copies[3];
    // The copies get descriptors from 10 up, so no dup2 below overwrites a handle still to be
    // placed. With handles {1, 0, 2}, copying 1 straight onto 0 would lose the old 0 before it
    // reached 1.
    for (int i = 0; i < 3; ++i) copies[i] = fcntl(request.standardHandles[i], F_DUPFD, 10);
    for (int i = 0; i < 3; ++i) {
        if (copies[i] >= 0) {
            dup2(copies[i], i);
            close(copies[i]);
        }
    }
    if (chdir(request.workingFolder.c_str()) == 0) execve(request.program.c_str(), argv, envp);
    // Reached only when chdir or execve failed, since a successful execve does not return.
    report.FailInChild();
}

}  // namespace

ProcessResult RunProcess(const ProcessRequest& request) {
    ProcessResult result;
    std::vector<char*> argv = PointerList(request.arguments);
    std::vector<char*> envp = PointerList(request.environment);
    ExecReport report;
    if (!report.Open()) {
        result.startError = std::strerror(errno);
        return result;
    }
    // The child inherits a copy of unwritten stdio buffers; flushing first keeps that text from
    // being written twice and puts it ahead of the program's own output.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        result.startError = std::strerror(errno);
        return result;
    }
    if (pid == 0) StartChild(request, argv.data(), envp.data(), report);
    int childError = report.WaitForExec();
    int status = 0;
    // A signal can interrupt the wait, so it is repeated. It comes before the check of childError
    // so that a child whose exec failed is collected too.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (childError != 0) {
        result.startError = std::strerror(childError);
        return result;
    }
    result.started = true;
    // An exit with 3 gives 3; a death by SIGKILL, signal 9, gives 137.
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitStatus = 128 + WTERMSIG(status);
    return result;
}

Outcome StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) {
    std::vector<char*> argv = PointerList(arguments);
    ExecReport report;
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
        if (programPid == 0) {
            if (chdir(workingFolder.c_str()) == 0) execv(program.c_str(), argv.data());
            report.FailInChild();
        }
        // _exit skips the exit handlers and stdio buffers copied from the parent. Status 1 tells
        // the parent that the second fork failed, a case with no exec to report on.
        _exit(programPid < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {}
    if (int childError = report.WaitForExec()) return Outcome::Fail(std::strerror(childError));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Outcome::Fail("could not start a process");
    return Outcome::Success();
}

std::vector<std::string> CurrentEnvironment() {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) variables.push_back(*variable);
    return variables;
}

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> FindOnSearchPath(std::string_view name, std::string_view searchPath) {
    std::size_t pos = 0;
    while (pos <= searchPath.size()) {
        // Without a further separator the end is the text's size, and pos then passes it and ends
        // the loop. "/bin::/usr/bin" yields "/bin", an empty part that is skipped, and "/usr/bin".
        std::size_t end = std::min(searchPath.find(kSearchPathSeparator, pos), searchPath.size());
        std::string_view folder = searchPath.substr(pos, end - pos);
        if (!folder.empty()) {
            std::string candidate = std::string(folder) + "/" + std::string(name);
            if (IsProgramFile(candidate)) return candidate;
        }
        pos = end + 1;
    }
    return std::nullopt;
}

std::optional<std::string> FindOnPath(std::string_view name) {
    return FindOnSearchPath(name, EnvironmentVariable("PATH").value_or(""));
}

std::string OwnProgramFolder() {
    std::string link(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", link.data(), link.size());
    if (length <= 0) return "";
    // readlink writes no terminating null, so the returned length alone marks the end of the path.
    link.resize(static_cast<std::size_t>(length));
    return link.substr(0, link.rfind('/'));
}

}  // namespace sys
