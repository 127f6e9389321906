/*
 * Walks small real folder trees and compares the files handed on, the failures reported and the
 * result with exact lists in walk order. A test fills a TempDir first and then enters it with
 * InFolder, because the walks start at "." and the expected paths are relative to it. The working
 * folder belongs to the whole process, so two of these tests cannot share a process at the same
 * time. Folders that cannot be listed are played by a reader that returns nullopt for them and
 * asks the disk for the rest. The event list is checked against WalkTree itself, by replaying it
 * with ListingEnd.
 */
#include "treewalk/treewalk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sys/fs.h"
#include "test_support.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using kvtest::Fifo;
using kvtest::InFolder;
using kvtest::TempDir;

namespace {

// ADD_FAILURE marks the test as failed but returns, so the walk runs on and the later comparisons
// are still made.
void NoFailureExpected(const WalkFailure& failure) { ADD_FAILURE() << failure.message; }

// The step always returns 1, so the result can be 0 here only when "." itself cannot be listed.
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

// The tests that use this look at names and order, not at contents, so one byte per file is
// enough.
void MakeTree(const fs::path& root, const std::vector<std::string>& files) {
    for (const std::string& file : files) kvtest::PutFile(root, file, "x");
}

TEST(WalkTree, SeparatorsCaseOrderAndSkipRules) {
    TempDir dir;
    MakeTree(dir.path(),
             {"Wall.BMP", "wall_.bmp", "x_.wal", "wall_a.bmp", "a_.b", "_.x", "zz.txt", "Textures/Sky.WAL",
              "Textures/deeper/Floor.tga", ".svn/entries", "old_/gone.wal", "_old/kept.wal", "b/c_/gone.txt"});
    // A folder without files leaves no trace in what WalkTree hands on; only the event list shows
    // folders.
    fs::create_directory(dir.path() / "empty");
    // Declared after dir and so destroyed before it: the process is back in its previous folder
    // when dir's destructor runs.
    InFolder in(dir.path());
    int result = 0;
    // The order fits names compared in upper case: "_" (0x5F) comes after "Z" (0x5A), so _.x and
    // _old follow zz.txt. The underscore rule looks at the fifth character from the end: wall_.bmp
    // and x_.wal have "_" there and are left out, while a_.b has four characters and _.x three,
    // too short for the rule. A folder is skipped for a trailing "_", not a leading one, so _old
    // is walked and old_ is not.
    EXPECT_EQ(Walk("user.pak", &result),
              (std::vector<std::string>{"./a_.b", ".\\Textures\\deeper/floor.tga", ".\\Textures/sky.wal", "./wall.bmp",
                                        "./wall_a.bmp", "./zz.txt", "./_.x", ".\\_old/kept.wal"}));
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
    // Lower-casing touches the file name alone: "Textures" keeps its capital in both texts, while
    // Sky.WAL becomes sky.wal in path and stays as it is in diskPath.
    EXPECT_EQ(seen, std::vector<std::string>{".\\Textures/sky.wal .\\Textures/Sky.WAL"});
}

TEST(WalkTree, ExcludeTextMatchesInsideLowerCasedNames) {
    TempDir dir;
    MakeTree(dir.path(), {"User.pak", "olduser.pak", "sub/USER.PAK", "user.pa", "other.pak"});
    InFolder in(dir.path());
    // Both the text and the names are lower-cased before the search, so "USER.pak" drops User.pak
    // and sub/USER.PAK. It matches anywhere in a name, which drops olduser.pak too; user.pa stays
    // because it lacks the last letter.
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
            // The 0 comes for a file inside a, so a/sub and a/z.txt, which sort after it, are
            // never visited, and the walk goes on in the root with b.txt.
            return file.path == ".\\a/2.txt" ? 0 : 1;
        },
        NoFailureExpected);
    EXPECT_EQ(seen, (std::vector<std::string>{".\\a/1.txt", ".\\a/2.txt", "./b.txt", ".\\c/4.txt"}));
    // A subfolder cut short does not show in the result: the return value tells how the root's own
    // listing ended.
    EXPECT_EQ(result, 1);

    // Now the 0 comes for a file of the root itself. That listing is the whole walk, so c is not
    // entered and the result is 0.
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

// The list of a walk: what it met, in order, with the depth of each.
std::vector<std::string> Described(const WalkEvents& events) {
    std::vector<std::string> described;
    for (const WalkEvent& event : events) {
        std::string text = std::to_string(event.depth) + " ";
        // File() fills in diskPath from path when the event stored no separate one, so both texts
        // are printed even when they are equal.
        if (event.kind == WalkEvent::Kind::File) text += "file " + event.File().path + " " + event.File().diskPath;
        if (event.kind == WalkEvent::Kind::Folder) text += "folder " + event.path;
        if (event.kind == WalkEvent::Kind::FailedFile) text += "failed file " + event.Failure().path + " | ";
        if (event.kind == WalkEvent::Kind::FailedFolder) text += "failed folder " + event.Failure().path + " | ";
        // Relies on the order of Kind: FailedFile and FailedFolder come after File and Folder. A
        // new kind added behind them would be taken for a failure here and in the replay below.
        if (event.kind >= WalkEvent::Kind::FailedFile) text += event.Failure().message;
        described.push_back(text);
    }
    return described;
}

TEST(WalkTreeEvents, FilesFoldersAndFailuresInWalkOrder) {
    TempDir dir;
    MakeTree(dir.path(), {"a/1.txt", "a/Sub/3.TXT", "a/z.txt", "b.txt", "c/4.txt", "old_/x.txt", "w_.bmp", "x\\y.txt"});
    fs::create_directory(dir.path() / "locked");
    InFolder in(dir.path());
    // The walk's own text for this folder is ".\locked", but the reader is given the native form
    // with "/", so that is what it must compare with.
    auto reader = [](const std::string& native) -> std::optional<std::vector<sys::FolderEntry>> {
        if (native == "./locked") return std::nullopt;
        return sys::ReadFolderFromDisk(native);
    };
    // A folder's event carries the number of folders open before it is entered: .\a has depth 1
    // and its files depth 2. The event comes before the attempt to list, so .\locked appears twice
    // at depth 1, first as entered and then as failed. Entries dropped by the name rules, old_ and
    // w_.bmp, leave no event.
    EXPECT_EQ(Described(WalkTreeEvents(".", "*.*", "#", {}, reader)),
              (std::vector<std::string>{"1 folder .\\a", "2 file .\\a/1.txt .\\a/1.txt", "2 folder .\\a\\Sub",
                                        "3 file .\\a\\Sub/3.txt .\\a\\Sub/3.TXT", "2 file .\\a/z.txt .\\a/z.txt",
                                        "1 file ./b.txt ./b.txt", "1 folder .\\c", "2 file .\\c/4.txt .\\c/4.txt",
                                        "1 folder .\\locked",
                                        "1 failed folder .\\locked | .\\locked: folder cannot be listed",
                                        "1 failed file ./x\\y.txt | ./x\\y.txt: name holds a backslash"}));
    // The filter is asked about files alone: a/z.txt disappears from the list, while folders and
    // failures stay as they were.
    auto notZ = [](const WalkedFile& file) { return !file.path.ends_with("z.txt"); };
    EXPECT_EQ(Described(WalkTreeEvents(".", "*.*", "#", notZ, reader)),
              (std::vector<std::string>{"1 folder .\\a", "2 file .\\a/1.txt .\\a/1.txt", "2 folder .\\a\\Sub",
                                        "3 file .\\a\\Sub/3.txt .\\a\\Sub/3.TXT", "1 file ./b.txt ./b.txt",
                                        "1 folder .\\c", "2 file .\\c/4.txt .\\c/4.txt", "1 folder .\\locked",
                                        "1 failed folder .\\locked | .\\locked: folder cannot be listed",
                                        "1 failed file ./x\\y.txt | ./x\\y.txt: name holds a backslash"}));
    // The root has no folder event, and its failure has depth 0 because nothing is open yet.
    EXPECT_EQ(Described(WalkTreeEvents("nothing", "*.*", "#")),
              std::vector<std::string>{"0 failed folder nothing | nothing: folder cannot be listed"});
}

// A step that returns 0 for one file, played on the list with ListingEnd,
// meets exactly the files and failures WalkTree hands it: for each file of
// a tree in turn.
TEST(WalkTreeEvents, ListingEndSkipsWhatTheWalkWouldNotVisit) {
    TempDir dir;
    MakeTree(dir.path(), {"a/1.txt", "a/2.txt", "a/b/3.txt", "a/b/c/4.txt", "a/b/c/5.txt", "a/b/6.txt", "a/d/7.txt",
                          "a/z.txt", "e/8.txt", "e/f/9.txt", "g.txt"});
    // The locked folders put failures among the events, so the replay must also drop a failure
    // that lies in the skipped part of a listing: stopping at a/2.txt must lose the one of
    // a/d/locked.
    fs::create_directory(dir.path() / "a/d/locked");
    fs::create_directory(dir.path() / "e/locked");
    InFolder in(dir.path());
    auto reader = [](const std::string& native) -> std::optional<std::vector<sys::FolderEntry>> {
        if (native.ends_with("/locked")) return std::nullopt;
        return sys::ReadFolderFromDisk(native);
    };
    // One list serves all the stops; only the replay differs from round to round.
    WalkEvents events = WalkTreeEvents(".", "*.*", "#", {}, reader);
    for (const WalkEvent& stopper : events) {
        if (stopper.kind != WalkEvent::Kind::File) continue;
        const std::string& stop = stopper.path;
        std::vector<std::string> walked;
        WalkTree(
            ".", "*.*", "#",
            [&](const WalkedFile& file) {
                // Files and failures go into one vector, so their order relative to each other is
                // compared as well.
                walked.push_back(file.path);
                return file.path == stop ? 0 : 1;
            },
            [&](const WalkFailure& failure) { walked.push_back(failure.message); }, reader);
        std::vector<std::string> played;
        // No increment in the loop head: the body either moves on by one or jumps to where
        // ListingEnd points.
        for (std::size_t e = 0; e < events.size();) {
            const WalkEvent& event = events[e];
            if (event.kind >= WalkEvent::Kind::FailedFile) played.push_back(event.Failure().message);
            if (event.kind == WalkEvent::Kind::File) {
                played.push_back(event.path);
                if (event.path == stop) {
                    // Stopping at a/b/3.txt (depth 3) passes over 6.txt, the folder c and its two
                    // files at depth 4, and lands on the folder a/d at depth 2. For g.txt, the
                    // last event, the jump gives events.size() and ends the loop. The continue
                    // keeps the increment below from losing the event landed on.
                    e = ListingEnd(events, e);
                    continue;
                }
            }
            ++e;
        }
        EXPECT_EQ(played, walked) << "stopped at " << stop;
    }
}

TEST(WalkTree, MissingFolderGivesZero) {
    TempDir dir;
    InFolder in(dir.path());
    std::vector<std::string> failures;
    // The root's path is used as given, so the message says "nothing" without a leading "./".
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
    // "." is 1 character, each of the 12 folders adds a separator and 90 letters, then come "/"
    // and a file name of 204: 1 + 1092 + 1 + 204 = 1298.
    EXPECT_EQ(seen[0].size(), 1 + 12 * 91 + 1 + 204u);
}

struct WalkRecord {
    std::vector<std::string> files;
    std::vector<std::string> failures;  // "file: message" or "folder: message"
};

// An empty reader means the disk. Kind, path and message are joined into one text per failure, so
// a wrong isFile shows up as a difference too.
WalkRecord WalkRecorded(const sys::FolderReader& reader = {}) {
    WalkRecord record;
    WalkTree(
        ".", "*.*", "user.pak",
        [&](const WalkedFile& file) {
            record.files.push_back(file.path);
            return 1;
        },
        [&](const WalkFailure& failure) {
            record.failures.push_back(std::string(failure.isFile ? "file " : "folder ") + failure.path + " | " +
                                      failure.message);
        },
        reader);
    return record;
}

// Trees that a hostile or careless hand could make: what the walk hands on
// and what it reports instead. Each would hang the walk, block it, make it
// read outside the tree or lose a file silently if it were followed.
TEST(WalkTree, RefusesWhatItCannotHandOnSafely) {
    // make receives the folder that will be walked; files and failures are the expected lists,
    // each in walk order.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        std::vector<std::string> files;
        std::vector<std::string> failures;
    } cases[] = {
        {"folder links back to a folder on the walk path",
         [](const fs::path& root) {
             kvtest::PutFile(root, "d/a.txt", "a");
             // A link is resolved from the folder that holds it: ".." in d is the root, which is
             // open at that moment, so it is refused as a loop to ".".
             fs::create_directory_symlink("..", root / "d/up1");
             fs::create_directory_symlink("..", root / "d/up2");
             fs::create_directory_symlink(".", root / "d/self");
             kvtest::PutFile(root, "shared/s.txt", "s");
             fs::create_directory_symlink("../shared", root / "d/z-shared");  // no loop: followed
             // Whether this link loops depends on the way there. Reached through .\d\z-shared, d
             // is already open and the link is refused; reached through .\shared, d is not open,
             // so it is followed and a.txt is handed on a second time.
             fs::create_directory_symlink("../d", root / "shared/back");
         },
         {".\\d/a.txt", ".\\d\\z-shared/s.txt", ".\\shared\\back/a.txt", ".\\shared/s.txt"},
         {"folder .\\d\\self | .\\d\\self: folder loops back to .\\d",
          "folder .\\d\\up1 | .\\d\\up1: folder loops back to .",
          "folder .\\d\\up2 | .\\d\\up2: folder loops back to .",
          "folder .\\d\\z-shared\\back | .\\d\\z-shared\\back: folder loops back to .\\d",
          "folder .\\shared\\back\\self | .\\shared\\back\\self: folder loops back to .\\shared\\back",
          "folder .\\shared\\back\\up1 | .\\shared\\back\\up1: folder loops back to .",
          "folder .\\shared\\back\\up2 | .\\shared\\back\\up2: folder loops back to .",
          "folder .\\shared\\back\\z-shared | .\\shared\\back\\z-shared: folder loops back to .\\shared"}},
        {"files that are not regular files",
         [](const fs::path& root) {
             Fifo(root / "h/X.wal");
             // A link is judged by what it points to: this one leads to a device whose data never
             // ends, and the one in k to a FIFO, whose opening for reading waits for a writer.
             fs::create_symlink("/dev/zero", root / "zero.CSV");
             fs::create_directory(root / "k");
             fs::create_symlink("../h/X.wal", root / "k/fifo-link.bsp");
             fs::create_symlink("nowhere", root / "dangling.mp3");  // handed on: opening it fails
             kvtest::PutFile(root, "ok.wal", "w");
             Fifo(root / "p_.wal");  // left out by the name rules before anything else
         },
         {"./dangling.mp3", "./ok.wal"},
         {"file .\\h/x.wal | .\\h/X.wal: not a regular file",
          "file .\\k/fifo-link.bsp | .\\k/fifo-link.bsp: not a regular file",
          "file ./zero.csv | ./zero.CSV: not a regular file"}},
        {"names that hold a backslash",
         [](const fs::path& root) {
             kvtest::PutFile(root, "..\\..\\pwn.wal", "outside");
             // On disk this is one file name. With the backslash read as a separator it would name
             // the same file as a/b.wal, so only the real a/b.wal is handed on.
             kvtest::PutFile(root, "a\\b.wal", "the wrong bytes");
             kvtest::PutFile(root, "a/b.wal", "right");
             // Refusing the folder gives one failure for it; c.txt inside is never reached and
             // gets none of its own.
             kvtest::PutFile(root, "x\\y/c.txt", "c");
             kvtest::PutFile(root, "q\\user.pak", "left out by the exclude text first");
         },
         {".\\a/b.wal"},
         {"file ./..\\..\\pwn.wal | ./..\\..\\pwn.wal: name holds a backslash",
          "file ./a\\b.wal | ./a\\b.wal: name holds a backslash", "folder .\\x\\y | .\\x\\y: name holds a backslash"}},
        {"names equal without regard to case",
         [](const fs::path& root) {
             kvtest::PutFile(root, "h2/A.csv", "first");
             kvtest::PutFile(root, "h2/a.csv", "second");
             // The first name met is the one remembered, so both later spellings are reported
             // against X.WAL. Their path texts are equal after lower-casing; only the disk
             // spelling in the message tells them apart.
             kvtest::PutFile(root, "h3/X.WAL", "first");
             kvtest::PutFile(root, "h3/x.wal", "second");
             kvtest::PutFile(root, "h3/X.Wal", "third");
             kvtest::PutFile(root, "Sub/one.txt", "1");
             kvtest::PutFile(root, "sub/two.txt", "2");
             // Files and folders of one listing share the same set of names, so the file N also
             // bars the folder n.
             kvtest::PutFile(root, "t/N", "a file");
             kvtest::PutFile(root, "t/n/three.txt", "a folder of the same name");
             // Names left out by the rules are never entered in that set, so these two do not
             // count as equal and nothing is reported.
             kvtest::PutFile(root, "u/W_.bmp", "both left out by the underscore rule");
             kvtest::PutFile(root, "u/w_.bmp", "");
         },
         {".\\h2/a.csv", ".\\h3/x.wal", ".\\Sub/one.txt", ".\\t/n"},
         {"file .\\h2/a.csv | .\\h2/a.csv: same name as .\\h2/A.csv",
          "file .\\h3/x.wal | .\\h3/X.Wal: same name as .\\h3/X.WAL",
          "file .\\h3/x.wal | .\\h3/x.wal: same name as .\\h3/X.WAL", "folder .\\sub | .\\sub: same name as .\\Sub",
          "folder .\\t\\n | .\\t\\n: same name as .\\t/N"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // With the walked folder two levels below dir, a path that climbs "../.." from it still
        // ends inside dir.
        fs::path root = dir.path() / "src" / "data";
        fs::create_directories(root);
        c.make(root);
        InFolder in(root);
        WalkRecord record = WalkRecorded();
        EXPECT_EQ(record.files, c.files) << c.what;
        EXPECT_EQ(record.failures, c.failures) << c.what;
    }
}

// Root lists every folder whatever its mode, so a folder that cannot be
// listed is played through the file-system layer.
TEST(WalkTree, FolderThatCannotBeListedIsReportedAndTheWalkGoesOn) {
    TempDir dir;
    MakeTree(dir.path(), {"a.txt", "locked/lost.txt", "locked/deeper/lost.txt", "z/b.txt"});
    InFolder in(dir.path());
    WalkRecord record = WalkRecorded([](const std::string& native) -> std::optional<std::vector<sys::FolderEntry>> {
        // Only this folder needs a refusal: without its entries the walk never learns of
        // locked/deeper and never asks for it.
        if (native == "./locked") return std::nullopt;
        return sys::ReadFolderFromDisk(native);
    });
    EXPECT_EQ(record.files, (std::vector<std::string>{"./a.txt", ".\\z/b.txt"}));
    EXPECT_EQ(record.failures, std::vector<std::string>{"folder .\\locked | .\\locked: folder cannot be listed"});
}

TEST(WalkTree, FolderOfModeZeroIsReported) {
    // Mode bits do not stop root, so the expected failure would not come. The check stands before
    // anything is created.
    if (geteuid() == 0) GTEST_SKIP() << "root lists every folder; played through the file-system layer instead";
    TempDir dir;
    MakeTree(dir.path(), {"a.txt", "locked/lost.txt"});
    fs::permissions(dir.path() / "locked", fs::perms::none);
    InFolder in(dir.path());
    WalkRecord record = WalkRecorded();
    // The mode is put back before the tree is removed, since a folder without permissions could
    // not be emptied by an ordinary user.
    fs::permissions(dir.path() / "locked", fs::perms::owner_all);
    EXPECT_EQ(record.files, std::vector<std::string>{"./a.txt"});
    EXPECT_EQ(record.failures, std::vector<std::string>{"folder .\\locked | .\\locked: folder cannot be listed"});
}

}  // namespace

// A chain of folders "a" inside one another, each holding a file "f", made
// and removed through open folders: its deepest paths are longer than the
// system can open.
class DeepChain {
public:
    // Each step names just "f" or "a" relative to an open folder, so no path grows with the depth.
    // Files lie at depths 0 to levels - 1; the last "a" stays empty.
    DeepChain(const fs::path& root, int levels) : root_(root), levels_(levels) {
        int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
        for (int level = 0; level < levels && fd >= 0; ++level) {
            close(openat(fd, "f", O_WRONLY | O_CREAT, 0644));
            mkdirat(fd, "a", 0755);
            int below = openat(fd, "a", O_RDONLY | O_DIRECTORY);
            // The upper folder is closed as soon as the one below is open, so building holds at
            // most two folders open at once.
            close(fd);
            fd = below;
        }
        if (fd >= 0) close(fd);
    }
    ~DeepChain() { RemoveBelow(open(root_.c_str(), O_RDONLY | O_DIRECTORY), levels_); }

private:
    // Takes over fd and closes it along with the folders opened below it; a negative fd, from a
    // failed open, is ignored.
    static void RemoveBelow(int fd, int levels) {
        if (fd < 0) return;
        // Down to the bottom with open folders kept, then up again.
        std::vector<int> folders{fd};
        for (int level = 0; level < levels; ++level) {
            int below = openat(folders.back(), "a", O_RDONLY | O_DIRECTORY);
            if (below < 0) break;
            folders.push_back(below);
        }
        // Runs from the deepest folder up, because a folder can be removed only once it is empty.
        // The test and decrement in one keep the unsigned index from wrapping: three folders give
        // 2, 1, 0.
        for (std::size_t i = folders.size(); i-- > 0;) {
            unlinkat(folders[i], "f", 0);
            if (i + 1 < folders.size()) unlinkat(folders[i], "a", AT_REMOVEDIR);
            close(folders[i]);
        }
    }

    fs::path root_;
    int levels_;
};

// Runs a task on a thread with a small stack, as a walk on Windows' 1 MB
// default would: a walk that recursed once per level would overflow it.
void RunOnSmallStack(const std::function<void()>& task) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Shared among the 2046 folders the deep test has open at its lowest point, 256 KiB is about
    // 128 bytes each, too little for a call per level.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    // pthread_create takes a plain function pointer, which a lambda without captures converts to;
    // the task travels through the void pointer.
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // The cast only fits the parameter type: the thread reads the task as const again. ASSERT_EQ
    // leaves this function alone, so after a failure the caller runs on with whatever it had
    // before.
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&task)), 0);
    // The join keeps task, a reference to the caller's object, alive for as long as the thread
    // uses it, and makes what it wrote readable afterwards.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST(WalkTree, DeepTreeIsWalkedWithoutRecursionAndTooLongPathsAreReported) {
    TempDir dir;
    constexpr int kLevels = 2100;  // ".\a" repeated: 4201 characters at the bottom
    // Declared after dir, so the chain is taken down before dir's destructor runs.
    DeepChain chain(dir.path(), kLevels);
    InFolder in(dir.path());
    WalkRecord record;
    RunOnSmallStack([&] { record = WalkRecorded(); });

    // A folder at depth d is ".\a...\a" (1 + 2d characters); it is listed as
    // that text + "/*.*", which fits below 4096 down to depth 2045. Folder
    // "a" comes before file "f": the deepest file is handed on first.
    ASSERT_EQ(record.files.size(), 2046u);
    std::string deepest = ".";
    for (int level = 0; level < 2045; ++level) deepest += "\\a";
    EXPECT_EQ(record.files.front(), deepest + "/f");
    EXPECT_EQ(record.files.back(), "./f");
    // This folder's own path has 4093 characters and would still fit; the search text of 4097 does
    // not, and that is what gets it refused.
    std::string tooLong = deepest + "\\a";
    // One failure stands for all the levels below, since the walk does not go past the folder it
    // refused.
    EXPECT_EQ(record.failures, std::vector<std::string>{"folder " + tooLong + " | " + tooLong + ": path too long"});
}
