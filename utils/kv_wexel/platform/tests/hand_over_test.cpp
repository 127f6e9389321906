// The hand-overs with stand-in programs on PATH that record how they were
// started: the terminal, xdg-open, and kvbat itself.
#include "kv_wexel/platform/hand_over.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "test_support.h"
#include "tree_fixture.h"

namespace kvwexel {
namespace {

namespace fs = std::filesystem;

// A folder name no shell may see unquoted.
const std::string kAwkwardName = "my maps & 100% ; $(touch pwned) `x` 'q'";

// Gives each test a temporary folder with an empty bin folder as the whole PATH, and a work folder
// with the awkward name. A test then adds just the programs it wants found, so a missing program
// is simply one not added.
class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        fs::create_directories(dir_.path() / "bin");
        work_ = dir_.path() / kAwkwardName;
        fs::create_directories(work_);
        setenv("PATH", (dir_.path() / "bin").c_str(), 1);
        setenv("KV_STANDIN_LOG", LogPath().c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the process and would otherwise carry over into the next
        // test.
        setenv("PATH", savedPath_.c_str(), 1);
        unsetenv("KV_STANDIN_LOG");
    }

    void AddStandIn(const std::string& name) {
        // One tool plays every program: the copy's file name is the name its record begins with.
        fs::copy_file(kvtest::ToolPath("kv_standin_tool"), dir_.path() / "bin" / name);
    }
    std::string LogPath() const { return dir_ / "log"; }

    // The stand-in runs detached: wait for its record. The log appears only
    // whole (the stand-in renames it into place), so once it is there it is
    // complete.
    std::string AwaitLog() {
        // At most 1500 waits of 20 ms, about 30 seconds; a log that is already there costs no
        // wait.
        for (int i = 0; i < 1500 && !fs::exists(LogPath()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The substitute text makes the caller's comparison fail with a readable message when no
        // program was started.
        return fs::exists(LogPath()) ? kvtest::ReadFile(LogPath()) : "(nothing started)";
    }

    kvtest::TempDir dir_;
    fs::path work_;
    std::string savedPath_;
};

TEST_F(HandOverTest, TheTerminalRunsKvbatOnTheScriptInItsFolder) {
    // Both terminals are present, so the record also shows that x-terminal-emulator is preferred
    // to xterm.
    AddStandIn("x-terminal-emulator");
    AddStandIn("xterm");
    AddStandIn("kvbat");
    const std::string script = (work_ / "kvwexel_tex.bat").string();
    // The script's path has a backslash before the file name, while the record expected below has
    // the system's own slash there.
    Outcome result = OpenScript(work_.string() + "\\kvwexel_tex.bat", work_.string());
    ASSERT_TRUE(result) << result.Why();
    // Each bracket pair is one argument. The awkward name has to arrive inside a single pair,
    // neither split at its blanks nor changed.
    EXPECT_EQ(AwaitLog(), "x-terminal-emulator\n  cwd: " + work_.string() + "\n  [-e]\n  [" +
                              (dir_.path() / "bin/kvbat").string() + "]\n  [" + script + "]\n");
    EXPECT_FALSE(fs::exists(work_ / "pwned"));
}

TEST_F(HandOverTest, XtermServesWhenThereIsNoTerminalEmulatorLink) {
    AddStandIn("xterm");
    AddStandIn("kvbat");
    // Relative paths are taken from the working folder and made absolute.
    Outcome result = [&] {
        // The working folder is changed for this call alone; the lambda's end restores it before
        // the record is checked.
        kvtest::InFolder in(dir_.path());
        return OpenScript(kAwkwardName + "/kvwexel_map.bat", kAwkwardName);
    }();
    ASSERT_TRUE(result) << result.Why();
    EXPECT_EQ(AwaitLog(), "xterm\n  cwd: " + work_.string() + "\n  [-e]\n  [" + (dir_.path() / "bin/kvbat").string() +
                              "]\n  [" + (work_ / "kvwexel_map.bat").string() + "]\n");
}

TEST_F(HandOverTest, WithoutATerminalOrKvbatNothingStartsAndTheProblemIsNamed) {
    // One program is missing at a time, first the terminal and then kvbat, so each message has a
    // single cause. The paths under /x need not exist, as both calls are refused earlier.
    AddStandIn("kvbat");
    Outcome noTerminal = OpenScript("/x/kvwexel_dir.bat", "/x");
    EXPECT_FALSE(noTerminal);
    EXPECT_EQ(noTerminal.Why(),
              "No terminal program was found to run /x/kvwexel_dir.bat (neither x-terminal-emulator nor xterm).\n"
              "Please install the package \"xterm\".");
    fs::remove(dir_.path() / "bin/kvbat");
    AddStandIn("xterm");
    Outcome noKvbat = OpenScript("/x/kvwexel_dir.bat", "/x");
    EXPECT_FALSE(noKvbat);
    EXPECT_EQ(
        noKvbat.Why(),
        "kvbat was not found beside kv_wexel or on the search path (PATH).\nIt is needed to run /x/kvwexel_dir.bat.");
    // Neither refused call may have started the program that was present.
    EXPECT_FALSE(fs::exists(LogPath()));
}

TEST_F(HandOverTest, FoldersOpenThroughXdgOpen) {
    Outcome missing = OpenFolder(work_.string());
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Why(), "Couldn't open " + work_.string() +
                                 ": xdg-open was not found.\nPlease install the package \"xdg-utils\".");
    AddStandIn("xdg-open");
    // A relative name starting with '-' must not reach xdg-open as an option.
    fs::create_directories(work_ / "-gfx");
    Outcome opened = [&] {
        kvtest::InFolder in(work_);
        return OpenFolder("-gfx");
    }();
    ASSERT_TRUE(opened) << opened.Why();
    // The relative name has become an absolute path, so its first character is a slash and not
    // '-'.
    EXPECT_EQ(AwaitLog(), "xdg-open\n  cwd: " + work_.string() + "\n  [" + (work_ / "-gfx").string() + "]\n");
}

TEST_F(HandOverTest, RunScriptHereWaitsForKvbatAndPassesHaltOnError) {
    fs::create_symlink(kvtest::ToolPath("kvbat"), dir_.path() / "bin/kvbat");
    // The second line names a command that does not exist and so fails; the folder made by the
    // third shows whether the run went on after it.
    kvtest::WriteFile(work_ / "s.bat", "@echo off\r\nnothere\r\nmkdir made\r\n");
    // The halting run has to come first: a full run creates the folder whose absence is checked
    // here.
    Result<int> halted = RunScriptHere((work_ / "s.bat").string(), work_.string(), true);
    ASSERT_TRUE(halted) << halted.Why();
    EXPECT_EQ(*halted, 1);
    EXPECT_FALSE(fs::exists(work_ / "made"));
    Result<int> missing = RunScriptHere("s.bat", work_.string(), false);  // relative to this folder: not found
    ASSERT_TRUE(missing) << missing.Why();
    // kvbat did start, so the result holds its status, 2, and is not a failure.
    EXPECT_EQ(*missing, 2);
    Result<int> whole = RunScriptHere((work_ / "s.bat").string(), work_.string(), false);
    ASSERT_TRUE(whole) << whole.Why();
    // The status is 1 again although the last command succeeded, so the status alone does not tell
    // a halted run from a full one; the folder does.
    EXPECT_EQ(*whole, 1);
    EXPECT_TRUE(fs::is_directory(work_ / "made"));
    fs::remove(dir_.path() / "bin/kvbat");
    // With no kvbat to start there is no status at all, and the result itself is the failure.
    Result<int> none = RunScriptHere((work_ / "s.bat").string(), work_.string(), false);
    EXPECT_FALSE(none);
}

}  // namespace
}  // namespace kvwexel
