#include "treewalk/treewalk.h"

#include <unordered_map>
#include <vector>

#include "sys/fs.h"

namespace {

bool IsSkippedFolder(const std::string& name) {
    return name.empty() || name.front() == '.' || name.back() == '_';
}

// Base names ending in "_" (wall_.bmp) mark files not meant for shipping;
// the test looks at the character before a four-character extension.
bool IsSkippedFile(const std::string& lowerName, const std::string& lowerExclude) {
    if (lowerName.find(lowerExclude) != std::string::npos) return true;
    return lowerName.size() >= 5 && lowerName[lowerName.size() - 5] == '_';
}

// Names of one folder handed on or entered so far, lower-cased, with the
// path that names each on disk.
using NamesSeen = std::unordered_map<std::string, std::string>;

// A folder being listed: its entries and how far the walk has come in them.
struct OpenFolder {
    std::string path;
    sys::FileStatus identity;
    std::vector<sys::FolderEntry> entries;
    std::size_t next = 0;
    NamesSeen seen;
};

// The walk keeps its own stack of open folders, from the root down to the
// one being listed, so a deep tree costs heap, not the thread's stack.
struct Walk {
    std::string pattern;
    std::string lowerExclude;
    const FileCallback& step;
    const FailureCallback& failed;
    std::vector<OpenFolder> open;
};

// Why a name cannot be handed on, or "".
std::string NameProblem(const std::string& name, const std::string& diskPath, NamesSeen& seen) {
    if (name.find('\\') != std::string::npos) return "name holds a backslash";
    auto [first, isNew] = seen.emplace(sys::ToLowerAscii(name), diskPath);
    if (!isNew) return "same name as " + first->second;
    return "";
}

// Lists a folder and puts it on top of the walk's stack; false (reported)
// when it cannot be listed.
bool OpenListing(Walk& walk, const std::string& folder, const sys::FileStatus& identity) {
    std::string search = folder + "/" + walk.pattern;
    if (sys::IsPathTooLong(search)) {
        walk.failed({folder, folder + ": path too long", false});
        return false;
    }
    auto entries = sys::FindEntries(search);
    if (!entries) {
        walk.failed({folder, folder + ": folder cannot be listed", false});
        return false;
    }
    walk.open.push_back({folder, identity, std::move(*entries), 0, {}});
    return true;
}

void EnterFolder(Walk& walk, const std::string& folder) {
    sys::FileStatus identity = sys::Stat(folder);
    for (const OpenFolder& above : walk.open) {
        if (sys::IsSameFile(identity, above.identity)) {
            walk.failed({folder, folder + ": folder loops back to " + above.path, false});
            return;
        }
    }
    OpenListing(walk, folder, identity);
}

// What became of the top folder's listing after one entry.
enum class Listing { GoesOn, Ended, StoppedByStep };

// Hands on one file of the top folder.
Listing VisitFile(Walk& walk, OpenFolder& folder, const sys::FolderEntry& entry) {
    std::string name = sys::ToLowerAscii(entry.name);
    if (IsSkippedFile(name, walk.lowerExclude)) return Listing::GoesOn;
    WalkedFile file{folder.path + "/" + name, folder.path + "/" + entry.name};
    std::string problem = NameProblem(entry.name, file.diskPath, folder.seen);
    if (problem.empty() && entry.isSpecial) problem = "not a regular file";
    if (problem.empty() && sys::IsPathTooLong(file.diskPath)) problem = "path too long";
    if (!problem.empty()) {
        walk.failed({file.path, file.diskPath + ": " + problem, true});
        return Listing::GoesOn;
    }
    return walk.step(file) != 0 ? Listing::GoesOn : Listing::StoppedByStep;
}

// Takes the next entry of the top folder: a subfolder goes on the stack
// (walked completely before the next entry), a file goes to the step.
Listing VisitNextEntry(Walk& walk) {
    OpenFolder& folder = walk.open.back();
    if (folder.next == folder.entries.size()) return Listing::Ended;
    const sys::FolderEntry& entry = folder.entries[folder.next++];
    if (!entry.isFolder) return VisitFile(walk, folder, entry);
    if (IsSkippedFolder(entry.name)) return Listing::GoesOn;
    std::string subfolder = folder.path + "\\" + entry.name;
    if (std::string problem = NameProblem(entry.name, subfolder, folder.seen); !problem.empty())
        walk.failed({subfolder, subfolder + ": " + problem, false});
    else
        EnterFolder(walk, subfolder);  // may move folder: not used after this
    return Listing::GoesOn;
}

}  // namespace

int WalkTree(std::string_view folder, std::string_view pattern, std::string_view excludeText,
             const FileCallback& step, const FailureCallback& failed) {
    Walk walk{std::string(pattern), sys::ToLowerAscii(excludeText), step, failed, {}};
    std::string root(folder);
    if (!OpenListing(walk, root, sys::Stat(root))) return 0;
    // A subfolder's listing ends with it alone; only the root's says how
    // the walk ended.
    for (;;) {
        Listing listing = VisitNextEntry(walk);
        if (listing == Listing::GoesOn) continue;
        bool atRoot = walk.open.size() == 1;
        walk.open.pop_back();
        if (atRoot) return listing == Listing::Ended ? 1 : 0;
    }
}
