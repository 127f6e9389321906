#include "treewalk/treewalk.h"

#include <unordered_map>
#include <vector>

#include "sys/fs.h"

namespace {

bool IsSkippedFolder(const std::string& name) { return name.empty() || name.front() == '.' || name.back() == '_'; }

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

// Where the walk hands what it meets, with the number of folders open at
// the time.
struct WalkSink {
    std::function<int(const WalkedFile& file, std::size_t depth)> file;
    std::function<void(const WalkFailure& failure, std::size_t depth)> failed;
    std::function<void(const std::string& folder, std::size_t depth)> entered;
};

// The walk keeps its own stack of open folders, from the root down to the
// one being listed, so a deep tree costs heap, not the thread's stack.
struct Walk {
    std::string pattern;
    std::string lowerExclude;
    const WalkSink& sink;
    const sys::FolderReader& reader;
    std::vector<OpenFolder> open;

    void Failed(WalkFailure failure) const { sink.failed(failure, open.size()); }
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
        walk.Failed({folder, folder + ": path too long", false});
        return false;
    }
    auto entries = sys::FindEntries(search, walk.reader);
    if (!entries) {
        walk.Failed({folder, folder + ": folder cannot be listed", false});
        return false;
    }
    walk.open.push_back({folder, identity, std::move(*entries), 0, {}});
    return true;
}

void EnterFolder(Walk& walk, const std::string& folder) {
    walk.sink.entered(folder, walk.open.size());
    sys::FileStatus identity = sys::Stat(folder);
    for (const OpenFolder& above : walk.open) {
        if (sys::IsSameFile(identity, above.identity)) {
            walk.Failed({folder, folder + ": folder loops back to " + above.path, false});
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
        walk.Failed({file.path, file.diskPath + ": " + problem, true});
        return Listing::GoesOn;
    }
    return walk.sink.file(file, walk.open.size()) != 0 ? Listing::GoesOn : Listing::StoppedByStep;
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
        walk.Failed({subfolder, subfolder + ": " + problem, false});
    else EnterFolder(walk, subfolder);  // may move folder: not used after this
    return Listing::GoesOn;
}

int Run(std::string_view folder, std::string_view pattern, std::string_view excludeText, const WalkSink& sink,
        const sys::FolderReader& reader) {
    Walk walk{std::string(pattern), sys::ToLowerAscii(excludeText), sink, reader, {}};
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

}  // namespace

int WalkTree(std::string_view folder, std::string_view pattern, std::string_view excludeText, const FileCallback& step,
             const FailureCallback& failed, const sys::FolderReader& reader) {
    WalkSink sink{[&](const WalkedFile& file, std::size_t) { return step(file); },
                  [&](const WalkFailure& failure, std::size_t) { failed(failure); },
                  [](const std::string&, std::size_t) {}};
    return Run(folder, pattern, excludeText, sink, reader);
}

WalkEvent WalkEvent::OfFile(const WalkedFile& file, std::size_t depth) {
    return {Kind::File, std::uint32_t(depth), file.path, file.diskPath == file.path ? std::string() : file.diskPath};
}

WalkEvent WalkEvent::OfFolder(const std::string& folder, std::size_t depth) {
    return {Kind::Folder, std::uint32_t(depth), folder, {}};
}

WalkEvent WalkEvent::OfFailure(const WalkFailure& failure, std::size_t depth) {
    return {failure.isFile ? Kind::FailedFile : Kind::FailedFolder, std::uint32_t(depth), failure.path,
            failure.message};
}

WalkEvents WalkTreeEvents(std::string_view folder, std::string_view pattern, std::string_view excludeText,
                          const FileFilter& keep, const sys::FolderReader& reader) {
    WalkEvents events;
    WalkSink sink{
        [&](const WalkedFile& file, std::size_t depth) {
            if (!keep || keep(file)) events.push_back(WalkEvent::OfFile(file, depth));
            return 1;
        },
        [&](const WalkFailure& failure, std::size_t depth) { events.push_back(WalkEvent::OfFailure(failure, depth)); },
        [&](const std::string& entered, std::size_t depth) { events.push_back(WalkEvent::OfFolder(entered, depth)); }};
    Run(folder, pattern, excludeText, sink, reader);
    return events;
}

std::size_t ListingEnd(const WalkEvents& events, std::size_t index) {
    // The listing's own entries and everything below its subfolders were
    // met at its depth or deeper; the next entry of a folder above, a
    // subfolder entered among them included, at a smaller depth.
    std::uint32_t depth = events[index].depth;
    std::size_t end = index + 1;
    while (end < events.size() && events[end].depth >= depth) ++end;
    return end;
}
