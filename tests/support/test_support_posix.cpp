// The helpers that start programs, on POSIX systems.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "test_support.h"
#include "test_support_platform.h"

namespace kvtest {

const char* const kSystemName = "linux";

unsigned long ProcessId() { return static_cast<unsigned long>(getpid()); }

std::optional<std::string> EnvironmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

void SetEnvironmentValue(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }

// Both streams share one pipe, so the output keeps the order in which the program wrote it. The
// parent drains the pipe before it waits: the other way round, a program with more output than the
// pipe holds would block on its write and never exit.
RunResult Run(const std::string& program, const std::vector<std::string>& args,
              const std::filesystem::path& workingFolder, unsigned killAfterSeconds) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // The child cannot throw into the test, so a failure here or in execv shows as exit status
        // 127.
        if (chdir(workingFolder.c_str()) != 0) _exit(127);
        // 0 sets no alarm. A program ended by SIGALRM did not exit normally, so its exitStatus
        // stays -1.
        alarm(killAfterSeconds);  // outlives the exec
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // execv searches no PATH, and a relative program path is resolved from workingFolder, as
        // chdir came first.
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // read reports the end only once every write end is closed, so the loop below would never
    // finish if the parent kept its own.
    close(pipeFds[1]);
    RunResult result;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, size_t(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    return result;
}

RunResult RunUnderFileSizeLimit(const std::string& program, const std::vector<std::string>& args,
                                const std::filesystem::path& workingFolder) {
    // sh takes the word after the script as $0 and the rest as $@, so program p with arguments -l
    // and x becomes exec p -l x. The ignored signal stays ignored across exec, so a write past the
    // limit returns an error instead of killing the program.
    std::vector<std::string> shellArgs = {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", program};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    return Run("/bin/sh", shellArgs, workingFolder);
}

std::optional<RunResult> RunUnprivileged(const std::string& program, const std::vector<std::string>& args,
                                         const std::filesystem::path& tree, const std::filesystem::path& workingFolder,
                                         unsigned killAfterSeconds) {
    if (geteuid() != 0) return Run(program, args, workingFolder, killAfterSeconds);
    const std::string setpriv = "/usr/bin/setpriv";
    if (access(setpriv.c_str(), X_OK) != 0) return std::nullopt;
    constexpr uid_t kNobody = 65534;
    // The iterator below does not yield the tree's own folder, so it is handed over first. lchown
    // changes a link itself, not its target, which may lie outside the tree.
    if (lchown(tree.c_str(), kNobody, kNobody) != 0) return std::nullopt;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree)) {
        if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return std::nullopt;
    }
    // The "--" keeps setpriv from reading the program's arguments as its own options.
    std::vector<std::string> dropped = {"--reuid=65534", "--regid=65534", "--clear-groups", "--", program};
    dropped.insert(dropped.end(), args.begin(), args.end());
    return Run(setpriv, dropped, workingFolder, killAfterSeconds);
}

Outputs RunSeparately(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::filesystem::path& folder,
                      const std::filesystem::path& scratch) {
    std::string outPath = (scratch / "stdout").string(), errPath = (scratch / "stderr").string();
    pid_t pid = fork();
    if (pid == 0) {
        // Opened before chdir, so that a relative scratch path names the same files here as in the
        // parent's ReadFile calls.
        int in = open("/dev/null", O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (chdir(folder.c_str()) != 0) _exit(127);
        alarm(120);  // a hanging program fails its case instead of holding up the run
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        // envp replaces the whole environment: the program sees none of the test's own variables
        // unless the caller lists them.
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outputs outputs;
    outputs.out = ReadFile(outPath);
    outputs.err = ReadFile(errPath);
    outputs.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outputs;
}

}  // namespace kvtest
