// The start of the window, which both views share: the checks before the
// window opens with their exit statuses, the record the window gets, and
// OK's save through the run's store.
#include "kv_wexel/dialogs/window_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "kv_wexel/platform/run_store.h"
#include "test_support.h"
#include "tree_fixture.h"

namespace kvwexel {
namespace {

namespace fs = std::filesystem;

// Plays the user without a window: RunMainWindow notes the record it was given, lets edit change a
// copy, and saves that copy at once, as OK would. Errors are collected instead of shown.
struct FakeSystem : WindowSystem {
    std::vector<std::string> errors;
    // Stays empty when the window never opens, which is how the refusal tests tell.
    std::optional<CompileSettings> shown;
    // What the user leaves in the window before OK.
    std::function<void(CompileSettings&)> edit = [](CompileSettings&) {};
    std::optional<Outcome> saved;

    void ShowStartError(const std::string& text) override { errors.push_back(text); }
    void RunMainWindow(const CompileSettings& loaded, std::function<Outcome(const CompileSettings&)> save) override {
        shown = loaded;
        // A copy, so that shown keeps the record as it was loaded, without the user's changes.
        CompileSettings committed = loaded;
        edit(committed);
        saved = save(committed);
    }
};

RunArguments WindowArguments(const std::string& settingsFile, std::vector<std::string> assignments) {
    RunArguments arguments;
    arguments.settingsFile = settingsFile;
    arguments.assignments = std::move(assignments);
    return arguments;
}

TEST(WindowStart, TheWindowGetsTheStoredRecordWithTheToolFolderAndTheAssignments) {
    kvtest::TempDir dir;
    const std::string file = dir / "run.reg";
    CompileSettings stored;
    stored.GameDir = "C:\\Korvane\\data";
    stored.nCompileThreads = 12;
    // Writes the file that RunWindow is to load; without it the checks below would mean nothing,
    // so a failure ends the test here.
    ASSERT_TRUE(OpenRunStore(file)->Save(stored));

    FakeSystem system;
    system.edit = [](CompileSettings& record) { record.MapsDir = "C:\\maps"; };
    int status = 0;
    {
        kvtest::InFolder in(dir.path());
        // Has to run while the folder change is in force, because ToolDir comes from the working
        // folder. The assignment replaces the stored 12 threads with 2, while GameDir, which no
        // assignment names, keeps its stored value.
        status = RunWindow(WindowArguments(file, {"nCompileThreads=2", "MapFolder=C:\\set"}), system);
    }
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(system.errors.empty());
    ASSERT_TRUE(system.shown);
    EXPECT_EQ(system.shown->ToolDir, dir.path().string());
    EXPECT_EQ(system.shown->GameDir, "C:\\Korvane\\data");
    EXPECT_EQ(system.shown->nCompileThreads, 2);
    EXPECT_EQ(system.shown->MapFolder, "C:\\set");
    // Two checks in one: save was called, and its outcome was a success.
    ASSERT_TRUE(system.saved && *system.saved);

    CompileSettings reloaded;
    // Reads into a fresh record, so the values can only come from the file. MapsDir was set by
    // nothing but the edit above.
    OpenRunStore(file)->Load(reloaded);
    EXPECT_EQ(reloaded.MapsDir, "C:\\maps");
    EXPECT_EQ(reloaded.GameDir, "C:\\Korvane\\data");
}

TEST(WindowStart, ARefusedAssignmentKeepsTheWindowClosedWithStatus2) {
    kvtest::TempDir dir;
    const struct {
        const char* assignment;
        const char* box;
    } cases[] = {
        {"Nope=1", "There is no setting named \"Nope\""},
        {"nCompileThreads=x", "--set nCompileThreads=x: nCompileThreads takes a whole number"},
    };
    // An unknown name and a value of the wrong kind both give status 2 and exactly one error,
    // compared word for word.
    for (const auto& c : cases) {
        FakeSystem system;
        EXPECT_EQ(RunWindow(WindowArguments(dir / "run.reg", {c.assignment}), system), 2);
        EXPECT_EQ(system.errors, std::vector<std::string>{c.box});
        EXPECT_FALSE(system.shown);
    }
    // Both cases name this file, so its absence shows that a refused run writes nothing.
    EXPECT_FALSE(fs::exists(dir.path() / "run.reg"));
}

TEST(WindowStart, AWorkingFolderTooLongForTheToolFolderKeepsTheWindowClosedWithStatus1) {
    kvtest::TempDir dir;
    // Two names of 130 characters and their separators make 262, past the limit of 259 wherever
    // the temporary folder lies. One name that long would not do, since common file systems stop
    // at 255.
    const fs::path deep = dir.path() / std::string(130, 'a') / std::string(130, 'b');
    fs::create_directories(deep);
    FakeSystem system;
    int status = 0;
    {
        kvtest::InFolder in(deep);
        // No assignments are given, so only the folder can be the reason for the refusal.
        status = RunWindow(WindowArguments(dir / "run.reg", {}), system);
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(system.errors,
              std::vector<std::string>{"The working folder is longer than 259 characters: " + deep.string()});
    EXPECT_FALSE(system.shown);
}

}  // namespace
}  // namespace kvwexel
