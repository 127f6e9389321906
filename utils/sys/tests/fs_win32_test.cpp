// The file-system layer's Windows behaviour: folder identity, device names,
// reparse points (junctions, symbolic links) never followed when a file is
// made below a folder. The POSIX counterparts are in fs_posix_test.cpp.
#include "sys/fs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "test_support.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using kvtest::ReadFile;
using kvtest::TempDir;
using kvtest::WriteFile;

namespace {

TEST(FileOperations, FoldersAndFilesHaveAnIdentityOfTheirOwn) {
    TempDir dir;
    std::string root = dir.path().string();
    fs::create_directories(dir.path() / "a" / "b");
    WriteFile(dir.path() / "a" / "f.bin", "x");
    sys::FileStatus a = sys::Stat(root + "\\a");
    sys::FileStatus b = sys::Stat(root + "\\a\\b");
    // Zero is no usable identity here: if every entry reported it, unrelated files could not be
    // told apart.
    EXPECT_NE(a.inode, 0u);
    EXPECT_FALSE(sys::IsSameFile(a, b));
    // The path goes into b and back out, so after folding the dots and ignoring case it names the
    // folder a again.
    EXPECT_TRUE(sys::IsSameFile(a, sys::Stat(root + "\\A\\.\\b\\..")));
    EXPECT_TRUE(sys::IsSameFile(sys::Stat(root + "\\a\\f.bin"), sys::Stat(root + "/A/F.BIN")));
    EXPECT_FALSE(sys::IsSameFile(sys::Stat(root + "\\a\\f.bin"), a));
}

TEST(FileOperations, AFileIsKnownByItsIdentityUnderAnyName) {
    TempDir dir;
    std::string root = dir.path().string();
    WriteFile(dir.path() / "f.bin", "abc");
    // Same bytes and size as f.bin, so only the identity can tell the two apart.
    WriteFile(dir.path() / "g.bin", "abc");
    // A hard link is a second name for the same file, not a copy; both names must therefore report
    // one identity.
    fs::create_hard_link(dir.path() / "f.bin", dir.path() / "link.bin");
    sys::FileStatus f = sys::Stat(root + "\\f.bin");
    EXPECT_EQ(f.kind, sys::EntryKind::File);
    EXPECT_EQ(f.size, 3u);
    EXPECT_TRUE(sys::IsSameFile(f, sys::Stat(root + "\\link.bin")));
    EXPECT_FALSE(sys::IsSameFile(f, sys::Stat(root + "\\g.bin")));
    EXPECT_FALSE(sys::IsSameFile(f, sys::Stat(root + "\\missing.bin")));
    // Windows would open NUL as a device in any folder, but Stat reports only what is stored on
    // disk.
    EXPECT_EQ(sys::Stat(root + "\\NUL").kind, sys::EntryKind::Missing);
    // A file that is gone by the time it is compared is no longer the same.
    fs::remove(dir.path() / "link.bin");
    // Taken while f.bin, by now the file's last name, still exists; the removal comes after it.
    sys::FileStatus gone = sys::Stat(root + "\\f.bin");
    fs::remove(dir.path() / "f.bin");
    // A status does not even equal itself once its file is gone, so matching stored numbers are
    // not enough for IsSameFile. Callers must compare while the files still exist.
    EXPECT_FALSE(sys::IsSameFile(gone, gone));
}

TEST(StoredSpelling, SpellsExistingPartsAsStored) {
    TempDir dir;
    fs::create_directories(dir.path() / "Gfx" / "Sub");
    // Makes the temporary folder the current one, so that the relative paths below resolve inside
    // it.
    kvtest::InFolder in(dir.path());
    // Gfx and Sub exist and take their stored case. From the first missing part on, "new\\x.bmp"
    // stays as typed, and each separator keeps the form it was given in.
    EXPECT_EQ(sys::StoredSpelling("gfx\\SUB/new\\x.bmp"), "Gfx\\Sub/new\\x.bmp");
    EXPECT_EQ(sys::StoredSpelling(".\\GFX"), ".\\Gfx");
}

TEST(OpenRegularFile, OpensFilesOnDiskOnly) {
    TempDir dir;
    std::string root = dir.path().string();
    WriteFile(dir.path() / "Table.csv", "old contents");
    fs::create_directory(dir.path() / "folder");
    // A device name is refused in any case and with an ending, so nul.txt fails just as NUL does.
    // Folders and missing files give the same null result.
    for (const char* refused : {"folder", "missing", "NUL", "con", "nul.txt"})
        EXPECT_EQ(sys::OpenRegularFile(root + "\\" + refused, "rb"), nullptr) << refused;
    // The refusal matters more for writing: opening con.csv as a device would send the output
    // there instead of into a file.
    for (const char* refused : {"folder", "NUL", "con.csv"})
        EXPECT_EQ(sys::OpenRegularFile(root + "\\" + refused, "wb"), nullptr) << refused;
    // The name differs from Table.csv in case only, so the existing file is emptied and keeps its
    // stored spelling.
    sys::File out = sys::OpenRegularFile(root + "\\table.CSV", "wb");  // replaces the contents
    ASSERT_NE(out, nullptr);
    std::fputs("new\n", out.get());
    // CloseFile takes the handle over. It must run before the file is read back, because the text
    // may still sit in the stream's buffer.
    EXPECT_TRUE(sys::CloseFile(std::move(out)));
    EXPECT_EQ(ReadFile(dir.path() / "Table.csv"), "new\n");  // no CR: files keep their bytes
}

// The message names the first offending part, as in "d/aux.txt/x", where the folder is at fault
// and not the file. A path that starts at a root is refused as a whole instead.
TEST(CreateFileBelow, RefusesNamesWindowsWouldChange) {
    struct Case {
        const char* relative;
        const char* problem;
    } cases[] = {
        {"d/CON", "the name CON is a device name"},
        {"d/aux.txt/x", "the name aux.txt is a device name"},
        {"d/x.txt:stream", "the name x.txt:stream holds a ':'"},
        {"C:/x", "the name C: holds a ':'"},
        {"d/dot.", "the name dot. ends in a dot or a blank"},
        {"\\\\server\\share\\x", "the path \\\\server\\share\\x does not stay below out"},
        {"d/fine.txt", ""},
    };
    TempDir dir;
    // Only out is made beforehand. The folder d is left to CreateFileBelow, which the check for
    // fine.txt at the end relies on.
    fs::create_directories(dir.path() / "out");
    kvtest::InFolder in(dir.path());
    for (const Case& c : cases) {
        std::string problem;
        sys::File file = sys::CreateFileBelow("out", c.relative, problem);
        EXPECT_EQ(problem, c.problem) << c.relative;
        // A file is handed out exactly when the problem text stays empty, so callers may test
        // either one.
        EXPECT_EQ(file != nullptr, *c.problem == 0) << c.relative;
    }
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "out" / "d" / "fine.txt"));
}

// A folder link (a symbolic link or a junction: both are reparse points)
// planted in the target folder is refused, never followed.
TEST(CreateFileBelow, NeverFollowsAReparsePoint) {
    TempDir dir;
    fs::path out = dir.path() / "out";
    // Lies beside out, not in it, so any change here means that a link was followed.
    fs::path outside = dir.path() / "outside";
    fs::create_directories(out / "d");
    fs::create_directories(outside);
    WriteFile(outside / "target", "kept");
    std::error_code failed;
    // Taking the error code keeps a refusal from throwing; the test is then skipped, not failed.
    // Windows may refuse links to accounts without the right to make them.
    fs::create_directory_symlink(outside, out / "link", failed);
    // wine (8.0) makes no symbolic links; a real Windows does.
    if (failed) GTEST_SKIP() << "this system cannot make a folder link: " << failed.message();
    fs::create_symlink(outside / "target", out / "d" / "file-link", failed);
    if (failed) GTEST_SKIP() << "this system cannot make a file link: " << failed.message();
    kvtest::InFolder in(dir.path());
    struct Case {
        const char* relative;
        const char* problem;
    } cases[] = {
        {"link/evil", "out/link is a link"},
        {"d/file-link", "out/d/file-link is a link"},
        {"d/new", ""},
    };
    // The first case has a link as a folder on the way, the second as the file itself, and the
    // third shows that plain names beside a link still work. The message gives the path up to the
    // link, starting from out.
    for (const Case& c : cases) {
        std::string problem;
        sys::File file = sys::CreateFileBelow("out", c.relative, problem);
        EXPECT_EQ(problem, c.problem) << c.relative;
        // Writing makes a followed link visible: "new" would then replace "kept" in the outside
        // file.
        if (file) std::fputs("new", file.get());
    }
    EXPECT_EQ(ReadFile(outside / "target"), "kept");
    EXPECT_FALSE(fs::exists(outside / "evil"));
}

}  // namespace
