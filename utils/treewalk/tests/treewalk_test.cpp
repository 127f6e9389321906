#include "treewalk/treewalk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"
#include "treewalk/tests/tree_fixture.h"

namespace fs = std::filesystem;
using kvtest::InFolder;
using kvtest::TempDir;

namespace {

void NoFailureExpected(const WalkFailure& failure) { ADD_FAILURE() << failure.message; }

std::vector<std::string> Walk(const std::string& exclude, int* result = nullptr) {
    std::vector<std::string> seen;
    int r = WalkTree(
        ".", "*.*", exclude,
        [&](const WalkedFile& file) {
            seen.push_back(file.path);
            return 1;
        },
        NoFailureExpected);
    if (result) *result = r;
    return seen;
}

void MakeTree(const fs::path& root, const std::vector<std::string>& files) {
    for (const std::string& file : files) kvtest::PutFile(root, file, "x");
}

TEST(WalkTree, SeparatorsCaseOrderAndSkipRules) {
    TempDir dir;
    MakeTree(dir.path(), {"Wall.BMP", "wall_.bmp", "x_.wal", "wall_a.bmp", "a_.b", "_.x", "zz.txt",
                          "Textures/Sky.WAL", "Textures/deeper/Floor.tga", ".svn/entries", "old_/gone.wal",
                          "_old/kept.wal", "b/c_/gone.txt"});
    fs::create_directory(dir.path() / "empty");
    InFolder in(dir.path());
    int result = 0;
    EXPECT_EQ(Walk("user.pak", &result),
              (std::vector<std::string>{"./a_.b", ".\\Textures\\deeper/floor.tga", ".\\Textures/sky.wal",
                                        "./wall.bmp", "./wall_a.bmp", "./zz.txt", "./_.x", ".\\_old/kept.wal"}));
    EXPECT_EQ(result, 1);
}

TEST(WalkTree, DiskPathKeepsTheNameAsSpelled) {
    TempDir dir;
    MakeTree(dir.path(), {"Textures/Sky.WAL"});
    InFolder in(dir.path());
    std::vector<std::string> seen;
    WalkTree(
        ".", "*.*", "#",
        [&](const WalkedFile& file) {
            seen.push_back(file.path + " " + file.diskPath);
            return 1;
        },
        NoFailureExpected);
    EXPECT_EQ(seen, std::vector<std::string>{".\\Textures/sky.wal .\\Textures/Sky.WAL"});
}

TEST(WalkTree, ExcludeTextMatchesInsideLowerCasedNames) {
    TempDir dir;
    MakeTree(dir.path(), {"User.pak", "olduser.pak", "sub/USER.PAK", "user.pa", "other.pak"});
    InFolder in(dir.path());
    EXPECT_EQ(Walk("USER.pak"), (std::vector<std::string>{"./other.pak", "./user.pa"}));
    // A text with a separator can never occur in a file name.
    EXPECT_EQ(Walk("../../dst/user.pak").size(), 5u);
    // An empty text occurs in every name.
    EXPECT_TRUE(Walk("").empty());
}

TEST(WalkTree, StepReturningZeroEndsOnlyItsFolder) {
    TempDir dir;
    MakeTree(dir.path(), {"a/1.txt", "a/2.txt", "a/sub/3.txt", "a/z.txt", "b.txt", "c/4.txt"});
    InFolder in(dir.path());
    std::vector<std::string> seen;
    int result = WalkTree(
        ".", "*.*", "#",
        [&](const WalkedFile& file) {
            seen.push_back(file.path);
            return file.path == ".\\a/2.txt" ? 0 : 1;
        },
        NoFailureExpected);
    EXPECT_EQ(seen, (std::vector<std::string>{".\\a/1.txt", ".\\a/2.txt", "./b.txt", ".\\c/4.txt"}));
    EXPECT_EQ(result, 1);

    seen.clear();
    result = WalkTree(
        ".", "*.*", "#",
        [&](const WalkedFile& file) {
            seen.push_back(file.path);
            return file.path == "./b.txt" ? 0 : 1;
        },
        NoFailureExpected);
    EXPECT_EQ(seen.back(), "./b.txt");
    EXPECT_EQ(result, 0);
}

TEST(WalkTree, MissingFolderGivesZero) {
    TempDir dir;
    InFolder in(dir.path());
    std::vector<std::string> failures;
    EXPECT_EQ(WalkTree(
                  "nothing", "*.*", "#", [](const WalkedFile&) { return 1; },
                  [&](const WalkFailure& failure) { failures.push_back(failure.message); }),
              0);
    EXPECT_EQ(failures, std::vector<std::string>{"nothing: folder cannot be listed"});
}

TEST(WalkTree, LongPathsAreDeliveredWhole) {
    TempDir dir;
    std::string folder;
    for (int i = 0; i < 12; ++i) folder += (i ? "/" : "") + std::string(90, char('a' + i));
    MakeTree(dir.path(), {folder + "/" + std::string(200, 'f') + ".txt"});
    InFolder in(dir.path());
    std::vector<std::string> seen = Walk("#");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].size(), 1 + 12 * 91 + 1 + 204u);
}

TEST(MakeDirs, SeparatorVariantNeverCreatesItsFirstPart) {
    TempDir dir;
    fs::create_directory(dir.path() / "top");
    InFolder in(dir.path());
    MakeDirs("top/a\\b/c", MakeDirsCuts::AtSeparators);
    EXPECT_TRUE(fs::is_directory("top/a/b/c"));
    MakeDirs("missing/a/b", MakeDirsCuts::AtSeparators);
    EXPECT_FALSE(fs::exists("missing"));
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
    std::memset(buffer, '#', sizeof buffer);
    CopyBounded(buffer, "abc", sizeof buffer);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("abc\0\0\0\0\0", 8));
    CopyBounded(buffer, "abcdefghij", sizeof buffer);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("abcdefg\0", 8));
    FormatBounded(buffer, sizeof buffer, "%s-%d", "ab", 12345);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("ab-1234\0", 8));
    FormatBounded(buffer, sizeof buffer, "%d", 7);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("7\0\0\0\0\0\0\0", 8));
    CopyBounded(buffer, nullptr, sizeof buffer);  // nothing happens
    CopyBounded(nullptr, "x", 4);
}

}  // namespace
