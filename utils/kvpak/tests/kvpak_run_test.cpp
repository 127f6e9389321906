// kvpak run as a program in a source tree, and its archives read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kvcsv/tests/vsc_bytes.h"
#include "test_bytes.h"
#include "test_support.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace kvtest;

namespace {

// Most runs below compare their whole output, so this text has to match what kvpak prints byte for
// byte, down to the blank after "written to" and the empty line at the end. It is printed before
// any work starts, even when the archive then cannot be opened, which is why the expected outputs
// begin with it.
const std::string kBanner =
    "kvpak must now be run from from the /src/data directory\n"
    "The output will be written to \n"
    "   ../../dst/base\n"
    "   ../../dst/models\n"
    "   ../../dst/maps\n"
    "Which represent the components used by the InstallShield project\n"
    "\n";

// A game tree: the working folder src/data, the output dst beside src.
struct GameTree {
    // Members are initialised in the order they are declared, and data and dst are built from
    // dir.path(), so dir has to stay first.
    TempDir dir;
    fs::path data = dir.path() / "src" / "data";
    fs::path dst = dir.path() / "dst";
    // Creates src/data but not dst: the output folders are left for kvpak to make, unless a test
    // puts something in their place beforehand.
    GameTree() { fs::create_directories(data); }
    // Runs the program with src/data as its working folder, because its default output paths are
    // relative to it: ../../dst leads from src/data up to the temporary folder and from there into
    // dst.
    RunResult Kvpak(const std::vector<std::string>& args = {}) { return Run(ToolPath("kvpak"), args, data); }
};

// A run without arguments has four stages, printed one after the other: the copy of loose files,
// then pak1 with the base files, pak2 with the maps and pak3 with the models. The input files are
// chosen to meet different rules of these stages, so a file added here can change the expected
// text of several of them.
TEST(KvpakRun, DefaultRunWritesLooseFilesAndThreeArchives) {
    GameTree tree;
    PutFile(tree.data, "a.csv", "x,y\n1,2\n");
    PutFile(tree.data, "music/theme.mp3", "ID3 music");
    // Covers two rules at once: the entry's name is written in lower case, and ten equal letters
    // shrink from 10 bytes to 3, printed as 3 * 100 / 10 = 30 percent.
    PutFile(tree.data, "pics/Wall.BMP", std::string(10, 'a'));
    // The 200 zero bytes are stored as 5. That is 2.5 percent, and the output says 2, so the
    // percentage is cut off and not rounded.
    PutFile(tree.data, "maps/m1.bsp", std::string(200, '\0'));
    PutFile(tree.data, "models/guy.kvm", "KVM1");
    // The base stage denies this file and no other stage takes it, so it is named once in the
    // output and ends up nowhere.
    PutFile(tree.data, "game.cfg", "set a 1\n");
    PutFile(tree.data, "readme.txt", "");
    // A folder or file whose name, without its extension, ends in an underscore is passed over
    // silently: the expected output has no line for it, not even a denied one.
    PutFile(tree.data, "old_/skip.txt", "never");
    PutFile(tree.data, "draft_.csv", "never");

    // The sizes in the statistics run on from archive to archive while the file count starts
    // again. Raw sizes go 10, 10 + 200 = 210, 210 + 4 = 214; stored sizes go 3, 3 + 5 = 8, 8 + 4 =
    // 12; the counts are 2, 1 and 1.
    const std::string expected = kBanner +
                                 "../../dst/base/data/.\n"
                                 "File Allowed - ./a.csv\n"
                                 "Directory - ../../dst/base/data/./a.csv\n"
                                 "File Allowed - .\\music/theme.mp3\n"
                                 "Directory - ../../dst/base/data/.\\music/theme.mp3\n"
                                 "\n"
                                 "File Denied - ./a.csv\n"
                                 "File Denied - ./game.cfg\n"
                                 "File Denied - .\\maps/m1.bsp\n"
                                 "File Denied - .\\models/guy.kvm\n"
                                 "File Denied - .\\music/theme.mp3\n"
                                 "\n"
                                 "File Size  - 10 3\n"
                                 "Compressed - .\\pics/wall.bmp (30 percent)\n"
                                 "Adding file - pics/wall.bmp\n"
                                 "Adding file - readme.txt\n"
                                 "\n" +
                                 PakStatistics(2, 10, 3, 0) +
                                 "No Errors\n"
                                 "File Allowed - .\\maps/m1.bsp\n"
                                 "\n"
                                 "File Size  - 200 5\n"
                                 "Compressed - .\\maps/m1.bsp (2 percent)\n"
                                 "Adding file - maps/m1.bsp\n"
                                 "\n" +
                                 PakStatistics(1, 210, 8, 4) +
                                 "No Errors\n"
                                 "File Allowed - .\\models/guy.kvm\n"
                                 "Adding file - models/guy.kvm\n"
                                 "\n" +
                                 PakStatistics(1, 214, 12, 6) + "No Errors\n";
    for (int run = 0; run < 2; ++run) {  // a second run replaces everything with the same bytes
        RunResult result = tree.Kvpak();
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.output, expected);
        // The first argument of the header is the directory's offset: 12 bytes of header and 3 of
        // data give 15. The empty readme.txt gets offset 15 too, the place where its data would
        // begin, and still has its own entry.
        EXPECT_EQ(ReadFile(tree.dst / "base/data/pak1.pak"), PakHeaderBytes(15, 2) + AsString(B({0x88, 'a', 0xFF})) +
                                                                 PakEntryBytes("pics/wall.bmp", 12, 10, 3, 1) +
                                                                 PakEntryBytes("readme.txt", 15, 0, 0, 0));
        EXPECT_EQ(ReadFile(tree.dst / "maps/data/pak2.pak"), PakHeaderBytes(17, 1) +
                                                                 AsString(B({0x7E, 0x7E, 0x7E, 0x46, 0xFF})) +
                                                                 PakEntryBytes("maps/m1.bsp", 12, 200, 5, 1));
        EXPECT_EQ(ReadFile(tree.dst / "models/data/pak3.pak"),
                  PakHeaderBytes(16, 1) + "KVM1" + PakEntryBytes("models/guy.kvm", 12, 4, 4, 0));
        // The copy stage treats tables differently from other files: a .csv becomes a scrambled
        // .vsc, while the .mp3 below arrives with its bytes unchanged.
        EXPECT_EQ(ReadFile(tree.dst / "base/data/a.vsc"), Scrambled("x,y\n1,2\n"));
        EXPECT_EQ(ReadFile(tree.dst / "base/data/music/theme.mp3"), "ID3 music");
        // The folder is made although no file of this tree goes into it.
        EXPECT_TRUE(fs::is_directory(tree.dst / "base/dlls"));
    }
}

TEST(KvpakRun, EmptyFolderGivesThreeEmptyArchives) {
    GameTree tree;
    RunResult result = tree.Kvpak({"-help"});  // any other word is a default run
    EXPECT_EQ(result.exitStatus, 0);
    // Without files an archive is still written: just the header, with the directory offset right
    // behind it at 12 and no entries.
    for (const char* archive : {"base/data/pak1.pak", "maps/data/pak2.pak", "models/data/pak3.pak"})
        EXPECT_EQ(ReadFile(tree.dst / archive), PakHeaderBytes(12, 0)) << archive;
}

TEST(KvpakRun, FailedCopyIsNamedAndEndsWithStatusOne) {
    GameTree tree;
    PutFile(tree.data, "music/theme.mp3", "ID3");
    PutFile(tree.data, "tables/t.csv", "1");
    PutFile(tree.data, "zz.exe", "MZ");
    // A folder cannot be replaced by a file, which makes the copy fail for any user, even one whom
    // file permissions would not stop.
    fs::create_directories(tree.dst / "base/data/music/theme.mp3");  // a folder where the copy goes
    // The folder has the name of the output, t.vsc, and not of the input t.csv. The expected error
    // names t.vsc as well, while the "Directory" line before it still shows t.csv.
    fs::create_directories(tree.dst / "base/data/tables/t.vsc");
    RunResult result = tree.Kvpak();
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.output.find("Directory - ../../dst/base/data/.\\music/theme.mp3\n"
                                 "Error: could not copy .\\music/theme.mp3 to ../../dst/base/data/.\\music/theme.mp3\n"
                                 "File Allowed - .\\tables/t.csv\n"
                                 "Directory - ../../dst/base/data/.\\tables/t.csv\n"
                                 "Error: could not open ../../dst/base/data/.\\tables/t.vsc for writing\n"
                                 "File Allowed - ./zz.exe\n"),
              std::string::npos)
        << result.output;
    // The run went on: the other file and all three archives are there.
    EXPECT_EQ(ReadFile(tree.dst / "base/data/zz.exe"), "MZ");
    // A failed copy belongs to the copy stage and is in no archive's error list, so the last
    // archive reports no errors although the run ends with status 1.
    EXPECT_TRUE(result.output.ends_with("Compression          :     0 percent\nNo Errors\n"));
    EXPECT_TRUE(fs::exists(tree.dst / "models/data/pak3.pak"));
}

// With -userpak and no name the archive is user.pak in the working folder, which is also the
// folder being packed. Files whose names end in "user.pak", in any case, are left out without a
// line: sub/User.pak matches, and so does olduser.pak. A denied type such as list.bat does get its
// line.
TEST(KvpakRun, UserPakLeavesOutArchivesNamedLikeIt) {
    GameTree tree;
    PutFile(tree.data, "a.txt", "a");
    PutFile(tree.data, "sub/User.pak", "an archive of an earlier run");
    PutFile(tree.data, "olduser.pak", "also left out");
    PutFile(tree.data, "list.bat", "denied");
    // The three bytes would take 5 when compressed, so they are stored as they are, with the
    // compressed flag 0, and the line reports 0 percent. The statistics count the stored size 3,
    // which gives 1 + 3 = 4 for the archive.
    PutFile(tree.data, "maps/m.bsp", "xyz");  // not denied here; does not shrink
    RunResult result = tree.Kvpak({"-userpak"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, kBanner +
                                 "Adding file - a.txt\n"
                                 "File Denied - ./list.bat\n"
                                 "\n"
                                 "File Size  - 3 5\n"
                                 "Compressed - .\\maps/m.bsp (0 percent)\n"
                                 "Adding file - maps/m.bsp\n"
                                 "\n" +
                                 PakStatistics(2, 4, 4, 0) + "No Errors\n");
    EXPECT_EQ(ReadFile(tree.data / "user.pak"), PakHeaderBytes(16, 2) + "axyz" + PakEntryBytes("a.txt", 12, 1, 1, 0) +
                                                    PakEntryBytes("maps/m.bsp", 13, 3, 3, 0));
}

TEST(KvpakRun, ArchiveInsideTheTreeIsNeverPackedIntoItself) {
    GameTree tree;
    PutFile(tree.data, "a.txt", "a");
    PutFile(tree.data, "out/mine.pak", "the archive of an earlier run");
    PutFile(tree.data, "out/other.pak", "packed");
    // The name is given with a capital, yet the archive is looked for as out/mine.pak below: its
    // name is put in lower case like those of the entries. The earlier file of that name is
    // replaced and not packed, while out/other.pak beside it is an ordinary input.
    RunResult result = tree.Kvpak({"-userpak", "out/Mine.pak"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(ReadFile(tree.data / "out/mine.pak"), PakHeaderBytes(19, 2) + "apacked" +
                                                        PakEntryBytes("a.txt", 12, 1, 1, 0) +
                                                        PakEntryBytes("out/other.pak", 13, 6, 6, 0));
}

TEST(KvpakRun, MapPakTakesEntitiesMapsAndRoutes) {
    GameTree tree;
    // Each file holds its own name as typed, so the archive shows which file went where: the entry
    // m.bsp has the data "M.BSP", a lower-case name over untouched contents. The last three types
    // are left out, and this mode prints no denied lines for them.
    for (const char* name : {"m.ent", "M.BSP", "m.nod", "m.kvm", "m.jpeg", "m.map"}) PutFile(tree.data, name, name);
    RunResult result = tree.Kvpak({"-mappak"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, kBanner +
                                 "File Allowed - ./m.bsp\n"
                                 "\n"
                                 "File Size  - 5 7\n"
                                 "Compressed - ./m.bsp (0 percent)\n"
                                 "Adding file - m.bsp\n"
                                 "File Allowed - ./m.ent\n"
                                 "Adding file - m.ent\n"
                                 "File Allowed - ./m.nod\n"
                                 "Adding file - m.nod\n"
                                 "\n" +
                                 PakStatistics(3, 15, 15, 0) + "No Errors\n");
    // The three pieces of 5 bytes follow the header without gaps, at 12, 17 and 22, and the
    // directory starts at 27.
    EXPECT_EQ(ReadFile(tree.data / "pak6.pak"),
              PakHeaderBytes(27, 3) + "M.BSPm.entm.nod" + PakEntryBytes("m.bsp", 12, 5, 5, 0) +
                  PakEntryBytes("m.ent", 17, 5, 5, 0) + PakEntryBytes("m.nod", 22, 5, 5, 0));
}

TEST(KvpakRun, ArchiveThatCannotBeWrittenAbortsWithTheErrorList) {
    GameTree tree;
    // The folder "missing" does not exist and is not created for the archive. The run stops there,
    // so the error list follows the banner directly, with no file lines and no statistics.
    RunResult result = tree.Kvpak({"-userpak", "missing/x.pak"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output, kBanner + "Encountered 1 Errors\nError: could not open file for writing!\n\n");
}

// A file left out of an archive is a failure of the run: every stage still
// runs and prints what it did, and the run ends with status 1.
TEST(KvpakRun, FileLeftOutOfAnArchiveEndsWithStatusOne) {
    GameTree tree;
    // The entry name would be maps/ + 60 letters + .bsp, 5 + 60 + 4 = 69 characters, more than the
    // 56 bytes an entry has for its name.
    const std::string map = ".\\maps/" + std::string(60, 'm') + ".bsp";  // too long for an archive
    PutFile(tree.data, "maps/" + std::string(60, 'm') + ".bsp", "x");
    PutFile(tree.data, "models/guy.kvm", "KVM1");
    RunResult result = tree.Kvpak();
    EXPECT_EQ(result.exitStatus, 1);
    // The file is read and its sizes are counted before its name is refused, so the map archive
    // reports no files but 1 byte. That byte stays in the running totals: the models archive shows
    // 1 + 4 = 5.
    EXPECT_EQ(result.output, kBanner +
                                 "../../dst/base/data/.\n"
                                 "\n"
                                 "File Denied - " +
                                 map +
                                 "\n"
                                 "File Denied - .\\models/guy.kvm\n"
                                 "\n" +
                                 PakStatistics(0, 0, 0, 0) +
                                 "No Errors\n"
                                 "File Allowed - " +
                                 map +
                                 "\n"
                                 "\n"
                                 "File Size  - 1 3\n"
                                 "Compressed - " +
                                 map +
                                 " (0 percent)\n"
                                 "\n" +
                                 PakStatistics(0, 1, 1, 0) + "Encountered 1 Errors\n" + map +
                                 ": filename too long\n\n"
                                 "File Allowed - .\\models/guy.kvm\n"
                                 "Adding file - models/guy.kvm\n"
                                 "\n" +
                                 PakStatistics(1, 5, 5, 0) + "No Errors\n");
    // The refused file leaves neither data nor an entry behind, so the directory offset is still
    // 12.
    EXPECT_EQ(ReadFile(tree.dst / "maps/data/pak2.pak"), PakHeaderBytes(12, 0));
    EXPECT_EQ(ReadFile(tree.dst / "models/data/pak3.pak"),
              PakHeaderBytes(16, 1) + "KVM1" + PakEntryBytes("models/guy.kvm", 12, 4, 4, 0));
}

TEST(KvpakRun, FilesBeyondTwoGigabytesAreRefused) {
    GameTree tree;
    PutFile(tree.data, "a.txt", "a");
    WriteFile(tree.data / "big.dat", "");
    // One byte more than a signed 32-bit size can hold: 2^31 against a largest value of 2^31 - 1.
    // The cast comes before the shift because shifting a plain 32-bit int that far would not give
    // this value.
    fs::resize_file(tree.data / "big.dat", std::uintmax_t(1) << 31);  // sparse: takes no room
    RunResult result = tree.Kvpak({"-userpak"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(result.output.ends_with("Encountered 1 Errors\n./big.dat: file too large for an archive\n\n"))
        << result.output;
    // The archive holds a.txt alone, with its directory at 12 + 1 = 13; nothing of the refused
    // file has reached it.
    EXPECT_EQ(ReadFile(tree.data / "user.pak"), PakHeaderBytes(13, 1) + "a" + PakEntryBytes("a.txt", 12, 1, 1, 0));
}

// Hostile trees: every refused entry is one error of the list, the rest is
// packed, and the run ends (a loop, a FIFO or /dev/zero would hang it), with
// status 1 for the files left out.
TEST(KvpakRun, RefusedEntriesAreErrorsOfTheArchive) {
    KV_SKIP_ON_WINDOWS("needs a FIFO, a link to /dev/zero and a name holding a backslash");
    GameTree tree;
    PutFile(tree.data, "d/a.txt", "a");
    fs::create_directory_symlink("..", tree.data / "d/up1");
    // Two links, not one: a walk that followed them could choose between both at each level, so
    // the number of paths would double every time round instead of growing by one.
    fs::create_directory_symlink("..", tree.data / "d/up2");
    Fifo(tree.data / "h/x.wal");
    fs::create_symlink("/dev/zero", tree.data / "zero.wal");
    // On Linux the "..\..\pwn.wal" of the next line is a single file name. Were its backslashes
    // taken for separators, it would lead from src/data to this file, and the different contents
    // would show that the wrong one had been packed.
    WriteFile(tree.dir.path() / "pwn.wal", "outside the tree");
    PutFile(tree.data, "..\\..\\pwn.wal", "own");
    // Put in the archive with its backslash as a separator, this name would be the same as that of
    // a/b.wal. The contents tell the two apart, and the archive must hold "right".
    PutFile(tree.data, "a\\b.wal", "wrong");
    PutFile(tree.data, "a/b.wal", "right");
    PutFile(tree.data, "h3/X.WAL", "first");
    // Both names become h3/x.wal in lower case. The first one met is kept, here X.WAL, and the
    // second is an error that names both files as they are on disk.
    PutFile(tree.data, "h3/x.wal", "other");
    RunResult result = kvtest::Run(ToolPath("kvpak"), {"-userpak"}, tree.data, 60);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output, kBanner +
                                 "\n"
                                 "File Size  - 5 7\n"
                                 "Compressed - .\\a/b.wal (0 percent)\n"
                                 "Adding file - a/b.wal\n"
                                 "Adding file - d/a.txt\n"
                                 "\n"
                                 "File Size  - 5 7\n"
                                 "Compressed - .\\h3/x.wal (0 percent)\n"
                                 "Adding file - h3/x.wal\n"
                                 "\n" +
                                 PakStatistics(3, 11, 11, 0) +
                                 "Encountered 7 Errors\n"
                                 "./..\\..\\pwn.wal: name holds a backslash\n\n"
                                 "./a\\b.wal: name holds a backslash\n\n"
                                 ".\\d\\up1: folder loops back to .\n\n"
                                 ".\\d\\up2: folder loops back to .\n\n"
                                 ".\\h/x.wal: not a regular file\n\n"
                                 ".\\h3/x.wal: same name as .\\h3/X.WAL\n\n"
                                 "./zero.wal: not a regular file\n\n");
    // Offsets follow from the accepted files alone: 12, 12 + 5 = 17, 17 + 1 = 18, and the
    // directory at 18 + 5 = 23.
    EXPECT_EQ(ReadFile(tree.data / "user.pak"),
              PakHeaderBytes(23, 3) + "right" + "a" + "first" + PakEntryBytes("a/b.wal", 12, 5, 5, 0) +
                  PakEntryBytes("d/a.txt", 17, 1, 1, 0) + PakEntryBytes("h3/x.wal", 18, 5, 5, 0));
}

// Each stage reports what it would have taken: a refused file only where its
// list takes it (the copy stage then ends the run with status 1), a folder
// the walk could not reach in every stage.
TEST(KvpakRun, DefaultRunReportsRefusedEntriesInEachStage) {
    KV_SKIP_ON_WINDOWS("needs a FIFO, folder links and a name holding a backslash");
    GameTree tree;
    PutFile(tree.data, "ok.csv", "1");
    // If its backslashes were taken for separators, the copy would go from dst/base/data two
    // folders up and land as dst/pwn.vsc, still within the temporary folder and so within reach of
    // the search at the end.
    PutFile(tree.data, "..\\..\\pwn.csv", "own");
    Fifo(tree.data / "m/x.mp3");
    fs::create_directories(tree.data / "d");
    fs::create_directory_symlink("..", tree.data / "d/up");
    PutFile(tree.data, "models/A.kvm", "KVM1");
    PutFile(tree.data, "models/a.kvm", "KVM2");
    // The text ends with one line break because it is used in two ways: after "Error: " in the
    // copy stage as it is, and in the archives' error lists, where a blank line follows each
    // message.
    const std::string loop = ".\\d\\up: folder loops back to .\n";
    RunResult result = tree.Kvpak();
    EXPECT_EQ(result.exitStatus, 1);
    // The base archive denies the two refused files by their type and therefore does not report
    // them as errors; its one error is the folder loop. The models archive has two, the loop and
    // the second a.kvm, whose "File Allowed" line comes before the refusal.
    EXPECT_EQ(result.output, kBanner +
                                 "../../dst/base/data/.\n"
                                 "File Allowed - ./..\\..\\pwn.csv\n"
                                 "Error: ./..\\..\\pwn.csv: name holds a backslash\n"
                                 "Error: " +
                                 loop +
                                 "File Allowed - .\\m/x.mp3\n"
                                 "Error: .\\m/x.mp3: not a regular file\n"
                                 "File Allowed - ./ok.csv\n"
                                 "Directory - ../../dst/base/data/./ok.csv\n"
                                 "\n"
                                 "File Denied - ./..\\..\\pwn.csv\n"
                                 "File Denied - .\\m/x.mp3\n"
                                 "File Denied - .\\models/a.kvm\n"
                                 "File Denied - .\\models/a.kvm\n"
                                 "File Denied - ./ok.csv\n"
                                 "\n" +
                                 PakStatistics(0, 0, 0, 0) + "Encountered 1 Errors\n" + loop + "\n" + "\n" +
                                 PakStatistics(0, 0, 0, 0) + "Encountered 1 Errors\n" + loop + "\n" +
                                 "File Allowed - .\\models/a.kvm\n"
                                 "Adding file - models/a.kvm\n"
                                 "File Allowed - .\\models/a.kvm\n"
                                 "\n" +
                                 PakStatistics(1, 4, 4, 0) + "Encountered 2 Errors\n" + loop + "\n" +
                                 ".\\models/a.kvm: same name as .\\models/A.kvm\n\n");
    EXPECT_EQ(ReadFile(tree.dst / "base/data/ok.vsc"), Scrambled("1"));
    EXPECT_EQ(ReadFile(tree.dst / "models/data/pak3.pak"),
              PakHeaderBytes(16, 1) + "KVM1" + PakEntryBytes("models/a.kvm", 12, 4, 4, 0));
    // Searches the whole temporary folder and not just dst, so a copy that went astray anywhere in
    // it is found.
    for (const auto& entry : fs::recursive_directory_iterator(tree.dir.path()))
        EXPECT_NE(entry.path().filename(), "pwn.vsc") << entry.path();
}

// A folder of mode 000 needs a user without privileges; its files are lost
// to every stage, and every stage says so.
TEST(KvpakRun, FolderThatCannotBeListedIsAnErrorOfEveryStage) {
    GameTree tree;
    PutFile(tree.data, "a.txt", "a");
    PutFile(tree.data, "locked/t.csv", "1");
    PutFile(tree.data, "locked/w.wal", "w");
    // Takes away the right to list the folder. It is given back right after the run, before the
    // test can skip or fail, so that the folder can be read and removed again during cleanup.
    fs::permissions(tree.data / "locked", fs::perms::none);
    std::optional<RunResult> result = RunUnprivileged(ToolPath("kvpak"), {}, tree.dir.path(), tree.data, 60);
    fs::permissions(tree.data / "locked", fs::perms::owner_all);
    // An empty result means the program was not run at all, which says nothing about kvpak, so the
    // test is skipped.
    if (!result) GTEST_SKIP() << "no way to run without privileges";
    const std::string errors = "Encountered 1 Errors\n.\\locked: folder cannot be listed\n\n";
    EXPECT_EQ(result->exitStatus, 1);
    // Neither t.csv nor w.wal appears, as their names cannot be known; the folder stands for both.
    // The base archive still packs a.txt, and its 1 byte stays in the totals of the two empty
    // archives after it.
    EXPECT_EQ(result->output, kBanner +
                                  "../../dst/base/data/.\n"
                                  "Error: .\\locked: folder cannot be listed\n"
                                  "\n"
                                  "Adding file - a.txt\n"
                                  "\n" +
                                  PakStatistics(1, 1, 1, 0) + errors + "\n" + PakStatistics(0, 1, 1, 0) + errors +
                                  "\n" + PakStatistics(0, 1, 1, 0) + errors);
}

}  // namespace
