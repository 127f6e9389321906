// The command line's hand-over on Windows: cmd.exe runs the script in its
// folder, whatever that folder's name holds, and its status comes back.
#include <gtest/gtest.h>

#include <filesystem>

#include "kv_wexel/platform/hand_over.h"
#include "test_support.h"

namespace kvwexel {
namespace {

namespace fs = std::filesystem;

TEST(HandOverWin32Test, TheInterpreterRunsTheScriptInItsFolderAndItsStatusComesBack) {
    kvtest::TempDir dir;
    const fs::path folder = dir.path() / "odd & (100) folder";
    fs::create_directories(folder);
    kvtest::WriteFile(folder / "kvwexel_map.bat", "@echo off\r\necho ran> ran.txt\r\nexit /b 3\r\n");
    Result<int> run = RunScriptHere((folder / "kvwexel_map.bat").string(), folder.string(), false);
    ASSERT_TRUE(run) << run.Why();
    EXPECT_EQ(*run, 3);
    EXPECT_EQ(kvtest::ReadFile(folder / "ran.txt"), "ran\r\n");
}

TEST(HandOverWin32Test, HaltOnErrorIsRefusedBeforeTheScriptRuns) {
    kvtest::TempDir dir;
    kvtest::WriteFile(dir.path() / "s.bat", "echo ran> ran.txt\r\n");
    Result<int> run = RunScriptHere((dir.path() / "s.bat").string(), dir.path().string(), true);
    ASSERT_FALSE(run);
    EXPECT_EQ(run.Why(), "--halt-on-error needs kvbat, which runs the scripts on Linux; cmd.exe always runs a script "
                         "to its end.");
    EXPECT_FALSE(fs::exists(dir.path() / "ran.txt"));
}

TEST(HandOverWin32Test, RelativePathsAreTakenFromTheWorkingFolder) {
    const std::string here = fs::current_path().string();
    EXPECT_EQ(AbsoluteNativePath("maps\\x.map"), here + (here.back() == '\\' ? "" : "\\") + "maps\\x.map");
    EXPECT_EQ(AbsoluteNativePath("D:\\maps\\x.map"), "D:\\maps\\x.map");
    EXPECT_EQ(AbsoluteNativePath("\\\\srv\\share\\x.map"), "\\\\srv\\share\\x.map");
}

}  // namespace
}  // namespace kvwexel
