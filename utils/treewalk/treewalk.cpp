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

struct FolderOnWalkPath {
    sys::FileStatus identity;
    std::string path;
};

struct Walk {
    std::string pattern;
    std::string lowerExclude;
    const FileCallback& step;
    const FailureCallback& failed;
    std::vector<FolderOnWalkPath> path;  // from the walk's root down to the folder being listed
};

// Names of one folder handed on or entered so far, lower-cased, with the
// path that names each on disk.
using NamesSeen = std::unordered_map<std::string, std::string>;

// Why a name cannot be handed on, or "".
std::string NameProblem(const std::string& name, const std::string& diskPath, NamesSeen& seen) {
    if (name.find('\\') != std::string::npos) return "name holds a backslash";
    auto [first, isNew] = seen.emplace(sys::ToLowerAscii(name), diskPath);
    if (!isNew) return "same name as " + first->second;
    return "";
}

int WalkFolder(Walk& walk, const std::string& folder, const sys::FileStatus& identity);

void EnterFolder(Walk& walk, const std::string& folder) {
    sys::FileStatus identity = sys::Stat(folder);
    for (const FolderOnWalkPath& above : walk.path) {
        if (sys::IsSameFile(identity, above.identity)) {
            walk.failed({folder, folder + ": folder loops back to " + above.path, false});
            return;
        }
    }
    WalkFolder(walk, folder, identity);
}

int VisitEntries(Walk& walk, const std::string& folder, const std::vector<sys::FolderEntry>& entries) {
    NamesSeen seen;
    for (const sys::FolderEntry& entry : entries) {
        if (entry.isFolder) {
            if (IsSkippedFolder(entry.name)) continue;
            std::string subfolder = folder + "\\" + entry.name;
            if (std::string problem = NameProblem(entry.name, subfolder, seen); !problem.empty())
                walk.failed({subfolder, subfolder + ": " + problem, false});
            else
                EnterFolder(walk, subfolder);
            continue;
        }
        std::string name = sys::ToLowerAscii(entry.name);
        if (IsSkippedFile(name, walk.lowerExclude)) continue;
        WalkedFile file{folder + "/" + name, folder + "/" + entry.name};
        std::string problem = NameProblem(entry.name, file.diskPath, seen);
        if (problem.empty() && entry.isSpecial) problem = "not a regular file";
        if (!problem.empty()) {
            walk.failed({file.path, file.diskPath + ": " + problem, true});
            continue;
        }
        if (walk.step(file) == 0) return 0;
    }
    return 1;
}

int WalkFolder(Walk& walk, const std::string& folder, const sys::FileStatus& identity) {
    auto entries = sys::FindEntries(folder + "/" + walk.pattern);
    if (!entries) {
        walk.failed({folder, folder + ": folder cannot be listed", false});
        return 0;
    }
    walk.path.push_back({identity, folder});
    int result = VisitEntries(walk, folder, *entries);
    walk.path.pop_back();
    return result;
}

}  // namespace

int WalkTree(std::string_view folder, std::string_view pattern, std::string_view excludeText,
             const FileCallback& step, const FailureCallback& failed) {
    Walk walk{std::string(pattern), sys::ToLowerAscii(excludeText), step, failed, {}};
    std::string root(folder);
    return WalkFolder(walk, root, sys::Stat(root));
}
