#include "sys/fs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

namespace fs = std::filesystem;
using kvtest::ReadFile;
using kvtest::TempDir;
using kvtest::WriteFile;

namespace {

std::vector<std::string> Names(const std::optional<std::vector<sys::FolderEntry>>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries.value()) names.push_back(e.name + (e.isFolder ? "/" : ""));
    return names;
}

TEST(ListingOrder, UppercaseComparisonThenBytes) {
    TempDir dir;
    for (const char* name : {"b", "B", "a_z", "A", "Ab", "aB", "_x", "[y", "~", "a.txt", "a"})
        WriteFile(dir.path() / name, "");
    fs::create_directory(dir.path() / "Sub");
    // '_' (0x5F) and '[' (0x5B) sort after the capital letters, as on NTFS.
    EXPECT_EQ(Names(sys::ListFolder(dir.path().string())),
              (std::vector<std::string>{"A", "a", "a.txt", "Ab", "aB", "a_z", "B", "b", "Sub/", "[y", "_x", "~"}));
}

TEST(ListingOrder, MissingFolderCannotBeListed) {
    TempDir dir;
    EXPECT_FALSE(sys::ListFolder(dir / "none").has_value());
}

TEST(Wildcard, MatchesLikeWindows) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"wall.bmp", "*.bmp", true},     {"WALL.BMP", "*.bmp", true},   {"wall.bmpx", "*.bmp", false},
        {"bmp", "*.bmp", false},         {".bmp", "*.bmp", true},       {"noext", "*.*", true},
        {"a.b.c", "*.*", true},          {"abc", "a?c", true},          {"ac", "a?c", false},
        {"x.tar.gz", "*.gz", true},      {"a.csv", "*.vsc", false},     {"anything", "*", true},
    };
    for (const Case& c : cases) EXPECT_EQ(sys::MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST(NativePath, BackslashesBecomeSlashes) {
    EXPECT_EQ(sys::NativePath("no\\such\\place/x.bmp"), "no/such/place/x.bmp");
}

TEST(NativePath, ResolvesLetterCasePartByPart) {
    TempDir dir;
    fs::create_directories(dir.path() / "Gfx" / "Sub");
    WriteFile(dir.path() / "Gfx" / "Sub" / "Wall.BMP", "x");
    std::string root = dir.path().string();
    EXPECT_EQ(sys::NativePath(root + "\\gfx\\sub/wall.bmp"), root + "/Gfx/Sub/Wall.BMP");
    // A part that exists nowhere keeps its spelling, and so does everything after it.
    EXPECT_EQ(sys::NativePath(root + "/GFX/New/Wall.bmp"), root + "/Gfx/New/Wall.bmp");
    EXPECT_EQ(sys::ReadWholeFile(root + "/gfx/SUB/wall.bmp").value(), "x");
}

TEST(NativePath, ExactSpellingWinsElseFirstInListingOrder) {
    TempDir dir;
    WriteFile(dir.path() / "abc", "lower");
    WriteFile(dir.path() / "ABC", "upper");
    std::string root = dir.path().string();
    EXPECT_EQ(sys::NativePath(root + "/abc"), root + "/abc");
    EXPECT_EQ(sys::NativePath(root + "/ABC"), root + "/ABC");
    EXPECT_EQ(sys::NativePath(root + "/Abc"), root + "/ABC");  // "ABC" lists before "abc"
}

TEST(NativePath, RelativePathsResolveFromWorkingFolder) {
    TempDir dir;
    fs::create_directories(dir.path() / "Data");
    fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    EXPECT_EQ(sys::NativePath(".\\data/x"), "./Data/x");
    EXPECT_EQ(sys::NativePath("DATA"), "Data");
    fs::current_path(previous);
}

TEST(FindEntries, FiltersByPatternInListingOrder) {
    TempDir dir;
    for (const char* name : {"b.BMP", "a.bmp", "c.txt", "colormap.bmp"}) WriteFile(dir.path() / name, "");
    fs::create_directory(dir.path() / "d.bmp");
    EXPECT_EQ(Names(sys::FindEntries(dir.path().string() + "\\*.bmp")),
              (std::vector<std::string>{"a.bmp", "b.BMP", "colormap.bmp", "d.bmp/"}));
    EXPECT_FALSE(sys::FindEntries(dir / "missing/*.*").has_value());
}

TEST(FileOperations, StatMakeCopyReplace) {
    TempDir dir;
    std::string root = dir.path().string();
    EXPECT_EQ(sys::Stat(root + "/x").kind, sys::EntryKind::Missing);
    EXPECT_TRUE(sys::MakeFolder(root + "\\New"));
    EXPECT_FALSE(sys::MakeFolder(root + "/new"));  // exists already, in another spelling
    EXPECT_EQ(sys::Stat(root + "/NEW").kind, sys::EntryKind::Folder);

    WriteFile(dir.path() / "a.bin", std::string("a\0b", 3));
    EXPECT_TRUE(sys::CopyFile(root + "/A.BIN", root + "/new\\b.bin"));
    EXPECT_EQ(ReadFile(dir.path() / "New" / "b.bin"), std::string("a\0b", 3));
    auto status = sys::Stat(root + "/new/b.bin");
    EXPECT_EQ(status.kind, sys::EntryKind::File);
    EXPECT_EQ(status.size, 3u);
    EXPECT_FALSE(sys::CopyFile(root + "/missing", root + "/c.bin"));
    EXPECT_EQ(sys::OpenFile(root + "/new", "rb"), nullptr);

    EXPECT_TRUE(sys::ReplaceFileAtomically(root + "/a.bin", "new"));
    EXPECT_EQ(ReadFile(dir.path() / "a.bin"), "new");
    EXPECT_EQ(Names(sys::ListFolder(root)), (std::vector<std::string>{"a.bin", "New/"}));
}

TEST(FileOperations, SameFileUnderAnyName) {
    TempDir dir;
    std::string root = dir.path().string();
    WriteFile(dir.path() / "a.bin", "x");
    WriteFile(dir.path() / "b.bin", "x");
    fs::create_symlink("a.bin", dir.path() / "link.bin");
    EXPECT_TRUE(sys::IsSameFile(sys::Stat(root + "/a.bin"), sys::Stat(root + "\\.\\A.BIN")));
    EXPECT_TRUE(sys::IsSameFile(sys::Stat(root + "/a.bin"), sys::Stat(root + "/link.bin")));
    EXPECT_FALSE(sys::IsSameFile(sys::Stat(root + "/a.bin"), sys::Stat(root + "/b.bin")));
    EXPECT_FALSE(sys::IsSameFile(sys::Stat(root + "/none"), sys::Stat(root + "/none")));
}

}  // namespace
