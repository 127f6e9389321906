/*
 * Carries out mkdir, copy, del and cd on the file system. Paths from the script are made absolute
 * against state.currentFolder; cd changes only that field, not the process's own working folder,
 * so a relative path must never reach the sys calls directly. The first three split their text
 * with SplitWords, while cd takes it as a single path. Copy first lists its source and then goes
 * to CopyIntoFolder or CopyIntoFile, depending on whether the target is an existing folder. Errors
 * go to the command's error stream, and the result tells the runner whether the command failed.
 */
#include "kvbat/file_commands.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "kvbat/folder_paths.h"
#include "kvbat/line_parser.h"
#include "sys/fs.h"

namespace kvbat {
namespace {

constexpr const char* kPathNotFound = "The system cannot find the path specified.";
constexpr const char* kFileNotFound = "The system cannot find the file specified.";
constexpr const char* kAccessDenied = "Access is denied.";

void PrintLine(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fputc('\n', stream);
}

bool IsFolder(const std::string& path) { return sys::Stat(path).kind == sys::EntryKind::Folder; }
bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

// The words of a built-in with backslashes turned into '/' and the given
// switches (exact, ignoring case) taken out. Paths start with '/' on Linux,
// so only the switches the command knows count as switches.
struct Words {
    std::vector<std::string> paths;
    std::vector<std::string> switches;
};

Words SplitWords(std::string_view rest, std::initializer_list<std::string_view> knownSwitches) {
    Words words;
    for (std::string& word : SplitBuiltinWords(rest)) {
        bool isSwitch = false;
        // The whole word must match, so with "/Y" known, "/Y" is a switch while "/Years/a" stays a
        // path.
        for (std::string_view known : knownSwitches) isSwitch = isSwitch || sys::EqualsIgnoreCase(word, known);
        (isSwitch ? words.switches : words.paths).push_back(WithSlashes(word));
    }
    return words;
}

bool HasSwitch(const Words& words, std::string_view name) {
    for (const std::string& s : words.switches) {
        if (sys::EqualsIgnoreCase(s, name)) return true;
    }
    return false;
}

// Creates a folder and every missing folder above it.
bool MakeFolders(const std::string& path, const Streams& streams) {
    std::vector<std::string> missing;
    // Walks up to the nearest entry that exists. With only /a present, /a/b/c collects /a/b/c and
    // then /a/b.
    for (std::string p = path; p != "/" && !p.empty() && sys::Stat(p).kind == sys::EntryKind::Missing;
         p = ParentOf(p)) {
        missing.push_back(p);
    }
    // Collected deepest first, so it runs backwards to make each parent before its child. Folders
    // made before a failure stay.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!sys::MakeFolder(*it)) {
            // errno is read before anything is printed, since output calls may change it.
            bool denied = errno == EACCES || errno == EPERM || errno == EROFS;
            PrintLine(streams.err, denied ? kAccessDenied : kPathNotFound);
            return false;
        }
    }
    return true;
}

// ---- copy ----

struct CopySource {
    std::string folder;       // absolute
    std::string shownFolder;  // as written, for the names copy prints ("" or "gfx8/")
    std::vector<std::string> names;
    bool listsNames = false;  // wildcards or a folder: each name is printed
};

void PrintCopied(const Streams& streams, int count) {
    char text[64];
    std::snprintf(text, sizeof text, "%9d file(s) copied.", count);
    PrintLine(streams.out, text);
}

// Copy prints its count on failure as well, so the files copied before the error are still
// reported.
bool FailCopy(const Streams& streams, const char* message, int copied) {
    PrintLine(streams.err, message);
    PrintCopied(streams, copied);
    return false;
}

std::optional<CopySource> ListCopySource(const std::string& written, const std::string& currentFolder) {
    CopySource source;
    std::string full = AbsolutePath(currentFolder, written);
    // A folder as the source stands for all its files.
    bool isFolder = IsFolder(full);
    source.folder = isFolder ? full : ParentOf(full);
    std::string pattern = isFolder ? std::string("*") : NameOf(full);
    size_t slash = written.rfind('/');
    if (isFolder) source.shownFolder = written.back() == '/' ? written : written + "/";
    else if (slash != std::string::npos) source.shownFolder = written.substr(0, slash + 1);
    source.listsNames = isFolder || HasWildcard(pattern);
    auto entries = sys::FindEntries(source.folder + "/" + pattern);
    // nullopt means the listing itself failed, while an empty names list means that no file
    // matched; RunCopy gives each its own message.
    if (!entries) return std::nullopt;
    for (const sys::FolderEntry& entry : *entries) {
        // Folders that match are passed over, so copy does not descend into them.
        if (!entry.isFolder) source.names.push_back(entry.name);
    }
    return source;
}

// Appends one file to an open target.
bool AppendFile(const std::string& sourcePath, std::FILE* target) {
    sys::File in = sys::OpenFile(sourcePath, "rb");
    if (!in) return false;
    char buffer[1 << 16];
    bool ok = true;
    size_t got;
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0)
        ok = std::fwrite(buffer, 1, got, target) == got;
    // fread returns 0 both at the end and on a read error; ferror tells the two apart.
    return ok && !std::ferror(in.get());
}

bool CopyIntoFolder(const CopySource& source, const std::string& targetFolder, const Streams& streams) {
    int copied = 0;
    for (const std::string& name : source.names) {
        std::string from = source.folder + "/" + name;
        std::string to = targetFolder + "/" + name;
        if (source.listsNames) PrintLine(streams.out, source.shownFolder + name);
        // Compares the status of both files rather than their path texts, so a file reached
        // through two spellings is still recognised. The copy stops at the first failure, keeping
        // what was already copied.
        if (sys::IsSameFile(sys::Stat(from), sys::Stat(to)))
            return FailCopy(streams, "The file cannot be copied onto itself.", copied);
        if (!sys::CopyFile(from, to)) return FailCopy(streams, kAccessDenied, copied);
        ++copied;
    }
    PrintCopied(streams, copied);
    return true;
}

// One source file copied to a file, or several joined into one.
bool CopyIntoFile(const CopySource& source, const std::string& target, const Streams& streams) {
    // Copy does not make folders; the target's parent must already exist.
    if (!IsFolder(ParentOf(target))) return FailCopy(streams, kPathNotFound, 0);
    // All sources are checked before the target is opened, because "wb" empties it at once. With
    // "copy *.txt all.txt" and an existing all.txt, the target is among the sources and would lose
    // its content.
    for (const std::string& name : source.names) {
        if (sys::IsSameFile(sys::Stat(source.folder + "/" + name), sys::Stat(target))) {
            if (source.listsNames) PrintLine(streams.out, source.shownFolder + name);
            return FailCopy(streams, "The file cannot be copied onto itself.", 0);
        }
    }
    sys::File out = sys::OpenFile(target, "wb");
    if (!out) return FailCopy(streams, kAccessDenied, 0);
    bool ok = true;
    for (const std::string& name : source.names) {
        if (source.listsNames) PrintLine(streams.out, source.shownFolder + name);
        // After a failed append the remaining files are no longer read, though their names are
        // still printed.
        ok = ok && AppendFile(source.folder + "/" + name, out.get());
    }
    // Buffered data may be written only on closing, so a full disk can show up here. The close
    // stands first so that it happens even when ok is already false.
    ok = sys::CloseFile(std::move(out)) && ok;
    if (!ok) return FailCopy(streams, kAccessDenied, 0);
    // Several sources joined into one target count as one file.
    PrintCopied(streams, 1);
    return true;
}

// ---- del ----

bool Confirmed(const std::string& shown, const Streams& streams) {
    std::string prompt = shown + ", Are you sure (Y/N)? ";
    std::fwrite(prompt.data(), 1, prompt.size(), streams.out);
    std::fflush(streams.out);
    int answer = std::fgetc(streams.in);
    // Only the first character counts, and the rest of the line is consumed: "yes" answers y, and
    // "es" must not become the answer to the next question. End of input counts as no.
    for (int c = answer; c != EOF && c != '\n';) c = std::fgetc(streams.in);
    // A terminal has shown the answer already; an answer from a file is shown here.
    if (!isatty(fileno(streams.in))) {
        if (answer != EOF && answer != '\n') std::fputc(answer, streams.out);
        std::fputc('\n', streams.out);
    }
    return answer == 'y' || answer == 'Y';
}

// Only a file that could not be removed makes this false. A missing folder, no match or a declined
// question prints its message or nothing and still succeeds, so haltOnError does not stop there.
bool DeleteMatching(const std::string& written, bool quiet, const std::string& currentFolder, const Streams& streams) {
    std::string full = AbsolutePath(currentFolder, written);
    // Naming a folder means the files in it, which also brings up the question below.
    if (IsFolder(full)) full += "/*";
    std::string folder = ParentOf(full);
    std::string pattern = NameOf(full);
    if (!IsFolder(folder)) {
        PrintLine(streams.err, kPathNotFound);
        return true;
    }
    // Asks only when the whole folder is meant; "*.txt" is deleted without a question. The prompt
    // is the last operand, so it appears only when an answer is needed.
    if (!quiet && (pattern == "*" || pattern == "*.*") && !Confirmed(full, streams)) return true;
    auto entries = sys::FindEntries(full);
    std::vector<std::string> files;
    // A listing that failed is treated as an empty one and ends in the "Could Not Find" message.
    for (const sys::FolderEntry& entry : entries.value_or(std::vector<sys::FolderEntry>{})) {
        if (!entry.isFolder) files.push_back(folder + "/" + entry.name);
    }
    if (files.empty()) {
        PrintLine(streams.err, "Could Not Find " + full);
        return true;
    }
    bool ok = true;
    for (const std::string& file : files) {
        if (!sys::RemoveFile(file)) {
            PrintLine(streams.err, file);
            PrintLine(streams.err, kAccessDenied);
            // Goes on with the other files, so one locked entry does not keep the rest from being
            // deleted.
            ok = false;
        }
    }
    return ok;
}

}  // namespace

bool RunMkdir(std::string_view rest, BatchState& state, const Streams& streams) {
    Words words = SplitWords(rest, {});
    if (words.paths.empty()) {
        PrintLine(streams.err, kSyntaxError);
        return false;
    }
    bool ok = true;
    for (const std::string& written : words.paths) {
        std::string full = AbsolutePath(state.currentFolder, written);
        sys::EntryKind existing = sys::Stat(full).kind;
        if (existing != sys::EntryKind::Missing) {
            // The scripts make sure a target folder exists before copying
            // into it; one that is already there is said, not failed, so a
            // second run under --halt-on-error goes on to the copy.
            PrintLine(streams.err, "A subdirectory or file " + written + " already exists.");
            ok = ok && existing == sys::EntryKind::Folder;
        } else {
            // MakeFolders stands before the "&&" so that later folders are still made after an
            // earlier one failed.
            ok = MakeFolders(full, streams) && ok;
        }
    }
    return ok;
}

bool RunCopy(std::string_view rest, BatchState& state, const Streams& streams) {
    // These switches are taken out so that they are not mistaken for paths; nothing below reads
    // them.
    Words words = SplitWords(rest, {"/Y", "/-Y", "/B", "/A", "/V", "/N", "/Z", "/D", "/L"});
    if (words.paths.empty() || words.paths.size() > 2) {
        PrintLine(streams.err, kSyntaxError);
        return false;
    }
    auto source = ListCopySource(words.paths[0], state.currentFolder);
    if (!source) return FailCopy(streams, kPathNotFound, 0);
    if (source->names.empty()) return FailCopy(streams, kFileNotFound, 0);
    // With one path the target is the current folder.
    std::string targetWritten = words.paths.size() > 1 ? words.paths[1] : ".";
    std::string target = AbsolutePath(state.currentFolder, targetWritten);
    if (IsFolder(target)) return CopyIntoFolder(*source, target, streams);
    // A trailing slash asks for a folder, and the test above found none. Without this check "copy
    // a.txt out\" would go on to the single-file copy.
    if (targetWritten.back() == '/') return FailCopy(streams, kPathNotFound, 0);
    return CopyIntoFile(*source, target, streams);
}

bool RunDel(std::string_view rest, BatchState& state, const Streams& streams) {
    // /S and /P are listed so that they are recognised and refused instead of being taken for
    // paths, before anything is deleted.
    Words words = SplitWords(rest, {"/Q", "/F", "/S", "/P"});
    if (HasSwitch(words, "/S") || HasSwitch(words, "/P")) {
        PrintLine(streams.err, "kvbat: del /S and del /P are not supported");
        return false;
    }
    if (words.paths.empty()) {
        PrintLine(streams.err, kSyntaxError);
        return false;
    }
    bool ok = true;
    for (const std::string& written : words.paths) {
        ok = DeleteMatching(written, HasSwitch(words, "/Q"), state.currentFolder, streams) && ok;
    }
    return ok;
}

bool RunCd(std::string_view rest, BatchState& state, const Streams& streams) {
    // With command extensions cd takes the whole rest as one path, blanks included.
    std::string text = RemoveQuotes(rest);
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    text = begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
    // /D must be the whole text or be followed by a space, so a path such as /Data is kept. "/D
    // sub" becomes "sub", and "/D" alone prints the current folder.
    if (text.size() >= 2 && sys::EqualsIgnoreCase(text.substr(0, 2), "/D") && (text.size() == 2 || text[2] == ' ')) {
        text = text.size() > 3 ? text.substr(3) : std::string();
    }
    if (text.empty()) {
        PrintLine(streams.out, state.currentFolder);
        return true;
    }
    std::string full = AbsolutePath(state.currentFolder, text);
    sys::FileStatus status = sys::Stat(full);
    if (status.kind == sys::EntryKind::Folder) {
        // NativePath keeps the field in its on-disk spelling, which BatchState promises.
        state.currentFolder = sys::NativePath(full);
        return true;
    }
    if (state.dryRun) {
        // The folder may be made by an earlier command that a dry run skipped.
        state.currentFolder = full;
        return true;
    }
    // A path that exists but is a file gets its own message.
    PrintLine(streams.err, status.kind == sys::EntryKind::File ? "The directory name is invalid." : kPathNotFound);
    return false;
}

}  // namespace kvbat
