// The settings file where only Linux can test it: a save cut short by the
// file size limit, and the per-user file's place.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include "kv_wexel/platform/store_file.h"
#include "stored_settings.h"
#include "test_support.h"

namespace kvwexel {
namespace {

// A save killed half-way (here: by the file size limit, on its first
// write of the new file) leaves the previous file as it was.
TEST(StoreFileDeathTest, AnInterruptedSaveKeepsThePreviousFile) {
    kvtest::TempDir dir;
    const std::string path = dir / "KVWexel.reg";
    StoreFile store(path);
    ASSERT_TRUE(SaveSettingsToFile(store, SampleSettings()));
    const std::string previous = kvtest::ReadFile(path);
    EXPECT_EXIT(
        {
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = 100;
            setrlimit(RLIMIT_FSIZE, &limit);
            (void)SaveSettingsToFile(store, DistinctSettings());
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGXFSZ), "");
    EXPECT_EQ(kvtest::ReadFile(path), previous);
    CompileSettings loaded;
    LoadSettings(store, loaded);
    ExpectSameStoredFields(loaded, SampleSettings());
}

TEST(StoreFileTest, DefaultPathFollowsXdgConfigHome) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig ? oldConfig : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(DefaultStorePath(), "/cfg/Korvane Community/KVWexel.reg");
    setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(DefaultStorePath(), home + "/.config/Korvane Community/KVWexel.reg");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(DefaultStorePath(), home + "/.config/Korvane Community/KVWexel.reg");
    if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

}  // namespace
}  // namespace kvwexel
