/*
 * Runs the kvcsv program on small trees and compares its whole output, exit status and the files
 * it leaves, then tests ConvertTable directly. One case calls ConvertTables in this process
 * instead, because it has to replace the folder reader. Expected .vsc contents come from
 * Scrambled, which uses the same key and mark as the converter, so one check against a literal
 * byte ties both to a fixed value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kvcsv/kvcsv.h"
#include "kvcsv/vsc_file.h"
#include "kvcsv/tests/vsc_bytes.h"
#include "sys/fs.h"
#include "test_support.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using kvtest::Fifo;
using kvtest::PutFile;
using kvtest::ReadFile;
using kvtest::Scrambled;
using kvtest::TempDir;
using kvtest::ToolPath;
using kvtest::WriteFile;

namespace {

// Printed at the start of each conversion run, so the full outputs expected below begin with it.
const std::string kBanner = "kvcsv\nThe output will be written to \ndata/\n";

TEST(Kvcsv, ConvertsBothWaysIntoData) {
    TempDir dir;
    PutFile(dir.path(), "TABLE.CSV", "a,b\r\n1,2\r\n");
    PutFile(dir.path(), "Tables/items.csv", "id,name\n7,axe\n");
    PutFile(dir.path(), "old.vsc", Scrambled("x,y\n"));
    // A name ending in '_' before its extension is passed over, and so is a folder ending in '_'
    // (old_ below); neither shows up in the output.
    PutFile(dir.path(), "draft_.csv", "never\n");
    PutFile(dir.path(), "maps.old/t.csv", "");
    PutFile(dir.path(), "x.txt", "not a table");
    PutFile(dir.path(), "old_/hidden.csv", "never\n");

    // The arguments must change nothing: the run still converts the tables and succeeds.
    kvtest::RunResult run = kvtest::Run(ToolPath("kvcsv"), {"ignored", "arguments"}, dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    // The order is part of the contract: maps.old, then the working folder's own files, then
    // Tables. TABLE.CSV appears in lower case, and folders below the root are joined with a
    // backslash but the file name with '/'.
    EXPECT_EQ(run.output, kBanner +
                              "Writing - data/.\\maps.old/t.csv\n"
                              "Writing - data/./old.vsc\n"
                              "Writing - data/./table.csv\n"
                              "Writing - data/.\\Tables/items.csv\n");
    fs::path data = dir.path() / "data";
    EXPECT_EQ(ReadFile(data / "table.vsc"), Scrambled("a,b\r\n1,2\r\n"));
    EXPECT_EQ(ReadFile(data / "Tables" / "items.vsc"), Scrambled("id,name\n7,axe\n"));
    EXPECT_EQ(ReadFile(data / "old.csv"), "x,y\n");
    // An empty table still gets the four characters of the mark.
    EXPECT_EQ(ReadFile(data / "maps.old" / "t.vsc"), "CVSC");
    EXPECT_TRUE(fs::is_directory(data / "maps"));  // the folder name is cut at its dot too
    EXPECT_FALSE(fs::exists(data / "draft_.vsc"));
    EXPECT_FALSE(fs::exists(data / "old_"));
    // 'a' is 0x61, and 0x61 XOR 0xA7 is 0xC6. A changed key fails here, while the comparisons
    // through Scrambled would follow the change unnoticed.
    EXPECT_EQ(Scrambled("a").substr(4), "\xC6");

    // A second run leaves its own output alone instead of nesting it deeper.
    run = kvtest::Run(ToolPath("kvcsv"), {}, dir.path());
    // The walk now meets .\data/table.vsc and the rest of the first run's output. Without the
    // check in IsInOutputFolder it would announce targets starting with data/.\data.
    EXPECT_EQ(run.output.substr(kBanner.size()).find("data/.\\data"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(data / "data"));
    EXPECT_EQ(ReadFile(data / "table.vsc"), Scrambled("a,b\r\n1,2\r\n"));
}

TEST(Kvcsv, OutputFolderIsFoundInAnyLetterCase) {
    TempDir dir;
    // The existing folder is spelled Data, while the program's prefix is data/. The file
    // earlier.vsc must not be converted, and the new table must land in this same folder.
    PutFile(dir.path(), "Data/earlier.vsc", Scrambled("old"));
    PutFile(dir.path(), "new.csv", "n\n");
    kvtest::RunResult run = kvtest::Run(ToolPath("kvcsv"), {}, dir.path());
    EXPECT_EQ(run.output, kBanner + "Writing - data/./new.csv\n");
    EXPECT_EQ(ReadFile(dir.path() / "Data" / "new.vsc"), Scrambled("n\n"));
}

TEST(Kvcsv, FailedTablesAreNamedAndTheRunGoesOn) {
    KV_SKIP_ON_WINDOWS("needs a symbolic link, which wine cannot make");
    TempDir dir;
    PutFile(dir.path(), "a.csv", "1\n");
    // A link to nothing gets through the walk and fails only when ConvertTable opens it, so its
    // "Writing" line comes before the error.
    fs::create_symlink("nowhere.csv", dir.path() / "gone.csv");
    PutFile(dir.path(), "stuck.csv", "2\n");
    fs::create_directories(dir.path() / "data" / "stuck.vsc");  // a folder where the target goes
    PutFile(dir.path(), "z.csv", "3\n");
    kvtest::RunResult run = kvtest::Run(ToolPath("kvcsv"), {}, dir.path());
    // One failure is enough for status 1, even though z.csv is converted after it.
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, kBanner +
                              "Writing - data/./a.csv\n"
                              "Writing - data/./gone.csv\n"
                              "Error: could not open ./gone.csv for reading\n"
                              "Writing - data/./stuck.csv\n"
                              "Error: could not open data/./stuck.vsc for writing\n"
                              "Writing - data/./z.csv\n");
    EXPECT_EQ(ReadFile(dir.path() / "data" / "z.vsc"), Scrambled("3\n"));
}

// Hostile trees: each refused table or unreachable folder is an error, the
// rest is converted, and the run ends (a loop, a FIFO or /dev/zero would
// hang it). Refused files that are not tables are none of kvcsv's business.
TEST(Kvcsv, RefusedEntriesAreErrors) {
    KV_SKIP_ON_WINDOWS("needs a FIFO, a link to /dev/zero and a name holding a backslash");
    TempDir dir;
    fs::path src = dir.path() / "src" / "data";
    PutFile(src, "t.csv", "1");
    Fifo(src / "h/x.csv");
    // Refused like x.csv beside it, but absent from the expected output because TableWalkFailed
    // drops files that are not tables.
    Fifo(src / "h/y.wal");
    fs::create_symlink("/dev/zero", src / "zero.csv");
    PutFile(src, "..\\..\\pwn.csv", "own");
    // These two names differ only in letter case and would share one target. The first is
    // converted and the second refused, so a.vsc must hold "first".
    PutFile(src, "h2/A.csv", "first");
    PutFile(src, "h2/a.csv", "second");
    fs::create_directories(src / "d");
    // The link is resolved from d, so it leads back to the folder where the walk began.
    fs::create_directory_symlink("..", src / "d/up1");
    kvtest::RunResult run = kvtest::Run(ToolPath("kvcsv"), {}, src, 60);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, kBanner +
                              "Error: ./..\\..\\pwn.csv: name holds a backslash\n"
                              "Error: .\\d\\up1: folder loops back to .\n"
                              "Error: .\\h/x.csv: not a regular file\n"
                              "Writing - data/.\\h2/a.csv\n"
                              "Error: .\\h2/a.csv: same name as .\\h2/A.csv\n"
                              "Writing - data/./t.csv\n"
                              "Error: ./zero.csv: not a regular file\n");
    EXPECT_EQ(ReadFile(src / "data/h2/a.vsc"), Scrambled("first"));
    EXPECT_EQ(ReadFile(src / "data/t.vsc"), Scrambled("1"));
    // Looks through the whole temporary tree, not just data, since an escaped file could be in any
    // folder above it.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        EXPECT_NE(entry.path().filename(), "pwn.vsc") << entry.path();
}

// Root lists every folder, so the folder that cannot be listed is played
// through the file-system layer here, and run as a user without privileges
// below.
TEST(Kvcsv, FolderThatCannotBeListedIsAnError) {
    TempDir dir;
    PutFile(dir.path(), "a.csv", "1");
    PutFile(dir.path(), "locked/t.csv", "2");
    KvcsvState state;
    // ConvertTables runs in this process here, so its messages are collected in a stream that can
    // be read back.
    state.console.out = kvtest::ScratchStream();
    {
        // ConvertTables walks ".", so the tree has to be the working folder during the call.
        kvtest::InFolder in(dir.path());
        // Only locked is reported as unreadable; other folders are listed from the disk as usual.
        state.folderReader = [](const std::string& native) -> std::optional<std::vector<sys::FolderEntry>> {
            if (native == "./locked" || native == ".\\locked") return std::nullopt;  // Linux, Windows
            return sys::ReadFolderFromDisk(native);
        };
        EXPECT_EQ(ConvertTables(state), 1);
    }
    std::string output = kvtest::ReadBack(state.console.out);
    std::fclose(state.console.out);
    // Both runs must give this same text, whether the refusal is simulated or comes from real
    // permissions. The table inside locked is not mentioned, since the walk never sees it.
    const std::string expected = kBanner + "Writing - data/./a.csv\nError: .\\locked: folder cannot be listed\n";
    EXPECT_EQ(output, expected);

    fs::permissions(dir.path() / "locked", fs::perms::none);
    // Removes the first run's output so that the second starts from the same tree.
    fs::remove_all(dir.path() / "data");
    std::optional<kvtest::RunResult> run = kvtest::RunUnprivileged(ToolPath("kvcsv"), {}, dir.path(), dir.path(), 60);
    // Given back before the skip and the checks, so the folder can be listed and deleted again
    // whichever way the test ends.
    fs::permissions(dir.path() / "locked", fs::perms::owner_all);
    if (!run) GTEST_SKIP() << "no way to run without privileges";
    EXPECT_EQ(run->exitStatus, 1);
    EXPECT_EQ(run->output, expected);
}

TEST(VscFile, RoundTripGivesTheTableBack) {
    TempDir dir;
    std::string table;
    // 600 bytes run through all 256 byte values at least twice, so zero bytes, line ends and bytes
    // above 127 must survive both conversions.
    for (int i = 0; i < 600; ++i) table += char(i % 256);
    WriteFile(dir.path() / "t.csv", table);
    ASSERT_TRUE(ConvertTable(dir / "t.csv", dir / "t.vsc", TableDirection::CsvToVsc));
    ASSERT_TRUE(ConvertTable(dir / "t.vsc", dir / "back.csv", TableDirection::VscToCsv));
    EXPECT_EQ(ReadFile(dir.path() / "t.vsc"), Scrambled(table));
    EXPECT_EQ(ReadFile(dir.path() / "back.csv"), table);

    // The magic is dropped unread, whatever it holds; a file shorter than it gives an empty table.
    WriteFile(dir.path() / "odd.vsc", "ABCD" + Scrambled("q").substr(4));
    // Two bytes are fewer than the mark, so skipping it uses up the file and nothing is left to
    // copy; that counts as success.
    WriteFile(dir.path() / "short.vsc", "CV");
    ASSERT_TRUE(ConvertTable(dir / "odd.vsc", dir / "odd.csv", TableDirection::VscToCsv));
    ASSERT_TRUE(ConvertTable(dir / "short.vsc", dir / "short.csv", TableDirection::VscToCsv));
    EXPECT_EQ(ReadFile(dir.path() / "odd.csv"), "q");
    EXPECT_EQ(ReadFile(dir.path() / "short.csv"), "");
}

TEST(VscFile, FailureNamesTheFile) {
    TempDir dir;
    // The source is opened before the target, so the message names the missing source.
    EXPECT_EQ(ConvertTable(dir / "none.csv", dir / "t.vsc", TableDirection::CsvToVsc).Why(),
              "could not open " + (dir / "none.csv") + " for reading");
    WriteFile(dir.path() / "t.csv", "1");
    fs::create_directory(dir.path() / "t.vsc");
    EXPECT_EQ(ConvertTable(dir / "t.csv", dir / "t.vsc", TableDirection::CsvToVsc).Why(),
              "could not open " + (dir / "t.vsc") + " for writing");
}

}  // namespace
