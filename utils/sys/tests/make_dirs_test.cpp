/*
 * Checks how MakeDirs builds the folders of a path under its two cutting rules, and how
 * CopyBounded fills a fixed buffer. The folder tests work on relative paths, so InFolder first
 * moves the process into a temporary folder.
 */
#include "sys/make_dirs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "sys/bounded_text.h"
#include "test_support.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using kvtest::InFolder;
using kvtest::TempDir;

namespace {

using sys::CopyBounded;
using sys::MakeDirs;
using sys::MakeDirsCuts;

TEST(MakeDirs, SeparatorVariantNeverCreatesItsFirstPart) {
    TempDir dir;
    fs::create_directory(dir.path() / "top");
    InFolder in(dir.path());
    // Here top must exist already; a, b and also the last part, c, are created whichever slash
    // precedes them.
    MakeDirs("top/a\\b/c", MakeDirsCuts::AtSeparators);
    EXPECT_TRUE(fs::is_directory("top/a/b/c"));
    MakeDirs("missing/a/b", MakeDirsCuts::AtSeparators);
    EXPECT_FALSE(fs::exists("missing"));
    // Without a separator the whole path is the first part, so nothing is made.
    MakeDirs("plain", MakeDirsCuts::AtSeparators);
    EXPECT_FALSE(fs::exists("plain"));
    // The tool's own layout: "." and ".." parts are walked over.
    fs::create_directory("x");
    fs::current_path("x");
    MakeDirs("../out/base/data/.\\music", MakeDirsCuts::AtSeparators);
    EXPECT_TRUE(fs::is_directory("../out/base/data/music"));
}

TEST(MakeDirs, DotVariantAlsoCutsAtDots) {
    TempDir dir;
    InFolder in(dir.path());
    // The cut before the lone dot leaves "data/", which creates the first part after all. The cut
    // inside a.b leaves "data/a", hence the extra folder.
    MakeDirs("data/./a.b", MakeDirsCuts::AtSeparatorsAndDots);
    EXPECT_TRUE(fs::is_directory("data/a.b"));
    EXPECT_TRUE(fs::is_directory("data/a"));
    MakeDirs("data/.\\maps.old\\x", MakeDirsCuts::AtSeparatorsAndDots);
    EXPECT_TRUE(fs::is_directory("data/maps.old/x"));
    EXPECT_TRUE(fs::is_directory("data/maps"));
    // The separator variant would not have created "data" for this path.
    MakeDirs("other/./a.b", MakeDirsCuts::AtSeparators);
    EXPECT_FALSE(fs::exists("other"));
}

TEST(BoundedText, CutsAndZeroFills) {
    char buffer[8];
    // The '#' fill shows that the zeros after "abc" are written by the copy and were not there
    // before.
    std::memset(buffer, '#', sizeof buffer);
    CopyBounded(buffer, "abc", sizeof buffer);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("abc\0\0\0\0\0", 8));
    // Of the ten characters seven fit, as the eighth byte is kept for the closing zero.
    CopyBounded(buffer, "abcdefghij", sizeof buffer);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("abcdefg\0", 8));
    CopyBounded(buffer, nullptr, sizeof buffer);  // nothing happens
    CopyBounded(nullptr, "x", 4);
}

}  // namespace
