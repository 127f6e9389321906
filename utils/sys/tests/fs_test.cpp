/*
 * Checks the file layer against trees built on disk: listing order, wildcard search, lookups in
 * another letter case, copying, replacing, whole-file reads, and the names Windows would alter.
 * The tests that need files each plant them in a TempDir of their own, mostly through
 * std::filesystem and WriteFile, then query them through the sys functions with mixed slashes and
 * letter cases. Failure comes back as a value (no list, false, a null file or a kind of Missing),
 * and the tests check that value.
 */
#include "sys/fs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "test_support.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using kvtest::ReadFile;
using kvtest::TempDir;
using kvtest::WriteFile;

namespace {

TEST(ListingOrder, UppercaseComparisonThenBytes) {
    TempDir dir;
    // Folded to capitals, a.txt, aB and a_z part at their second byte: '.' is 0x2E, 'B' is 0x42
    // and '_' is 0x5F, which gives their order. A is a prefix of all three and so comes before
    // them.
    for (const char* name : {"b", "a_z", "A", "aB", "_x", "[y", "~", "a.txt"}) WriteFile(dir.path() / name, "");
    // A folder is sorted among the files by its name, not grouped apart; the slash in "Sub/" only
    // marks its kind.
    fs::create_directory(dir.path() / "Sub");
    // '_' (0x5F) and '[' (0x5B) sort after the capital letters, as on NTFS.
    EXPECT_EQ(kvtest::EntryNames(sys::ListFolder(dir.path().string())),
              (std::vector<std::string>{"A", "a.txt", "aB", "a_z", "b", "Sub/", "[y", "_x", "~"}));
}

TEST(ListingOrder, MissingFolderCannotBeListed) {
    TempDir dir;
    // Callers must test for a value before walking the entries, since a folder that cannot be read
    // yields none.
    EXPECT_FALSE(sys::ListFolder(dir / "none").has_value());
}

// Case is ignored, '*' may stand for nothing (".bmp" fits "*.bmp"), and '?' needs exactly one
// character, so "ac" fails "a?c". "*.*" is special: it also takes "noext", which has no dot at
// all. The pattern must cover the whole name, hence the refusal of "wall.bmpx".
TEST(Wildcard, MatchesLikeWindows) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"wall.bmp", "*.bmp", true}, {"WALL.BMP", "*.bmp", true}, {"wall.bmpx", "*.bmp", false},
        {"bmp", "*.bmp", false},     {".bmp", "*.bmp", true},     {"noext", "*.*", true},
        {"a.b.c", "*.*", true},      {"abc", "a?c", true},        {"ac", "a?c", false},
        {"x.tar.gz", "*.gz", true},  {"a.csv", "*.vsc", false},   {"anything", "*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::MatchesWildcard(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST(FindEntries, FiltersByPatternInListingOrder) {
    TempDir dir;
    for (const char* name : {"b.BMP", "a.bmp", "c.txt", "colormap.bmp"}) WriteFile(dir.path() / name, "");
    fs::create_directory(dir.path() / "d.bmp");
    // The text after the last separator is the pattern, the rest the folder. Folders are matched
    // too, so d.bmp is found and c.txt alone drops out.
    EXPECT_EQ(kvtest::EntryNames(sys::FindEntries(dir.path().string() + "\\*.bmp")),
              (std::vector<std::string>{"a.bmp", "b.BMP", "colormap.bmp", "d.bmp/"}));
    // Even a catch-all pattern gives no value, rather than an empty list, when the folder itself
    // is missing.
    EXPECT_FALSE(sys::FindEntries(dir / "missing/*.*").has_value());
}

TEST(FileOperations, StatMakeCopyReplace) {
    TempDir dir;
    std::string root = dir.path().string();
    EXPECT_EQ(sys::Stat(root + "/x").kind, sys::EntryKind::Missing);
    EXPECT_TRUE(sys::MakeFolder(root + "\\New"));
    EXPECT_FALSE(sys::MakeFolder(root + "/new"));  // exists already, in another spelling
    EXPECT_EQ(sys::Stat(root + "/NEW").kind, sys::EntryKind::Folder);

    // The explicit length 3 keeps the zero byte and the b after it; a plain C string would end
    // after the first a.
    WriteFile(dir.path() / "a.bin", std::string("a\0b", 3));
    // Both the source file and the target folder are resolved to their stored names, a.bin and
    // New, while b.bin does not exist yet and is created.
    EXPECT_TRUE(sys::CopyFile(root + "/A.BIN", root + "/new\\b.bin"));
    EXPECT_EQ(ReadFile(dir.path() / "New" / "b.bin"), std::string("a\0b", 3));
    auto status = sys::Stat(root + "/new/b.bin");
    EXPECT_EQ(status.kind, sys::EntryKind::File);
    EXPECT_EQ(status.size, 3u);
    EXPECT_FALSE(sys::CopyFile(root + "/missing", root + "/c.bin"));
    // On Linux fopen can open a folder for reading, so OpenFile has to turn folders away itself.
    EXPECT_EQ(sys::OpenFile(root + "/new", "rb"), nullptr);

    EXPECT_TRUE(sys::ReplaceFileAtomically(root + "/a.bin", "new"));
    EXPECT_EQ(ReadFile(dir.path() / "a.bin"), "new");
    // The full listing shows that the failed copy left no c.bin and the replacement left no helper
    // file beside a.bin.
    EXPECT_EQ(kvtest::EntryNames(sys::ListFolder(root)), (std::vector<std::string>{"a.bin", "New/"}));
}

TEST(FileOperations, ReadWholeFileIntoReusesOneBuffer) {
    TempDir dir;
    std::string root = dir.path().string();
    std::string big(200000, '\0');
    // The factor 7 alone would repeat every 256 bytes. The i / 251 term shifts the pattern as it
    // goes, so a block read twice or put in the wrong place changes the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 + i / 251);
    std::vector<std::uint8_t> bytes;
    // Larger, smaller, empty, larger again: each read gives exactly the file.
    for (const std::string& content : {big, std::string("ab\0c", 4), std::string(), big.substr(5)}) {
        WriteFile(dir.path() / "f.bin", content);
        // The same vector goes into each round, so bytes left over from the 200000-byte content
        // would show up after the 4-byte one.
        ASSERT_TRUE(sys::ReadWholeFileInto(root + "\\F.BIN", bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    }
    EXPECT_FALSE(sys::ReadWholeFileInto(root + "/missing", bytes));
    EXPECT_FALSE(sys::ReadWholeFileInto(root, bytes));  // a folder does not open
}

// An empty problem means the name is kept as given. A device name counts up to its first dot, in
// any case and with blanks after it, so "aux.tar.gz" is refused but "x.con" is not. That check
// wins over the one for endings: "PRN " is reported as a device, not for its blank. Only one digit
// from 1 to 9 makes a port, as COM0 and COM10 show.
TEST(WindowsNameProblem, NamesWindowsWouldNotKeepAsGiven) {
    struct Case {
        const char* part;
        const char* problem;
    } cases[] = {
        {"CON", "is a device name"},
        {"con.txt", "is a device name"},
        {"Nul", "is a device name"},
        {"aux.tar.gz", "is a device name"},
        {"PRN ", "is a device name"},
        {"COM1", "is a device name"},
        {"lpt9.wal", "is a device name"},
        {"file.txt:stream", "holds a ':'"},
        {"C:", "holds a ':'"},
        {"name.", "ends in a dot or a blank"},
        {"name ", "ends in a dot or a blank"},
        {"tab\there", "holds a character Windows does not allow in names"},
        {"what?", "holds a character Windows does not allow in names"},
        {"a<b>c", "holds a character Windows does not allow in names"},
        {"say\"so\"", "holds a character Windows does not allow in names"},
        {"pipe|", "holds a character Windows does not allow in names"},
        {"star*", "holds a character Windows does not allow in names"},
        {"COM0", ""},
        {"COM10", ""},
        {"console", ""},
        {"LPT", ""},
        {"nul_", ""},
        {"x.con", ""},
        {"wall.wal", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(sys::WindowsNameProblem(c.part), c.problem) << c.part;
}

}  // namespace
