// The store of a run over a settings file: what the command line and the
// windows see of it (its messages are checked by the command line's cases).
#include "kv_wexel/platform/run_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace kvwexel {
namespace {

TEST(RunStoreTest, AGivenFileIsTheStoreOfTheRun) {
    kvtest::TempDir dir;
    const std::string path = dir / "run.reg";
    std::unique_ptr<RunStore> store = OpenRunStore(path);
    EXPECT_EQ(store->Place(), path);
    // True asks whether the run may also save. The file does not exist yet, and that is no
    // obstacle.
    EXPECT_TRUE(store->Check(true));
    EXPECT_EQ(store->Warning(), "");

    CompileSettings saved;
    saved.GameDir = "C:\\Korvane\\data";
    saved.nCompileThreads = 12;
    saved.fRadScale = 0.5f;
    ASSERT_TRUE(store->Save(saved));

    CompileSettings loaded;
    // Loaded through a second store, so the values must have reached the file.
    OpenRunStore(path)->Load(loaded);
    EXPECT_EQ(loaded.GameDir, "C:\\Korvane\\data");
    EXPECT_EQ(loaded.nCompileThreads, 12);
    EXPECT_EQ(loaded.fRadScale, 0.5f);
}

TEST(RunStoreTest, AForeignFileWarnsAndIsNotForSaving) {
    kvtest::TempDir dir;
    const std::string path = dir / "bad.reg";
    kvtest::WriteFile(path, "[settings]\n");
    std::unique_ptr<RunStore> store = OpenRunStore(path);
    // Such a file still lets a run go on that does not save; only the check for saving refuses it.
    EXPECT_TRUE(store->Check(false));
    EXPECT_FALSE(store->Check(true));
    EXPECT_NE(store->Warning(), "");
    EXPECT_FALSE(store->Save(CompileSettings()));
    // The refused save has left the file's bytes as they were.
    EXPECT_EQ(kvtest::ReadFile(path), "[settings]\n");
}

TEST(RunStoreTest, AnUnreadableFileStopsTheRun) {
    kvtest::TempDir dir;
    // A folder in the file's place exists but cannot be read as a file. Unlike a foreign file, it
    // fails even the check without saving.
    std::filesystem::create_directory(dir.path() / "folder.reg");
    Outcome usable = OpenRunStore(dir / "folder.reg")->Check(false);
    ASSERT_FALSE(usable);
    EXPECT_EQ(usable.Why(), "cannot read the settings file " + (dir / "folder.reg"));
}

}  // namespace
}  // namespace kvwexel
