#include "kvpak/pak_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "sys/fs.h"
#include "test_bytes.h"
#include "test_support.h"
#include "tree_fixture.h"
#include "treewalk/treewalk.h"

namespace fs = std::filesystem;
using namespace kvtest;

namespace {

void Put(const std::string& name, const std::string& bytes) { PutFile(".", name, bytes); }

// Each test starts with a fresh builder, in a scratch folder, with the
// console going to a file the test reads back.
class PakBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        console_ = kvtest::ScratchStream();
        pak_.console.out = console_;
        in_ = std::make_unique<InFolder>(dir_.path());
    }
    void TearDown() override {
        in_.reset();
        std::fclose(console_);
    }

    // One archive over the scratch folder, as kvpak makes each of its
    // archives; the failure that stopped it, if any.
    sys::Outcome Build(const std::string& archive, const ExtensionList& list, const sys::FolderReader& reader = {}) {
        if (sys::Outcome opened = PakOpen(pak_, archive); !opened) return opened;
        PakUseList(pak_, list);
        if (sys::Outcome added = PakAddTree(pak_, archive, reader); !added) return added;
        return PakFinish(pak_);
    }

    std::string Console() {
        std::fflush(console_);
        std::string text(std::size_t(std::ftell(console_)), '\0');
        std::rewind(console_);
        EXPECT_EQ(std::fread(text.data(), 1, text.size(), console_), text.size());
        std::fseek(console_, 0, SEEK_END);
        return text;
    }

    TempDir dir_;
    std::FILE* console_ = nullptr;
    PakBuilder pak_;
    std::unique_ptr<InFolder> in_;
};

const ExtensionList kAllowWal{ExtensionList::Mode::Allow, {".wal"}};
const ExtensionList kDenyNothing{ExtensionList::Mode::Deny, {}};

TEST_F(PakBuilderTest, CompressedTextureAndItsLink) {
    // 934 bytes that only literals can hold, then 3162 zeros: 4096 bytes
    // that compress to 15 literal runs (949 bytes), 49 zero runs of 64, one
    // of 26 and the end marker: 1000 bytes.
    Bytes literals = Unique(934);
    Bytes wall = literals + Repeat(0, 3162);
    Bytes stream = LiteralRuns(literals) + Repeat(0x7E, 49) + B({0x58, 0xFF});
    ASSERT_EQ(stream.size(), 1000u);
    Put("textures/wall.wal", AsString(wall));
    Put("textures/wallcopy.wal", AsString(wall));
    Put("textures/notes.txt", "not for this archive");

    ASSERT_TRUE(Build("out.pak", kAllowWal));
    EXPECT_EQ(Console(),
              "File Allowed - .\\textures/wall.wal\n"
              "\n"
              "File Size  - 4096 1000\n"
              "Compressed - .\\textures/wall.wal (24 percent)\n"
              "Adding file - textures/wall.wal\n"
              "File Allowed - .\\textures/wallcopy.wal\n"
              "Link : textures/wallcopy.wal -> textures/wall.wal\n" +
                  PakStatistics(2, 4096, 1000, 25));
    EXPECT_EQ(ReadFile("out.pak"), PakHeaderBytes(1012, 2) + AsString(stream) +
                                       PakEntryBytes("textures/wall.wal", 12, 4096, 1000, 1) +
                                       PakEntryBytes("textures/wallcopy.wal", 12, 4096, 1000, 1));
}

TEST_F(PakBuilderTest, EmptyArchiveIsTwelveBytes) {
    ASSERT_TRUE(Build("out.pak", kAllowWal));
    EXPECT_EQ(ReadFile("out.pak"), PakHeaderBytes(12, 0));
    EXPECT_EQ(Console(), PakStatistics(0, 0, 0, 0));
}

TEST_F(PakBuilderTest, StoredFilesEmptyFilesAndIncompressibleTypes) {
    Put("a.txt", "plain");
    Put("b.txt", "");
    Put("c.txt", "");
    Put("d.bmp", AsString(Counting(1, 65)));  // grows when compressed: kept raw
    ASSERT_TRUE(Build("out.pak", kDenyNothing));
    EXPECT_EQ(Console(),
              "Adding file - a.txt\n"
              "Adding file - b.txt\n"
              "Link : c.txt -> b.txt\n"
              "\n"
              "File Size  - 65 68\n"
              "Compressed - ./d.bmp (0 percent)\n"
              "Adding file - d.bmp\n" +
                  PakStatistics(4, 70, 70, 0));  // below 100 bytes in all: 0 percent
    EXPECT_EQ(ReadFile("out.pak"), PakHeaderBytes(12 + 70, 4) + "plain" + AsString(Counting(1, 65)) +
                                       PakEntryBytes("a.txt", 12, 5, 5, 0) + PakEntryBytes("b.txt", 17, 0, 0, 0) +
                                       PakEntryBytes("c.txt", 17, 0, 0, 0) + PakEntryBytes("d.bmp", 17, 65, 65, 0));
}

TEST_F(PakBuilderTest, LinksReachBackOverTheLastHundredFilesAdded) {
    auto content = [](int n) { return "file" + std::to_string(1000 + n); };
    for (int n = 0; n <= 100; ++n) Put("a/f" + std::to_string(1000 + n) + ".txt", content(n));
    Put("b/x0.txt", content(0));  // 101 files back: stored again
    Put("b/x1.txt", content(2));  // now exactly 100 files back: linked
    ASSERT_TRUE(Build("out.pak", kDenyNothing));
    std::string console = Console();
    EXPECT_NE(console.find("Adding file - b/x0.txt\nLink : b/x1.txt -> a/f1002.txt\n"), std::string::npos);
    EXPECT_NE(console.find(PakStatistics(103, 8 * 102, 8 * 102, 102)), std::string::npos);
}

TEST_F(PakBuilderTest, LinksPointAtTheStoredFile) {
    Put("a.txt", "same");
    Put("b.txt", "same");
    Put("c.txt", "same");
    ASSERT_TRUE(Build("out.pak", kDenyNothing));
    EXPECT_NE(Console().find("Link : b.txt -> a.txt\nLink : c.txt -> a.txt\n"), std::string::npos);
}

TEST_F(PakBuilderTest, PathLengthLimitAndErrorList) {
    std::string failed = std::string(46, 'm') + ".txt";     // .\long/ + 50: 57 characters
    std::string fits = std::string(50, 'n') + ".txt";       // ./ + 54: 56 characters
    std::string linked = std::string(56, 'l') + ".txt";     // a copy: linked without the length test
    std::string fitsBelow = std::string(46, 'o') + ".txt";  // .\zok/ + 50: 56 characters
    std::string tooLong = std::string(196, 'z') + ".txt";   // its message of over 127 characters is kept whole
    Put("long/" + failed, "x");
    Put("long/zz.txt", "never visited: the folder's listing ends at the error");
    Put(fits, "ok");
    Put("zlink/" + linked, "ok");
    Put("zok/" + fitsBelow, "a");
    Put(tooLong, "b");
    ASSERT_TRUE(Build("out.pak", kDenyNothing));
    PrintErrors(pak_);

    std::string linkName = ("zlink/" + linked).substr(0, 55);
    EXPECT_EQ(Console(), "Adding file - " + fits + "\n" + "Link : " + linkName + " -> " + fits + "\n" +
                             "Adding file - zok/" + fitsBelow + "\n" +
                             PakStatistics(3, 1 + 2 + 1 + 1, 5, 0) +  // the failed files count in the totals
                             "Encountered 2 Errors\n"
                             ".\\long/" +
                             failed +
                             ": filename too long\n\n"
                             "./" +
                             tooLong + ": filename too long\n\n");
    EXPECT_EQ(ReadFile("out.pak"), PakHeaderBytes(12 + 3, 3) + "oka" + PakEntryBytes(fits, 12, 2, 2, 0) +
                                       PakEntryBytes(linkName, 12, 2, 2, 0) +
                                       PakEntryBytes("zok/" + fitsBelow, 14, 1, 1, 0));
}

// Files compressed on a second thread ahead of the walk give the archive
// and the messages of a run without it: links, files that cannot be stored,
// a listing cut short by an error, files that are not compressed.
TEST_F(PakBuilderTest, CompressingAheadChangesNoByte) {
    std::string texture;
    for (int i = 0; i < 5000; ++i) texture += char(i % 7 == 0 ? i * 13 : 0);
    Put("a/one.wal", texture);
    Put("a/two.bmp", texture + "x");
    Put("a/copy.wal", texture);  // one.wal becomes a link to it
    Put("a/empty.pcx", "");
    Put("a/notes.txt", texture);
    Put("b/" + std::string(60, 'l') + ".wal", texture + "y");  // too long: b's listing ends here
    Put("b/skipped.wal", texture + "z");
    Put("c/big.tga", std::string(30000, 'q'));  // too large
    Put("c/small.tga", std::string(300, 'q'));
    Put("d/random.bsp", std::string(4000, 'r') + texture.substr(0, 3000));
    auto run = [&](std::int64_t aheadMinimumBytes) {
        PakBuilder pak;
        pak.console.out = console_;
        pak.maxOffset = 20000;
        pak.aheadMinimumBytes = aheadMinimumBytes;
        long start = std::ftell(console_);
        EXPECT_TRUE(PakOpen(pak, "out.pak"));
        PakUseList(pak, kDenyNothing);
        EXPECT_TRUE(PakAddTree(pak, "out.pak"));
        EXPECT_TRUE(PakFinish(pak));
        PrintErrors(pak);
        std::string text = Console().substr(std::size_t(start));
        std::string archive = ReadFile("out.pak");
        fs::remove("out.pak");
        return std::pair(text, archive);
    };
    auto without = run(INT64_MAX);  // every file compressed when the builder gets to it
    auto with = run(0);
    EXPECT_EQ(with.first, without.first);
    EXPECT_EQ(with.second, without.second);
    EXPECT_NE(without.first.find("Link : a/one.wal -> a/copy.wal"), std::string::npos) << without.first;
    EXPECT_NE(without.first.find("filename too long"), std::string::npos);
    EXPECT_NE(without.first.find("c/big.tga: file too large"), std::string::npos);
    EXPECT_EQ(without.first.find("skipped"), std::string::npos);
}

TEST_F(PakBuilderTest, TotalsRunOverTheWholeRunInSixtyFourBits) {
    Put("a.txt", "12345");
    pak_.totalRawSize = 4'999'999'995;
    pak_.totalCompressedSize = 2'500'000'000;
    ASSERT_TRUE(Build("out.pak", kDenyNothing));
    EXPECT_EQ(Console(), "Adding file - a.txt\n" + PakStatistics(1, 5'000'000'000, 2'500'000'005, 50));
}

TEST_F(PakBuilderTest, OffsetsBeyondTheFormatAreRefused) {
    pak_.maxOffset = 12 + 100 + 3 * 72 - 1;  // one byte short of 100 bytes of data and three entries
    Put("a/one.txt", std::string(60, '1'));
    Put("b/big.txt", std::string(400, '2'));
    Put("c/two.txt", std::string(40, '3'));
    Put("d/three.txt", "4");                  // would push the directory past the limit
    Put("e/copy.txt", std::string(60, '1'));  // a link needs room for its entry too
    ASSERT_TRUE(Build("out.pak", kDenyNothing));
    PrintErrors(pak_);
    EXPECT_EQ(Console(),
              "Adding file - a/one.txt\n"
              "Adding file - c/two.txt\n" +
                  PakStatistics(2, 101, 101, 101) +  // 101 / (101 / 100)
                  "Encountered 3 Errors\n"
                  ".\\b/big.txt: file too large for an archive\n\n"
                  ".\\d/three.txt: archive too large\n\n"
                  ".\\e/copy.txt: archive too large\n\n");
    EXPECT_EQ(ReadFile("out.pak").size(), 12u + 100 + 2 * 72);
}

TEST_F(PakBuilderTest, ErrorListIsBoundedAndAbortsTheRun) {
    Put("a.txt", "kept");
    for (int n = 0; n < kPakMaxErrors; ++n) {
        std::string folder = "d" + std::to_string(1000 + n);
        Put(folder + "/" + std::string(60, 'x'), folder);  // all different: no links
    }
    sys::Outcome built = Build("out.pak", kDenyNothing);
    ASSERT_FALSE(built);
    EXPECT_EQ(Console(), "Adding file - a.txt\n");  // nothing more: the run's main prints the failure
    std::string head = "Encountered 1025 Errors\n.\\d1000/" + std::string(60, 'x') + ": filename too long\n\n";
    EXPECT_TRUE(built.Why().starts_with(head)) << built.Why().substr(0, 200);
    EXPECT_TRUE(built.Why().ends_with("/" + std::string(60, 'x') + ": filename too long\n\nReached MAX_ERRORS\n\n"));
    EXPECT_EQ(built.Why(), ErrorListText(pak_));
    // The archive keeps its placeholder and data, and gets no directory.
    EXPECT_EQ(ReadFile("out.pak"), std::string(12, '\0') + "kept");
}

TEST_F(PakBuilderTest, FullDirectoryAbortsTheRun) {
    // The bound is no matter of the system; 20481 files take long on the
    // Windows build's test runs.
    KV_SKIP_ON_WINDOWS("makes 20481 files, too slow there for what it adds");
    for (int n = 0; n <= kPakMaxEntries; ++n) Put("f" + std::to_string(100000 + n), "");
    sys::Outcome built = Build("out.pak", kDenyNothing);
    EXPECT_TRUE(Console().ends_with("Link : f120479 -> f100000\n"));
    EXPECT_EQ(built.Why(), "Encountered 1 Errors\n./f120480: count != length (reading)\n\n");
}

// Root lists every folder, so the folder that cannot be listed is played
// through the file-system layer.
TEST_F(PakBuilderTest, FolderThatCannotBeListedIsAnError) {
    Put("a.txt", "a");
    Put("locked/lost.txt", "lost");
    Put("z.txt", "z");
    ASSERT_TRUE(
        Build("out.pak", kDenyNothing, [](const std::string& native) -> std::optional<std::vector<sys::FolderEntry>> {
            if (native == sys::NativePath(".\\locked")) return std::nullopt;
            return sys::ReadFolderFromDisk(native);
        }));
    PrintErrors(pak_);
    EXPECT_EQ(Console(), "Adding file - a.txt\nAdding file - z.txt\n" + PakStatistics(2, 2, 2, 0) +
                             "Encountered 1 Errors\n.\\locked: folder cannot be listed\n\n");
}

// A refused file counts toward the bound like any other error.
TEST_F(PakBuilderTest, RefusedFilesCountTowardTheErrorBound) {
    KV_SKIP_ON_WINDOWS("needs names holding a backslash");
    for (int n = 0; n < kPakMaxErrors; ++n) Put("d/f" + std::to_string(1000 + n) + "\\x.txt", "");
    sys::Outcome built = Build("out.pak", kDenyNothing);
    EXPECT_EQ(Console(), "");
    EXPECT_TRUE(built.Why().starts_with("Encountered 1025 Errors\n.\\d/f1000\\x.txt: name holds a backslash\n\n"))
        << built.Why().substr(0, 200);
    EXPECT_TRUE(built.Why().ends_with(".\\d/f2023\\x.txt: name holds a backslash\n\nReached MAX_ERRORS\n\n"));
}

TEST_F(PakBuilderTest, ArchiveThatCannotBeCreatedAborts) {
    EXPECT_EQ(PakOpen(pak_, "no/such/folder/out.pak").Why(),
              "Encountered 1 Errors\nError: could not open file for writing!\n\n");
    EXPECT_EQ(Console(), "");
}

// The lists start afresh only once the next archive is open: the failure of
// an archive that cannot be created still holds the errors of the one before.
TEST_F(PakBuilderTest, ArchiveThatCannotBeCreatedReportsTheErrorsBeforeIt) {
    Put(std::string(60, 'x') + ".txt", "too long a name");
    ASSERT_TRUE(Build("out.pak", kDenyNothing));
    EXPECT_EQ(PakOpen(pak_, "no/such/folder/out.pak").Why(), "Encountered 2 Errors\n./" + std::string(60, 'x') +
                                                                 ".txt: filename too long\n\n"
                                                                 "Error: could not open file for writing!\n\n");
}

// Two builders in one process, used by turns, each make the archive and
// the totals they would make alone.
TEST_F(PakBuilderTest, TwoBuildersNeverMeet) {
    Put("a.txt", "aaaa");
    Put("b.wal", "bb");
    PakBuilder first, second;
    std::FILE* secondConsole = kvtest::ScratchStream();
    first.console.out = console_;
    second.console.out = secondConsole;
    ASSERT_TRUE(PakOpen(first, "one.pak"));
    ASSERT_TRUE(PakOpen(second, "two.pak"));
    PakUseList(first, kDenyNothing);
    PakUseList(second, kAllowWal);
    ASSERT_TRUE(PakAddTree(first, ".pak"));
    ASSERT_TRUE(PakAddTree(second, ".pak"));
    ASSERT_TRUE(PakFinish(second));
    ASSERT_TRUE(PakFinish(first));
    std::string secondText = ReadBack(secondConsole);
    std::fclose(secondConsole);
    EXPECT_EQ(Console(),
              "Adding file - a.txt\n\nFile Size  - 2 4\nCompressed - ./b.wal (0 percent)\nAdding file - b.wal\n" +
                  PakStatistics(2, 6, 6, 0));
    EXPECT_EQ(secondText,
              "File Allowed - ./b.wal\n\nFile Size  - 2 4\nCompressed - ./b.wal (0 percent)\n"
              "Adding file - b.wal\n" +
                  PakStatistics(1, 2, 2, 0));
    EXPECT_EQ(ReadFile("two.pak"), PakHeaderBytes(14, 1) + "bb" + PakEntryBytes("b.wal", 12, 2, 2, 0));
}

}  // namespace
