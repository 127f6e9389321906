/*
 * Maps a command word to a file by looking into one folder after another until something matches.
 * FindProgram picks the folders: the word's own folder when it holds a slash, otherwise the
 * current folder and then those that PathFolders cuts out of PATH. FindInFolder tries the possible
 * names within one folder. A known extension decides the kind, and sys::IsProgramFile is asked
 * only about a bare name without one.
 */
#include "kvbat/program_lookup.h"

#include <algorithm>
#include <vector>

#include "kvbat/folder_paths.h"
#include "sys/fs.h"

namespace kvbat {
namespace {

// The order is the order of preference: "setup" finds setup.exe before setup.bat. FindInFolder
// dereferences KindByExtension for these entries, so an extension added here must be known there
// too.
constexpr std::string_view kExtensions[] = {".exe", ".com", ".bat", ".cmd"};

std::optional<ProgramKind> KindByExtension(std::string_view name) {
    if (sys::EndsWithIgnoringCase(name, ".exe") || sys::EndsWithIgnoringCase(name, ".com")) return ProgramKind::Windows;
    if (sys::EndsWithIgnoringCase(name, ".bat") || sys::EndsWithIgnoringCase(name, ".cmd")) return ProgramKind::Batch;
    return std::nullopt;
}

std::optional<FoundProgram> FindInFolder(const std::string& folder, std::string_view name) {
    // A folder that is not there holds nothing: one look instead of five.
    if (sys::Stat(folder).kind != sys::EntryKind::Folder) return std::nullopt;
    std::string bare = sys::NativePath(folder + "/" + std::string(name));
    if (sys::Stat(bare).kind == sys::EntryKind::File) {
        if (auto kind = KindByExtension(bare)) return FoundProgram{*kind, bare};
        // A file that fails this test as well, such as a text file called "setup", does not end
        // the search; the extensions are still tried.
        if (sys::IsProgramFile(bare)) return FoundProgram{ProgramKind::Linux, bare};
    }
    for (std::string_view extension : kExtensions) {
        std::string candidate = sys::NativePath(folder + "/" + std::string(name) + std::string(extension));
        if (sys::Stat(candidate).kind == sys::EntryKind::File)
            return FoundProgram{*KindByExtension(extension), candidate};
    }
    return std::nullopt;
}

std::vector<std::string> PathFolders(std::string_view pathVariable, char separator) {
    std::vector<std::string> folders;
    size_t pos = 0;
    // The bound includes size() so that the piece after the last separator is handled like the
    // others; empty pieces, as in "a;;b", are skipped.
    while (pos <= pathVariable.size()) {
        size_t end = pathVariable.find(separator, pos);
        if (end == std::string_view::npos) end = pathVariable.size();
        // The interpreter allows quoted folders in PATH.
        std::string folder;
        for (char c : pathVariable.substr(pos, end - pos)) {
            if (c != '"') folder += c;
        }
        if (!folder.empty()) folders.push_back(WithSlashes(folder));
        pos = end + 1;
    }
    return folders;
}

}  // namespace

ProgramLookup FindProgram(std::string_view word, std::string_view currentFolder, std::string_view pathVariable) {
    ProgramLookup lookup;
    std::string name = WithSlashes(word);
    if (name.empty() || name.back() == '/') return lookup;
    if (name.find('/') != std::string::npos) {
        std::string full = AbsolutePath(currentFolder, name);
        // Checked here because FindInFolder gives the same answer for a missing folder as for a
        // missing file, and only the former sets folderMissing.
        if (sys::Stat(ParentOf(full)).kind != sys::EntryKind::Folder) {
            lookup.folderMissing = true;
            return lookup;
        }
        lookup.program = FindInFolder(ParentOf(full), NameOf(full));
        return lookup;
    }
    lookup.program = FindInFolder(std::string(currentFolder), name);
    // A folder named twice (PATH=%CD%;%PATH% run again and again) is looked
    // in once: it holds the same the second time.
    std::vector<std::string> searched = {std::string(currentFolder)};
    for (const std::string& folder : PathFolders(pathVariable, ';')) {
        // Also true on the first round after a hit in the current folder, which therefore wins
        // over PATH.
        if (lookup.program) break;
        std::string absolute = AbsolutePath(currentFolder, folder);
        if (std::find(searched.begin(), searched.end(), absolute) != searched.end()) continue;
        lookup.program = FindInFolder(absolute, name);
        searched.push_back(std::move(absolute));
    }
    return lookup;
}

}  // namespace kvbat
