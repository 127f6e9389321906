// The file-system layer's POSIX behaviour: case lookup of path texts, links,
// FIFOs and devices. The Windows counterparts are in fs_win32_test.cpp.
#include "sys/fs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "test_support.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using kvtest::ReadFile;
using kvtest::TempDir;
using kvtest::WriteFile;

namespace {

// Names that differ in letter case only: a Windows folder holds one of them.
TEST(ListingOrder, NamesEqualIgnoringCaseFollowByteOrder) {
    // Expects letter case to be ignored first, with byte order deciding only between equal names:
    // "A" before "a", but "Ab" before "aB" and both after "a.txt", as '.' sorts before 'B'.
    TempDir dir;
    for (const char* name : {"b", "B", "a_z", "A", "Ab", "aB", "_x", "[y", "~", "a.txt", "a"})
        WriteFile(dir.path() / name, "");
    fs::create_directory(dir.path() / "Sub");
    // '_' (0x5F) and '[' (0x5B) sort after the capital letters, as on NTFS.
    EXPECT_EQ(kvtest::EntryNames(sys::ListFolder(dir.path().string())),
              (std::vector<std::string>{"A", "a", "a.txt", "Ab", "aB", "a_z", "B", "b", "Sub/", "[y", "_x", "~"}));
}

TEST(NativePath, BackslashesBecomeSlashes) {
    // No part of this path exists, so only the separators change.
    EXPECT_EQ(sys::NativePath("no\\such\\place/x.bmp"), "no/such/place/x.bmp");
}

TEST(NativePath, ResolvesLetterCasePartByPart) {
    TempDir dir;
    fs::create_directories(dir.path() / "Gfx" / "Sub");
    WriteFile(dir.path() / "Gfx" / "Sub" / "Wall.BMP", "x");
    std::string root = dir.path().string();
    // Both kinds of separator are mixed, and each part below the root is spelled in another case
    // than on disk.
    EXPECT_EQ(sys::NativePath(root + "\\gfx\\sub/wall.bmp"), root + "/Gfx/Sub/Wall.BMP");
    // A part that exists nowhere keeps its spelling, and so does everything after it.
    EXPECT_EQ(sys::NativePath(root + "/GFX/New/Wall.bmp"), root + "/Gfx/New/Wall.bmp");
    // Reading a file goes through the same lookup, so the caller need not resolve the path first.
    EXPECT_EQ(sys::ReadWholeFile(root + "/gfx/SUB/wall.bmp").value(), "x");
}

TEST(NativePath, ExactSpellingWinsElseFirstInListingOrder) {
    TempDir dir;
    WriteFile(dir.path() / "abc", "lower");
    WriteFile(dir.path() / "ABC", "upper");
    std::string root = dir.path().string();
    // Either exact spelling finds its own file, although the other one matches as well when case
    // is ignored.
    EXPECT_EQ(sys::NativePath(root + "/abc"), root + "/abc");
    EXPECT_EQ(sys::NativePath(root + "/ABC"), root + "/ABC");
    EXPECT_EQ(sys::NativePath(root + "/Abc"), root + "/ABC");  // "ABC" lists before "abc"
}

TEST(NativePath, RelativePathsResolveFromWorkingFolder) {
    TempDir dir;
    fs::create_directories(dir.path() / "Data");
    // The working folder belongs to the whole process, so it is put back at the end for the tests
    // that follow.
    fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    // The leading "." stays and the missing x keeps its spelling; only "data" is resolved.
    EXPECT_EQ(sys::NativePath(".\\data/x"), "./Data/x");
    EXPECT_EQ(sys::NativePath("DATA"), "Data");
    fs::current_path(previous);
}

TEST(FileOperations, SameFileUnderAnyName) {
    TempDir dir;
    std::string root = dir.path().string();
    WriteFile(dir.path() / "a.bin", "x");
    WriteFile(dir.path() / "b.bin", "x");
    fs::create_symlink("a.bin", dir.path() / "link.bin");
    // The second path differs in separators, letter case and an extra "." part, yet leads to the
    // same file.
    EXPECT_TRUE(sys::IsSameFile(sys::Stat(root + "/a.bin"), sys::Stat(root + "\\.\\A.BIN")));
    EXPECT_TRUE(sys::IsSameFile(sys::Stat(root + "/a.bin"), sys::Stat(root + "/link.bin")));
    // Equal contents do not make two files the same.
    EXPECT_FALSE(sys::IsSameFile(sys::Stat(root + "/a.bin"), sys::Stat(root + "/b.bin")));
    // A missing file is not the same as anything, not even as itself.
    EXPECT_FALSE(sys::IsSameFile(sys::Stat(root + "/none"), sys::Stat(root + "/none")));
}

TEST(ListFolder, TellsFoldersAndSpecialFilesEvenBehindLinks) {
    TempDir dir;
    WriteFile(dir.path() / "file", "");
    fs::create_directory(dir.path() / "folder");
    // A FIFO and a device, each also a danger to a reader that expects an ordinary file, stand for
    // the special kinds.
    ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir.path() / "zero");
    fs::create_symlink("fifo", dir.path() / "fifo-link");
    fs::create_symlink("folder", dir.path() / "folder-link");
    fs::create_symlink("file", dir.path() / "file-link");
    fs::create_symlink("nowhere", dir.path() / "dangling");  // a file that will not open
    std::vector<std::string> kinds;
    // Kept in a variable so that the entries outlive the loop, which only refers to them through
    // value().
    auto entries = sys::ListFolder(dir.path().string());
    // A link is described by what it leads to; the dangling one, which leads nowhere, counts as a
    // file.
    for (const sys::FolderEntry& e : entries.value())
        kinds.push_back(e.name + (e.isFolder ? " folder" : e.isSpecial ? " special" : " file"));
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"dangling file", "fifo special", "fifo-link special", "file file",
                                        "file-link file", "folder folder", "folder-link folder", "zero special"}));
}

// None of these may block: a FIFO without a writer or reader opens at once
// and is refused.
TEST(OpenRegularFile, OpensRegularFilesOnly) {
    TempDir dir;
    std::string root = dir.path().string();
    WriteFile(dir.path() / "Table.csv", "old contents");
    fs::create_directory(dir.path() / "folder");
    ASSERT_EQ(mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir.path() / "zero");
    fs::create_symlink("fifo", dir.path() / "fifo-link");
    // "missing" is in this list only: opening it for writing would create the file.
    for (const char* refused : {"folder", "fifo", "zero", "fifo-link", "missing"})
        EXPECT_EQ(sys::OpenRegularFile(root + "/" + refused, "rb"), nullptr) << refused;
    for (const char* refused : {"folder", "fifo", "zero", "fifo-link"})
        EXPECT_EQ(sys::OpenRegularFile(root + "/" + refused, "wb"), nullptr) << refused;

    // The name on disk is "Table.csv", so this also goes through the case lookup.
    sys::File in = sys::OpenRegularFile(root + "/table.CSV", "rb");
    ASSERT_NE(in, nullptr);
    char bytes[3] = {};
    EXPECT_EQ(std::fread(bytes, 1, 3, in.get()), 3u);
    // Closed before the same file is opened for writing below.
    in.reset();
    EXPECT_EQ(std::string(bytes, 3), "old");

    sys::File out = sys::OpenRegularFile(root + "/table.csv", "wb");  // replaces the contents
    ASSERT_NE(out, nullptr);
    std::fputs("new", out.get());
    // Takes over the file and tells whether closing it worked, which matters as buffered bytes may
    // be written only then.
    EXPECT_TRUE(sys::CloseFile(std::move(out)));
    // The old file was found and replaced under its own spelling, instead of a second one named
    // "table.csv" being made.
    EXPECT_EQ(ReadFile(dir.path() / "Table.csv"), "new");
    out = sys::OpenRegularFile(root + "/folder\\made.txt", "wb");
    ASSERT_NE(out, nullptr);
    out.reset();
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "folder" / "made.txt"));
}

// The target folder of an extraction as another run or another user may
// have left it: nothing in it leads the written file anywhere else.
TEST(CreateFileBelow, NeverFollowsWhatTheFolderHolds) {
    // Each case names a path below "out" and the exact message expected. The refused ones cover a
    // link as a folder, a link as the file itself, a FIFO, a file where a folder is needed, a
    // folder where a file is needed, and a ".." part.
    struct Case {
        const char* relative;
        const char* problem;  // "" when the file is made
    } cases[] = {
        {"link/evil", "out/link is a link"},
        {"d/up/evil", "out/d/up is a link"},
        {"file-link", "out/file-link is a link"},
        {"d/fifo", "out/d/fifo is not a regular file"},
        {"d/plain/x", "out/d/plain is not a folder"},
        {"d/sub", "out/d/sub is not a regular file"},
        {"d/../escape", "the path d/../escape does not stay below out"},
        {"d/hard", ""},
        {"D\\New/x.txt", ""},
        {"d/plain", ""},
    };
    TempDir dir;
    fs::path out = dir.path() / "out";
    fs::path outside = dir.path() / "outside";
    fs::create_directories(out / "d" / "sub");
    fs::create_directories(outside);
    WriteFile(outside / "target", "kept");
    fs::create_directory_symlink(outside, out / "link");
    // From out/d this link leads to the folder that holds "out", so a file written through it
    // would appear there as "evil".
    fs::create_directory_symlink("../..", out / "d" / "up");
    fs::create_symlink(outside / "target", out / "file-link");
    ASSERT_EQ(mkfifo((out / "d" / "fifo").c_str(), 0644), 0);
    WriteFile(out / "d" / "plain", "old");
    // This name shares its data with outside/target, so writing into the existing file would
    // change the one outside too.
    fs::create_hard_link(outside / "target", out / "d" / "hard");

    // The cases give "out" as a relative path, which keeps the expected messages free of the
    // temporary folder's name.
    kvtest::InFolder in(dir.path());
    for (const Case& c : cases) {
        // A new text for each case, so that a message left by one cannot pass for the next one's.
        std::string problem;
        sys::File file = sys::CreateFileBelow("out", c.relative, problem);
        EXPECT_EQ(problem, c.problem) << c.relative;
        // A file comes back exactly when no problem is expected.
        EXPECT_EQ(file != nullptr, *c.problem == 0) << c.relative;
        if (file) {
            std::fputs("new", file.get());
            // Closes the file so that its bytes are on disk for the checks below.
            file.reset();
        }
    }
    EXPECT_EQ(ReadFile(outside / "target"), "kept");  // the hard link was replaced, not written through
    EXPECT_EQ(ReadFile(out / "d" / "hard"), "new");
    EXPECT_EQ(ReadFile(out / "d" / "New" / "x.txt"), "new");  // "D" found as "d"
    EXPECT_EQ(ReadFile(out / "d" / "plain"), "new");
    // The FIFO was refused and left in place, not replaced by a regular file.
    EXPECT_EQ(fs::status(out / "d" / "fifo").type(), fs::file_type::fifo);
    // Lists everything outside, so a file created through one of the links would show up whatever
    // its name.
    std::vector<std::string> outsideNames;
    for (const auto& e : fs::recursive_directory_iterator(dir.path() / "outside"))
        outsideNames.push_back(e.path().filename());
    EXPECT_EQ(outsideNames, std::vector<std::string>{"target"});
    EXPECT_FALSE(fs::exists(dir.path() / "evil"));
    EXPECT_FALSE(fs::exists(dir.path() / "escape"));
}

}  // namespace

TEST(FileOperations, ReplacingThroughALinkKeepsTheLinkAndAFailureKeepsTheFile) {
    TempDir dir;
    std::string root = dir.path().string();
    WriteFile(dir.path() / "real.bin", "old");
    std::filesystem::create_symlink("real.bin", dir.path() / "link.bin");
    // The new contents go to the file behind the link; replacing the name itself would turn the
    // link into a plain file and leave real.bin old.
    EXPECT_TRUE(sys::ReplaceFileAtomically(root + "/link.bin", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.bin"));
    EXPECT_EQ(ReadFile(dir.path() / "real.bin"), "new");

    // Linux fails every write to /dev/full as if the disk were full.
    std::filesystem::create_symlink("/dev/full", dir.path() / "full.bin");
    EXPECT_FALSE(sys::ReplaceFileAtomically(root + "/full.bin", "bytes"));
    // The failed attempt leaves no extra file in the folder, and the link is still listed.
    EXPECT_EQ(kvtest::EntryNames(sys::ListFolder(root)),
              (std::vector<std::string>{"full.bin", "link.bin", "real.bin"}));
}
