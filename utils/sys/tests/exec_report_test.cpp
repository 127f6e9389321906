/*
 * Checks that a parent process learns from ExecReport whether its child's exec worked, and with
 * which errno if not. The report is opened before the fork, so both processes share it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "sys/exec_report.h"
#include "test_support.h"

namespace {

// Forks, runs the program in the child and returns what the parent learns.
int ExecErrorOf(const std::string& program) {
    std::vector<std::string> arguments{program};
    std::vector<char*> argv = sys::PointerList(arguments);
    sys::ExecReport report;
    EXPECT_TRUE(report.Open());
    pid_t pid = fork();
    if (pid == 0) {
        execv(program.c_str(), argv.data());
        // Reached only when execv failed, since a successful one does not return.
        report.FailInChild();
    }
    int error = report.WaitForExec();
    int status = 0;
    // Collects the child whether or not it started the program, so none is left as a zombie.
    waitpid(pid, &status, 0);
    if (error != 0) {
        EXPECT_EQ(WEXITSTATUS(status), 127);
    }
    return error;
}

TEST(ExecReport, TheParentLearnsWhetherTheProgramStarted) {
    kvtest::TempDir dir;
    kvtest::WriteFile(dir.path() / "not-executable", "#!/bin/sh\n");
    // Without an execute bit even root gets EACCES.
    chmod((dir / "not-executable").c_str(), 0644);
    const struct {
        std::string program;
        int error;
    } cases[] = {
        {"/bin/true", 0},
        {dir / "missing", ENOENT},
        {dir / "not-executable", EACCES},
    };
    for (const auto& c : cases) EXPECT_EQ(ExecErrorOf(c.program), c.error) << c.program;
}

}  // namespace
