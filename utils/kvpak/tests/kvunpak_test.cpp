// kvunpak on archives written by hand, hostile ones included, and on what
// kvpak writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <filesystem>
#include <random>
#include <string>

#include "test_bytes.h"
#include "test_support.h"
#include "tree_fixture.h"
#include "kvpak/pak_reader.h"
#include "sys/ascii_text.h"

namespace fs = std::filesystem;
using namespace kvtest;

namespace {

// Runs the program inside the given folder, so archives and targets can be named by short relative
// paths and the expected messages do not depend on where the temporary folder lies.
RunResult Kvunpak(const std::vector<std::string>& args, const fs::path& folder) {
    return kvtest::Run(ToolPath("kvunpak"), args, folder);
}

// One entry to be laid out by Archive. The fields are given by position in the tests: name, data,
// raw size, compressed flag, offset, stored size. The last two override what would be true of the
// data, which is how entries that lie about their place or length are made.
struct Stored {
    std::string name;
    std::string data;  // written at the offset given, or after the previous entry's data
    std::int32_t raw;
    std::int32_t compressed = 0;
    std::int32_t offset = -1;  // -1: where the data was written
    std::int32_t stored = -1;  // -1: the data's length
};

// An archive from its entries, laid out as kvpak lays them out.
std::string Archive(const std::vector<Stored>& entries) {
    std::string data, directory;
    for (const Stored& e : entries) {
        // The offset counts from the start of the file, hence the 12 bytes of header. It is taken
        // before this entry's data is appended. A given offset changes the directory alone: the
        // data still goes to the end, so the entries after it keep their right places.
        std::int32_t offset = e.offset >= 0 ? e.offset : std::int32_t(12 + data.size());
        std::int32_t stored = e.stored >= 0 ? e.stored : std::int32_t(e.data.size());
        // Pads the name with zero bytes to 56. A name of 56 or more characters fills the field and
        // leaves no room for a terminating zero, which the test of bad entries uses.
        std::string name = e.name.size() >= 56 ? e.name.substr(0, 56) : e.name + std::string(56 - e.name.size(), '\0');
        directory += name + Le32(offset) + Le32(e.raw) + Le32(stored) + Le32(e.compressed);
        data += e.data;
    }
    // The data comes first and the directory last, so its offset is 12 plus the length of all
    // data. Its length is 72 bytes per entry: 56 for the name and four numbers of 4 bytes.
    return "PACK" + Le32(std::int32_t(12 + data.size())) + Le32(std::int32_t(directory.size())) + data + directory;
}

TEST(Kvunpak, ListsEntries) {
    TempDir dir;
    WriteFile(dir.path() / "a.pak",
              Archive({{"pics/wall.bmp", AsString(B({0x88, 'a', 0xFF})), 10, 1}, {"readme.txt", "", 0}}));
    RunResult result = Kvunpak({"-l", "a.pak"}, dir.path());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output,
              "       raw     stored  name\n"
              "        10          3  pics/wall.bmp (compressed)\n"
              "         0          0  readme.txt\n"
              "2 entries\n");
    EXPECT_EQ(Kvunpak({"-t", "a.pak"}, dir.path()).output, "2 entries, all sound\n");
    // Status 2 stands for a wrong command line, here an unknown option and then a missing archive
    // name. A broken archive gives 1 instead.
    EXPECT_EQ(Kvunpak({"-q", "a.pak"}, dir.path()).exitStatus, 2);
    EXPECT_EQ(Kvunpak({"-t"}, dir.path()).exitStatus, 2);
}

// Each case breaks one rule and keeps to those checked before it, so the message shows which check
// refused it. The 71 bytes are really there, leaving only the odd length to object to; -72 is a
// multiple of 72 and must be caught by its sign; and INT32_MAX + 72 does not fit in 32 bits, so
// the end has to be computed in a wider type.
TEST(Kvunpak, RefusesBrokenArchives) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"short", "PAC", "too short for an archive header"},
        {"magic", "KCAP" + Le32(12) + Le32(0), "not a PAK archive (no \"PACK\" at its start)"},
        {"offset in header", "PACK" + Le32(4) + Le32(0), "the directory offset lies inside the header"},
        {"negative offset", "PACK" + Le32(-8) + Le32(0), "the directory offset lies inside the header"},
        {"partial entry", "PACK" + Le32(12) + Le32(71) + std::string(71, '\0'),
         "the directory length is not a whole number of entries"},
        {"negative length", "PACK" + Le32(12) + Le32(-72), "the directory length is not a whole number of entries"},
        {"beyond the end", "PACK" + Le32(12) + Le32(144) + std::string(72, '\0'),
         "the directory reaches past the end of the file"},
        {"huge offset", "PACK" + Le32(INT32_MAX) + Le32(72), "the directory reaches past the end of the file"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WriteFile(dir.path() / "bad.pak", c.bytes);
        RunResult result = Kvunpak({"-t", "bad.pak"}, dir.path());
        EXPECT_EQ(result.exitStatus, 1) << c.what;
        EXPECT_EQ(result.output, std::string("kvunpak: bad.pak: ") + c.message + "\n") << c.what;
    }
    // A missing archive has its own message, apart from those about contents.
    EXPECT_EQ(Kvunpak({"-l", "none.pak"}, dir.path()).output, "kvunpak: could not open none.pak\n");
}

// The directory starts at 12 + 26 = 38 and the file ends at 38 + 15 * 72 = 1118. So far.txt at
// 1000 and into-directory.txt, which ends at 12 + 200 = 212, are both inside the file but reach
// into the directory: data is checked against the data area, not the file's end. A bad entry does
// not stop the check of those after it.
TEST(Kvunpak, ReportsEveryBadEntry) {
    // The same three bytes serve several entries with different raw sizes. They decode to ten
    // bytes, so 5 is too small, 12 too large, and 1000000 more than three stored bytes could ever
    // give.
    std::string data = AsString(B({0x88, 'a', 0xFF}));  // ten letters a
    TempDir dir;
    WriteFile(dir.path() / "bad.pak",
              Archive({
                  {"good.txt", "abc", 3},
                  {"far.txt", "", 3, 0, 1000, 3},
                  {"into-directory.txt", "", 3, 0, 12, 200},
                  {"in-header.txt", "", 3, 0, 4, 3},
                  {"sizes.txt", "abcd", 3},
                  {"flag.txt", "abc", 3, 7},
                  {"negative.txt", "", -1, 0},
                  {"overrun.bmp", data, 5, 1},
                  {"short.bmp", data, 12, 1},
                  {"no-end.bmp", AsString(B({0x88, 'a'})), 10, 1},
                  {"before-start.bmp", AsString(B({0x00, 'a', 0xC1, 0x00, 0xFF})), 4, 1},
                  {"huge.bmp", data, 1000000, 1},
                  {std::string(56, 'n'), "", 0},
                  {"", "", 0},
                  {"linked.bmp", "", 10, 1, 22, 3},  // shares the data of overrun.bmp, rightly sized
              }));
    RunResult result = Kvunpak({"-t", "bad.pak"}, dir.path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output,
              "Bad entry 1 (far.txt): the data lies outside the archive's data area\n"
              "Bad entry 2 (into-directory.txt): the data lies outside the archive's data area\n"
              "Bad entry 3 (in-header.txt): the data lies outside the archive's data area\n"
              "Bad entry 4 (sizes.txt): stored and raw sizes of uncompressed data differ\n"
              "Bad entry 5 (flag.txt): the compressed flag is 7\n"
              "Bad entry 6 (negative.txt): a size is negative\n"
              "Bad entry 7 (overrun.bmp): compressed data decodes to more than its raw size\n"
              "Bad entry 8 (short.bmp): compressed data decodes to 10 bytes instead of 12\n"
              "Bad entry 9 (no-end.bmp): compressed data ends without its end marker\n"
              "Bad entry 10 (before-start.bmp): compressed data refers to bytes before its start\n"
              "Bad entry 11 (huge.bmp): the raw size is more than the compressed data can hold\n"
              "Bad entry 12 (" +
                  std::string(56, 'n') +
                  "): the name has no end within its 56 bytes\n"
                  "Bad entry 13 (): the name is empty\n"
                  "15 entries, 13 bad\n");
}

TEST(Kvunpak, ExtractsOnlyBelowItsFolder) {
    TempDir dir;
    // The target lies two levels down so that an entry escaping by one "..", such as
    // ../escape.txt, would land in box, where the search at the end sees it.
    fs::path out = dir.path() / "box" / "out";
    fs::create_directories(out);
    WriteFile(dir.path() / "a.pak", Archive({
                                        {"ok/a.txt", "fine", 4},
                                        {"../escape.txt", "x", 1},
                                        {"/abs.txt", "x", 1},
                                        {"\\abs.txt", "x", 1},
                                        {"C:evil.txt", "x", 1},
                                        {"ok/../../escape.txt", "x", 1},
                                        {"ok\\..\\..\\escape.txt", "x", 1},
                                        {"ok//a.txt", "x", 1},
                                        {"ok/./a.txt", "x", 1},
                                        {"ok/", "x", 1},
                                        {"names\n\x1b.txt", "odd but harmless", 16},
                                        {"ok/b.bmp", AsString(B({0x88, 'a', 0xFF})), 10, 1},
                                    }));
    RunResult result = Kvunpak({"-x", "a.pak", "box/out"}, dir.path());
    // Control characters are harmless in a Linux name; Windows refuses them.
    std::string oddName = kvtest::kOnWindows
                              ? "Bad entry 10 (names??.txt): the name names??.txt holds a character Windows does not "
                                "allow in names\n"
                              : "Extracted names??.txt\n";
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output,
              "Extracted ok/a.txt\n"
              "Bad entry 1 (../escape.txt): the name has a \"..\" part\n"
              "Bad entry 2 (/abs.txt): the name is an absolute path\n"
              "Bad entry 3 (\\abs.txt): the name is an absolute path\n"
              "Bad entry 4 (C:evil.txt): the name starts with a drive letter\n"
              "Bad entry 5 (ok/../../escape.txt): the name has a \"..\" part\n"
              "Bad entry 6 (ok\\..\\..\\escape.txt): the name has a \"..\" part\n"
              "Bad entry 7 (ok//a.txt): the name has an empty part\n"
              "Bad entry 8 (ok/./a.txt): the name has a \".\" part\n"
              "Bad entry 9 (ok/): the name has an empty part\n" +
                  oddName + "Extracted ok/b.bmp\n" +
                  (kvtest::kOnWindows ? "12 entries, 10 bad\n" : "12 entries, 9 bad\n"));
    // Besides being extracted, the file must still hold "fine": the refused names ok//a.txt and
    // ok/./a.txt lead to the same file on disk and would have replaced its contents with "x".
    EXPECT_EQ(ReadFile(out / "ok/a.txt"), "fine");
    EXPECT_EQ(ReadFile(out / "ok/b.bmp"), std::string(10, 'a'));
    // Nothing beside or above the target folder.
    std::vector<std::string> outside;
    // Collects whatever does not lie under the target. Sorting is needed since a directory is
    // walked in no particular order. The folder box is itself in the list, as it is above the
    // target.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        if (!entry.path().string().starts_with(out.string())) outside.push_back(entry.path().filename().string());
    std::sort(outside.begin(), outside.end());
    EXPECT_EQ(outside, (std::vector<std::string>{"a.pak", "box"}));
}

// Where an entry goes, under the rules of either system: the parts of its
// name, or why it stays in the archive. Windows would turn the names of the
// last rows into other names or devices; Linux keeps them.
TEST(PakExtractPlan, PartsOfTheNameOrWhyNot) {
    // The rules are a parameter of PakExtractPlan, so both columns are checked on either system.
    // The Windows rows show that each part is looked at, folders included (com1/x), that case does
    // not matter and that a device name counts up to its first dot: Aux.tar.gz is refused as AUX
    // is.
    struct Case {
        std::string name;
        std::string onLinux;  // the parts joined by '|', or the reason
        std::string onWindows;
    } cases[] = {
        {"a.txt", "a.txt", "a.txt"},
        {"maps\\sub/e1m1.bsp", "maps|sub|e1m1.bsp", "maps|sub|e1m1.bsp"},
        {"ok/../x", "the name has a \"..\" part", "the name has a \"..\" part"},
        {"/abs", "the name is an absolute path", "the name is an absolute path"},
        {"c:x", "the name starts with a drive letter", "the name starts with a drive letter"},
        {"ok/CON", "ok|CON", "the name CON is a device name"},
        {"Aux.tar.gz", "Aux.tar.gz", "the name Aux.tar.gz is a device name"},
        {"com1/x", "com1|x", "the name com1 is a device name"},
        {"d/a:stream", "d|a:stream", "the name a:stream holds a ':'"},
        {"dots./x", "dots.|x", "the name dots. ends in a dot or a blank"},
        {"q?.txt", "q?.txt", "the name q?.txt holds a character Windows does not allow in names"},
    };
    for (const Case& c : cases) {
        for (PakNameRules rules : {PakNameRules::Linux, PakNameRules::Windows}) {
            sys::Result<std::vector<std::string>> plan = PakExtractPlan(c.name, rules);
            // Turns both outcomes into one string that can be compared: the reason on failure,
            // otherwise the parts joined by "|", a mark that none of the names here contains. For
            // maps\sub/e1m1.bsp that gives maps|sub|e1m1.bsp, with both separators split.
            std::string shown = plan ? "" : plan.Why();
            if (plan)
                for (const std::string& part : *plan) shown += (shown.empty() ? "" : "|") + part;
            EXPECT_EQ(shown, rules == PakNameRules::Linux ? c.onLinux : c.onWindows) << c.name;
        }
    }
}

// The target folder may hold links and special files from an earlier run or
// another user; extraction never writes through them nor waits on them.
TEST(Kvunpak, ExtractionRefusesLinksAndSpecialFilesInItsFolder) {
    KV_SKIP_ON_WINDOWS("needs a FIFO; the Windows counterpart is in sys_tests (CreateFileBelow)");
    TempDir dir;
    fs::path out = dir.path() / "out";
    fs::path outside = dir.path() / "outside";
    fs::create_directories(out / "d");
    fs::create_directories(outside);
    WriteFile(outside / "target", "kept");
    fs::create_directory_symlink(outside, out / "link");
    // The link's target is resolved from out/d, so "../.." is the temporary folder itself, and
    // d/up/evil would be written as "evil" there. The last check of this test looks for exactly
    // that file.
    fs::create_directory_symlink("../..", out / "d" / "up");
    fs::create_symlink(outside / "target", out / "file-link");
    // Opening a FIFO for writing normally waits until somebody reads from it, and nobody does
    // here. The archive uses it both as a file and, in fifo/below, as a folder.
    kvtest::Fifo(out / "fifo");
    WriteFile(dir.path() / "a.pak", Archive({
                                        {"link/evil", "x", 1},
                                        {"d/up/evil", "x", 1},
                                        {"file-link", "x", 1},
                                        {"fifo", "x", 1},
                                        {"fifo/below", "x", 1},
                                        {"Good/a.txt", "fine", 4},
                                    }));
    RunResult result = kvtest::Run(ToolPath("kvunpak"), {"-x", "a.pak", "out"}, dir.path(), 60);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output,
              "Bad entry 0 (link/evil): out/link is a link\n"
              "Bad entry 1 (d/up/evil): out/d/up is a link\n"
              "Bad entry 2 (file-link): out/file-link is a link\n"
              "Bad entry 3 (fifo): out/fifo is not a regular file\n"
              "Bad entry 4 (fifo/below): out/fifo is not a folder\n"
              "Extracted Good/a.txt\n"
              "6 entries, 5 bad\n");
    // A good entry after five refused ones is still extracted, and its folder keeps its capital
    // letter.
    EXPECT_EQ(ReadFile(out / "Good/a.txt"), "fine");
    EXPECT_EQ(ReadFile(outside / "target"), "kept");
    // The folder behind the link must still hold its one file, target; an "evil" written through
    // the link would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    EXPECT_FALSE(fs::exists(dir.path() / "evil"));
}

// Empty entries, stored and linked, become empty files (a write of nothing
// from no buffer is never made).
TEST(Kvunpak, EmptyEntriesBecomeEmptyFiles) {
    TempDir dir;
    // The second entry gives its offset and stored size explicitly, 12 and 0. It thus points to
    // where the other two entries start as well: the first has no data, so b.txt begins at 12 too.
    // The folder out does not exist yet and is made by the run.
    WriteFile(dir.path() / "a.pak",
              Archive({{"empty.txt", "", 0}, {"sub/same.txt", "", 0, 0, 12, 0}, {"b.txt", "b", 1}}));
    RunResult result = Kvunpak({"-x", "a.pak", "out"}, dir.path());
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(result.output, "Extracted empty.txt\nExtracted sub/same.txt\nExtracted b.txt\n3 entries, all sound\n");
    EXPECT_EQ(ReadFile(dir.path() / "out/empty.txt"), "");
    EXPECT_EQ(ReadFile(dir.path() / "out/sub/same.txt"), "");
    EXPECT_EQ(ReadFile(dir.path() / "out/b.txt"), "b");
}

// A tree of files of every compressible type and others, with contents that
// compress well, badly and not at all, some of them copies.
void MakeGeneratedTree(const fs::path& root, std::mt19937& rng) {
    const char* types[] = {".wal", ".bmp", ".tga", ".pcx", ".bsp", ".txt", ".ent", ".wav"};
    std::vector<std::string> contents;
    for (int f = 0; f < 80; ++f) {
        std::string bytes;
        int size = int(rng() % 20000);
        // Four kinds by turns: random bytes, which hardly compress; values 0 to 2; 50 zeros in
        // every 350 bytes with "abcde" repeating between them; and bytes that from position 300 on
        // mostly repeat the one 300 before, otherwise a random value below 16.
        int kind = f % 4;
        for (int x = 0; x < size; ++x) {
            char c = kind == 0   ? char(rng())
                     : kind == 1 ? char(rng() % 3)
                     : kind == 2 ? char((x / 50) % 7 == 0 ? 0 : 'a' + x % 5)
                                 : char(x >= 300 && rng() % 8 ? bytes[std::size_t(x - 300)] : rng() % 16);
            bytes += c;
        }
        // Files 9, 19 and so on up to 79 are copies. The first nine are stored by then, so the
        // list to choose from is never empty here.
        if (f % 10 == 9) bytes = contents[rng() % contents.size()];  // a copy of an earlier file
        contents.push_back(bytes);
        // The running number keeps the names distinct even in lower case, where two equal names
        // would make kvpak refuse one. The capitals in "Sub" and "F" show which parts of a path
        // are changed.
        std::string name =
            "d" + std::to_string(f % 5) + "/Sub" + std::to_string(f % 3) + "/F" + std::to_string(f) + types[rng() % 8];
        fs::create_directories((root / name).parent_path());
        WriteFile(root / name, bytes);
    }
}

TEST(Kvunpak, GeneratedTreesPackAndUnpackToIdenticalBytes) {
    TempDir dir;
    // The fixed seed gives the same tree on each run, and the standard fixes the numbers of
    // mt19937. A distribution class could differ between libraries, which taking remainders
    // avoids.
    std::mt19937 rng(4242);
    fs::path tree = dir.path() / "tree";
    MakeGeneratedTree(tree, rng);
    // The archive goes beside the tree and not into it, so the walk does not meet it.
    ASSERT_EQ(kvtest::Run(ToolPath("kvpak"), {"-userpak", "../all.pak"}, tree).exitStatus, 0);
    EXPECT_EQ(Kvunpak({"-t", "all.pak"}, dir.path()).output, "80 entries, all sound\n");
    ASSERT_EQ(Kvunpak({"-x", "all.pak", "back"}, dir.path()).exitStatus, 0);

    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        if (!entry.is_regular_file()) continue;
        fs::path relative = fs::relative(entry.path(), tree);
        // Only the file's own name is put in lower case, the folders keep theirs: d1/Sub0/F6.wal
        // is expected back as d1/Sub0/f6.wal.
        fs::path packedName = relative.parent_path() / sys::ToLowerAscii(relative.filename().string());
        EXPECT_EQ(ReadFile(dir.path() / "back" / packedName), ReadFile(entry.path())) << relative;
        ++compared;
    }
    // Without this count the test would also pass if the walk found no files and compared nothing.
    EXPECT_EQ(compared, 80);
}

}  // namespace
