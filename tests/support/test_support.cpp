#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kvtest {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("kvtest-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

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
        if (chdir(workingFolder.c_str()) != 0) _exit(127);
        alarm(killAfterSeconds);  // outlives the exec
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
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
    std::vector<std::string> shellArgs = {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", program};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    return Run("/bin/sh", shellArgs, workingFolder);
}

std::string ReadBack(std::FILE* file) {
    std::fflush(file);
    std::string text(std::size_t(std::ftell(file)), '\0');
    std::rewind(file);
    text.resize(std::fread(text.data(), 1, text.size(), file));
    return text;
}

std::optional<RunResult> RunUnprivileged(const std::string& program, const std::vector<std::string>& args,
                                         const std::filesystem::path& tree, const std::filesystem::path& workingFolder,
                                         unsigned killAfterSeconds) {
    if (geteuid() != 0) return Run(program, args, workingFolder, killAfterSeconds);
    const std::string setpriv = "/usr/bin/setpriv";
    if (access(setpriv.c_str(), X_OK) != 0) return std::nullopt;
    constexpr uid_t kNobody = 65534;
    if (lchown(tree.c_str(), kNobody, kNobody) != 0) return std::nullopt;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree)) {
        if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return std::nullopt;
    }
    std::vector<std::string> dropped = {"--reuid=65534", "--regid=65534", "--clear-groups", "--", program};
    dropped.insert(dropped.end(), args.begin(), args.end());
    return Run(setpriv, dropped, workingFolder, killAfterSeconds);
}

std::string ExitOutput(const std::function<void()>& action, int status) {
    TempDir dir;
    std::string captured = dir / "stdout.txt";
    EXPECT_EXIT(
        {
            if (!std::freopen(captured.c_str(), "w", stdout)) std::abort();
            action();
            std::exit(99);
        },
        ::testing::ExitedWithCode(status), "");
    return ReadFile(captured);
}

}  // namespace kvtest
