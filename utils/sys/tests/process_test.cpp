/*
 * Starts a small helper program and checks what reaches it and what comes back: words, working
 * folder, environment, output handles and exit status. It also covers starts that fail, the lookup
 * along a search path and the folder of the running program. RunProcess reports through a result
 * with a started flag, StartDetached through an Outcome that carries the reason for a failure.
 */
#include "sys/process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "sys/fs.h"
#include "test_support.h"

namespace fs = std::filesystem;
using kvtest::TempDir;

namespace {

std::string ChildProgram() { return kvtest::ToolPath("sys_test_child"); }

TEST(RunProcess, WordsFolderEnvironmentAndStatusReachTheProgram) {
    TempDir dir;
    // The helper reports whether it sees this file, which proves that it runs in the folder asked
    // for.
    kvtest::WriteFile(dir.path() / "marker", "");
    std::string outputPath = dir / "output.txt";
    std::FILE* output = std::fopen(outputPath.c_str(), "wb");
    ASSERT_NE(output, nullptr);
    sys::ProcessRequest request;
    // The program path is also passed as the first word. The second word, 7, comes back as the
    // exit status, and the helper prints the words after it in brackets.
    request.program = ChildProgram();
    // Blanks, quotes and backslashes before quotes must come back as the
    // same words; so must an empty word.
    request.arguments = {request.program, "7", "two words", "a\"quote", "back\\slash\\", "", "x\\\\\"y", "100%"};
    request.workingFolder = dir.path().string();
    request.environment = sys::CurrentEnvironment();
    // Added to a copy of this process's own variables, so the helper still has whatever it needs
    // from them to start.
    request.environment.push_back("KV_CHILD_VALUE=some value");
    request.standardHandles[1] = fileno(output);
    // Errors share the file with normal output, so any complaint from the helper would break the
    // exact comparison below.
    request.standardHandles[2] = fileno(output);
    sys::ProcessResult result = sys::RunProcess(request);
    std::fclose(output);
    // Checked before the exit status, since a program that never ran has none to judge.
    ASSERT_TRUE(result.started) << result.startError;
    EXPECT_EQ(result.exitStatus, 7);
    // Windows text output may end its lines in CR LF, so the ends are evened out before comparing.
    EXPECT_EQ(kvtest::WithLfLineEnds(kvtest::ReadFile(outputPath)),
              "[two words]\n[a\"quote]\n[back\\slash\\]\n[]\n[x\\\\\"y]\n[100%]\nvalue: some value\nmarker: yes\n");
}

TEST(RunProcess, AMissingProgramDoesNotStart) {
    TempDir dir;
    sys::ProcessRequest request;
    request.program = dir / "no-such-program";
    request.arguments = {request.program};
    request.workingFolder = dir.path().string();
    sys::ProcessResult result = sys::RunProcess(request);
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.startError.empty());
}

// A start that cannot happen is told at once; one that can is seen through
// the terminal and file-manager hand-overs that run on their own.
TEST(StartDetached, AProgramThatCannotStartSaysWhy) {
    TempDir dir;
    const sys::Outcome missing = sys::StartDetached(dir / "no-such-program", {"no-such-program"}, dir.path().string());
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.Why().empty());
    // The program itself is fine here; the missing working folder alone must make the start fail,
    // with a reason.
    const sys::Outcome nowhere = sys::StartDetached(ChildProgram(), {ChildProgram(), "0"}, dir / "no-such-folder");
    EXPECT_FALSE(nowhere);
    EXPECT_FALSE(nowhere.Why().empty());
}

TEST(FindOnSearchPath, TheFirstFolderHoldingTheProgramWins) {
    TempDir dir;
    fs::path program = ChildProgram();
    for (const char* folder : {"empty", "first", "second"}) fs::create_directory(dir.path() / folder);
    // filename() keeps an ending such as .exe where the platform has one, while the search below
    // asks for the bare name.
    fs::copy_file(program, dir.path() / "first" / program.filename());
    fs::copy_file(program, dir.path() / "second" / program.filename());
    const std::string separator(1, sys::kSearchPathSeparator);
    std::string searchPath = (dir / "empty") + separator + (dir / "first") + separator + (dir / "second");
    std::optional<std::string> found = sys::FindOnSearchPath("sys_test_child", searchPath);
    ASSERT_TRUE(found.has_value());
    // Identity is compared, not path text, which could be spelled differently. The copy in second
    // has the same bytes but is another file, so finding that one would fail.
    EXPECT_TRUE(sys::IsSameFile(sys::Stat(*found), sys::Stat((dir.path() / "first" / program.filename()).string())));
    EXPECT_FALSE(sys::FindOnSearchPath("no-such-program", searchPath).has_value());
}

TEST(OwnProgramFolder, IsTheFolderOfTheTestProgram) {
    std::string folder = sys::OwnProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(sys::Stat(folder).kind, sys::EntryKind::Folder);
}

}  // namespace
