/*
 * Decides whether the setup script has what it needs, and makes the one target folder the script
 * does not make itself. PrepareSetup stops at the first failure. Its checks only look at the disk,
 * and the folder is made after them, so a refusal by a check leaves the disk unchanged.
 */
#include "kv_wexel/core/setup_checks.h"

#include "kv_wexel/core/setup_script.h"
#include "sys/fs.h"
#include "sys/path_text.h"

namespace kvwexel {

namespace {

bool IsFile(const std::string& path) { return sys::Stat(path).kind == sys::EntryKind::File; }

// "files\filescan" as the command interpreter runs it from the tool folder:
// with one of the program extensions, or (kvbat on Linux) a program of the
// bare name.
bool FilescanFound(const std::string& toolDir) {
    const std::string filescan = toolDir + "\\files\\filescan";
    // A bare name says nothing about whether the file can be run, so it must also pass
    // IsProgramFile. The names with an extension below count as soon as they are files.
    if (IsFile(filescan) && sys::IsProgramFile(sys::NativePath(filescan))) return true;
    for (const char* extension : {".exe", ".com", ".bat", ".cmd"}) {
        if (IsFile(filescan + extension)) return true;
    }
    return false;
}

Outcome NotFound(const std::string& path, const char* what) {
    return Outcome::Fail(path + " not found!\nPlease restore this " + what + " to your KVtools folder!");
}

// A folder and the folders above it that are missing.
bool MakeFolderChain(const std::string& folder) {
    // Climbs to the nearest existing entry, then makes the missing folders on the way back down. A
    // file on the way ends it with false.
    const sys::EntryKind kind = sys::Stat(folder).kind;
    if (kind != sys::EntryKind::Missing) return kind == sys::EntryKind::Folder;
    const std::string parent = sys::FolderName(folder);
    // The comparison with the folder itself ends the recursion at a root that is its own parent.
    if (!parent.empty() && parent != folder && !MakeFolderChain(parent)) return false;
    // The second look accepts a folder that something else made between the first look and this
    // call.
    return sys::MakeFolder(folder) || sys::Stat(folder).kind == sys::EntryKind::Folder;
}

}  // namespace

const std::vector<std::string>& SetupFiles() {
    static const std::vector<std::string> files = {
        "settings.prj", "gamedir.bat", "makewal.bat", "kv_ents.def", "region.wal",
        "caulk.wal",    "example.map", "e3m1a.map",   "e3m1b.map",   "e3m1c.map",
    };
    return files;
}

Outcome PrepareSetup(const CompileSettings& settings) {
    const std::string files = settings.ToolDir + "\\files\\";
    if (!FilescanFound(settings.ToolDir)) return NotFound(files + "filescan", "program");
    for (const std::string& file : SetupFiles()) {
        if (!IsFile(files + file)) return NotFound(files + file, "file");
    }
    const std::string gameRoot = GameRootOf(settings.GameDir);
    const std::string dllsDir = gameRoot + "\\dlls";
    // A target that is missing passes here: the script's own mkdir lines make the textures and
    // example folders.
    for (const std::string& target : {dllsDir, gameRoot + "\\data\\textures\\protex", settings.MapsDir + "\\example"}) {
        if (IsFile(target)) {
            return Outcome::Fail(target +
                                 " is a file, but the setup copies files into a folder of that name!\n"
                                 "Please move the file away!");
        }
    }
    if (!MakeFolderChain(dllsDir)) {
        return Outcome::Fail("Couldn't create folder " + dllsDir + "!\nPlease check folder permissions!");
    }
    return Outcome::Success();
}

}  // namespace kvwexel
