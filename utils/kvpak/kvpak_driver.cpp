#include "kvpak/kvpak_driver.h"

#include <cstdio>
#include <filesystem>

#include "kvcsv/vsc_file.h"
#include "kvpak/pak_archive.h"
#include "sys/console_program.h"
#include "sys/fs.h"
#include "sys/make_dirs.h"
#include "treewalk/treewalk.h"

namespace {

using Mode = ExtensionList::Mode;

const ExtensionList kPak1List{Mode::Deny, {".csv", ".oct", ".bsp", ".mp3", ".kvm", ".cfg"}};
const ExtensionList kPak2List{Mode::Allow, {".bsp"}};
const ExtensionList kPak3List{Mode::Allow, {".kvm"}};
const ExtensionList kUserPakList{Mode::Deny, {".csv", ".oct", ".mp3", ".cfg", ".bat"}};
const ExtensionList kMapPakList{Mode::Allow, {".ent", ".bsp", ".nod"}};
// The loose files, compared without regard to case.
const char* const kCopyList[] = {".csv", ".mp3", ".exe"};

constexpr const char* kWalkRoot = ".";
constexpr const char* kCopyPrefix = "../../dst/base/data/";

struct CopyStage {
    std::string prefix;
    std::FILE* out;
    bool failed = false;
};

constexpr const char* kUsage =
    "usage: kvpak                     pack the working folder into ../../dst\n"
    "       kvpak -userpak [archive]  pack it into one archive (default user.pak)\n"
    "       kvpak -mappak [archive]   pack its .ent, .bsp and .nod files into one\n"
    "                                 archive (default pak6.pak)\n"
    "Run it in the game's source data folder (.../src/data). The default run writes\n"
    "the loose files (.csv tables as .vsc files, .mp3 and .exe files) and pak1.pak\n"
    "to ../../dst/base/data, pak2.pak (.bsp) to ../../dst/maps/data and pak3.pak\n"
    "(.kvm) to ../../dst/models/data.\n";

void PrintBanner(std::FILE* out) {
    // "from from" is kept as the tool always printed it; scripts may match it.
    std::fputs("kvpak must now be run from from the /src/data directory\n", out);
    std::fputs("The output will be written to \n", out);
    std::fputs("   ../../dst/base\n", out);
    std::fputs("   ../../dst/models\n", out);
    std::fputs("   ../../dst/maps\n", out);
    std::fputs("Which represent the components used by the InstallShield project\n", out);
    std::fputs("\n", out);
}

bool IsLooseFile(const std::string& path) {
    for (const char* extension : kCopyList) {
        if (sys::EndsWithIgnoringCase(path, extension)) return true;
    }
    return false;
}

// The copy stage's per-file step: places a loose file (a table as .vsc)
// under the output prefix. A failure is reported and remembered; the walk
// goes on.
int CopyToDst(CopyStage& stage, const WalkedFile& file) {
    const std::string& path = file.path;
    if (!IsLooseFile(path)) return 1;
    std::fprintf(stage.out, "File Allowed - %s\n", path.c_str());

    std::string target = stage.prefix + path;
    sys::MakeDirs(sys::FolderName(target), sys::MakeDirsCuts::AtSeparators);
    std::fprintf(stage.out, "Directory - %s\n", target.c_str());
    if (!sys::EndsWithIgnoringCase(path, ".csv")) {
        if (!sys::CopyFile(file.diskPath, target)) {
            std::fprintf(stage.out, "Error: could not copy %s to %s\n", path.c_str(), target.c_str());
            stage.failed = true;
        }
        return 1;
    }
    target.replace(target.size() - 3, 3, "vsc");
    if (sys::Outcome converted = ConvertTable(file.diskPath, target, TableDirection::CsvToVsc); !converted) {
        std::fprintf(stage.out, "Error: %s\n", converted.Why().c_str());
        stage.failed = true;
    }
    return 1;
}

// A file the walk refused is reported when the copy list takes it, a
// folder it could not reach always.
void CopyWalkFailed(CopyStage& stage, const WalkFailure& failure) {
    if (failure.isFile) {
        if (!IsLooseFile(failure.path)) return;
        std::fprintf(stage.out, "File Allowed - %s\n", failure.path.c_str());
    }
    std::fprintf(stage.out, "Error: %s\n", failure.message.c_str());
    stage.failed = true;
}

// Returns whether every file could be placed.
bool RunCopyStage(const std::string& prefix, std::FILE* out) {
    CopyStage stage{prefix, out};
    std::fprintf(out, "%s%s\n", prefix.c_str(), kWalkRoot);
    WalkTree(
        kWalkRoot, "*.*", prefix, [&](const WalkedFile& file) { return CopyToDst(stage, file); },
        [&](const WalkFailure& failure) { CopyWalkFailed(stage, failure); });
    std::fputs("\n", out);
    return !stage.failed;
}

// What a run that went to its end did not do.
struct Shortfalls {
    bool copyFailed = false;   // a loose file could not be placed
    bool fileLeftOut = false;  // an archive left out a file it should hold
};

// One archive: the walk of the working folder, every file the list takes
// added, then the directory, the statistics and the error list.
sys::Outcome RunArchiveStage(PakBuilder& pak, const std::string& archivePath, const ExtensionList& list,
                             Shortfalls& shortfalls) {
    if (sys::Outcome opened = PakOpen(pak, archivePath); !opened) return opened;
    PakUseList(pak, list);
    if (sys::Outcome added = PakAddTree(pak, archivePath); !added) return added;
    std::fputs("\n", pak.console.out);
    if (sys::Outcome finished = PakFinish(pak); !finished) return finished;
    PrintErrors(pak);
    if (!pak.errors.empty()) shortfalls.fileLeftOut = true;
    return sys::Outcome::Success();
}

// Whether the command line asks for one archive instead of the default run.
bool IsSwitchRun(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "-userpak" || args[0] == "-mappak");
}

sys::Outcome RunStages(PakBuilder& pak, const std::vector<std::string>& args, Shortfalls& shortfalls) {
    if (IsSwitchRun(args)) {
        bool user = args[0] == "-userpak";
        std::string archive = args.size() > 1 ? args[1] : (user ? "user.pak" : "pak6.pak");
        return RunArchiveStage(pak, archive, user ? kUserPakList : kMapPakList, shortfalls);
    }

    for (const char* folder : {"../../dst", "../../dst/base", "../../dst/base/dlls", "../../dst/base/data"})
        sys::MakeFolder(folder);
    shortfalls.copyFailed = !RunCopyStage(kCopyPrefix, pak.console.out);
    sys::Outcome stage = RunArchiveStage(pak, "../../dst/base/data/pak1.pak", kPak1List, shortfalls);
    if (!stage) return stage;
    sys::MakeFolder("../../dst/maps");
    sys::MakeFolder("../../dst/maps/data");
    stage = RunArchiveStage(pak, "../../dst/maps/data/pak2.pak", kPak2List, shortfalls);
    if (!stage) return stage;
    sys::MakeFolder("../../dst/models");
    sys::MakeFolder("../../dst/models/data");
    return RunArchiveStage(pak, "../../dst/models/data/pak3.pak", kPak3List, shortfalls);
}

// The folder name in the folder two levels above folder, in full; the
// root's parent is the root itself.
std::string FolderTwoLevelsUp(const std::string& folder, const char* name) {
    std::filesystem::path above =
        std::filesystem::path(std::u8string(folder.begin(), folder.end())) / ".." / ".." / name;
    std::u8string text = above.lexically_normal().make_preferred().u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

int KvpakMain(const std::vector<std::string>& args, sys::Console& console) {
    if (sys::AsksForHelp(args)) {
        std::fputs(kUsage, console.out);
        return 0;
    }
    PrintBanner(console.out);
    PakBuilder pak;
    pak.walkRoot = kWalkRoot;
    pak.console = console;
    Shortfalls shortfalls;
    if (sys::Outcome run = RunStages(pak, args, shortfalls); !run) {
        // The error list, or the report of a compression that did not
        // decode to its file; the archive stays as it was left.
        std::fputs(run.Why().c_str(), console.out);
        return 1;
    }
    // A run that could not do all it was asked says so in its status, after
    // doing all it could.
    return shortfalls.copyFailed || shortfalls.fileLeftOut ? 1 : 0;
}

std::optional<std::string> KvpakNoticeBeforeRun(const std::vector<std::string>& args) {
    if (IsSwitchRun(args)) return std::nullopt;
    std::string working = sys::CurrentFolder();
    return "kvpak is about to pack the folder it was started in,\n   " + working + "\ninto ../../dst, that is\n   " +
           FolderTwoLevelsUp(working, "dst") +
           "\n(loose files and three archives, over what an earlier run wrote there).\n"
           "It is meant to be run in the game's source data folder (.../src/data).\n";
}
