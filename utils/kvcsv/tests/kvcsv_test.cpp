#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kvcsv/vsc_file.h"
#include "kvcsv/tests/vsc_bytes.h"
#include "test_support.h"
#include "treewalk/tests/tree_fixture.h"

namespace fs = std::filesystem;
using kvtest::PutFile;
using kvtest::ReadFile;
using kvtest::Scrambled;
using kvtest::TempDir;
using kvtest::ToolPath;
using kvtest::WriteFile;

namespace {

const std::string kBanner = "kvcsv\nThe output will be written to \ndata/\n";

TEST(Kvcsv, ConvertsBothWaysIntoData) {
    TempDir dir;
    PutFile(dir.path(), "TABLE.CSV", "a,b\r\n1,2\r\n");
    PutFile(dir.path(), "Tables/items.csv", "id,name\n7,axe\n");
    PutFile(dir.path(), "old.vsc", Scrambled("x,y\n"));
    PutFile(dir.path(), "draft_.csv", "never\n");
    PutFile(dir.path(), "maps.old/t.csv", "");
    PutFile(dir.path(), "x.txt", "not a table");
    PutFile(dir.path(), "old_/hidden.csv", "never\n");

    kvtest::RunResult run = kvtest::Run(ToolPath("kvcsv"), {"ignored", "arguments"}, dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, kBanner +
                              "Writing - data/.\\maps.old/t.csv\n"
                              "Writing - data/./old.vsc\n"
                              "Writing - data/./table.csv\n"
                              "Writing - data/.\\Tables/items.csv\n");
    fs::path data = dir.path() / "data";
    EXPECT_EQ(ReadFile(data / "table.vsc"), Scrambled("a,b\r\n1,2\r\n"));
    EXPECT_EQ(ReadFile(data / "Tables" / "items.vsc"), Scrambled("id,name\n7,axe\n"));
    EXPECT_EQ(ReadFile(data / "old.csv"), "x,y\n");
    EXPECT_EQ(ReadFile(data / "maps.old" / "t.vsc"), "CVSC");
    EXPECT_TRUE(fs::is_directory(data / "maps"));  // the folder name is cut at its dot too
    EXPECT_FALSE(fs::exists(data / "draft_.vsc"));
    EXPECT_FALSE(fs::exists(data / "old_"));
    EXPECT_EQ(Scrambled("a").substr(4), "\xC6");

    // A second run leaves its own output alone instead of nesting it deeper.
    run = kvtest::Run(ToolPath("kvcsv"), {}, dir.path());
    EXPECT_EQ(run.output.substr(kBanner.size()).find("data/.\\data"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(data / "data"));
    EXPECT_EQ(ReadFile(data / "table.vsc"), Scrambled("a,b\r\n1,2\r\n"));
}

TEST(Kvcsv, OutputFolderIsFoundInAnyLetterCase) {
    TempDir dir;
    PutFile(dir.path(), "Data/earlier.vsc", Scrambled("old"));
    PutFile(dir.path(), "new.csv", "n\n");
    kvtest::RunResult run = kvtest::Run(ToolPath("kvcsv"), {}, dir.path());
    EXPECT_EQ(run.output, kBanner + "Writing - data/./new.csv\n");
    EXPECT_EQ(ReadFile(dir.path() / "Data" / "new.vsc"), Scrambled("n\n"));
}

TEST(Kvcsv, FailedTablesAreNamedAndTheRunGoesOn) {
    TempDir dir;
    PutFile(dir.path(), "a.csv", "1\n");
    fs::create_symlink("nowhere.csv", dir.path() / "gone.csv");
    PutFile(dir.path(), "stuck.csv", "2\n");
    fs::create_directories(dir.path() / "data" / "stuck.vsc");  // a folder where the target goes
    PutFile(dir.path(), "z.csv", "3\n");
    kvtest::RunResult run = kvtest::Run(ToolPath("kvcsv"), {}, dir.path());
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

TEST(VscFile, RoundTripGivesTheTableBack) {
    TempDir dir;
    std::string table;
    for (int i = 0; i < 600; ++i) table += char(i % 256);
    WriteFile(dir.path() / "t.csv", table);
    std::FILE* console = std::tmpfile();
    ASSERT_TRUE(ConvertTable(dir / "t.csv", dir / "t.vsc", TableDirection::CsvToVsc, console));
    ASSERT_TRUE(ConvertTable(dir / "t.vsc", dir / "back.csv", TableDirection::VscToCsv, console));
    EXPECT_EQ(ReadFile(dir.path() / "t.vsc"), Scrambled(table));
    EXPECT_EQ(ReadFile(dir.path() / "back.csv"), table);
    EXPECT_EQ(std::ftell(console), 0);  // nothing to report
    std::fclose(console);

    // The magic is dropped unread, whatever it holds; a file shorter than it gives an empty table.
    WriteFile(dir.path() / "odd.vsc", "ABCD" + Scrambled("q").substr(4));
    WriteFile(dir.path() / "short.vsc", "CV");
    console = std::tmpfile();
    ASSERT_TRUE(ConvertTable(dir / "odd.vsc", dir / "odd.csv", TableDirection::VscToCsv, console));
    ASSERT_TRUE(ConvertTable(dir / "short.vsc", dir / "short.csv", TableDirection::VscToCsv, console));
    std::fclose(console);
    EXPECT_EQ(ReadFile(dir.path() / "odd.csv"), "q");
    EXPECT_EQ(ReadFile(dir.path() / "short.csv"), "");
}

}  // namespace
