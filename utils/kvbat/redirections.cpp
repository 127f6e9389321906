/*
 * Works out which stream each of a command's three standard handles uses. Open starts from the
 * console's streams and applies the redirections from left to right, opening files through
 * OpenTarget and keeping them in owned_, because streams_ holds only plain pointers to them. Those
 * pointers are therefore good only while this object lives, and they are set only once the whole
 * list has been processed without a failure.
 */
#include "kvbat/redirections.h"

#include "kvbat/folder_paths.h"
#include "sys/fs.h"

namespace kvbat {
namespace {

bool IsDeviceName(const std::string& name, std::string_view device) {
    return sys::EqualsIgnoreCase(name, device) || sys::EqualsIgnoreCase(name, std::string(device) + ":");
}

}  // namespace

sys::File OpenedRedirections::OpenTarget(const Redirection& redirection, const std::string& currentFolder,
                                         std::FILE* err) {
    std::string name = RemoveQuotes(redirection.target);
    bool reading = redirection.kind == Redirection::Kind::Read;
    if (IsDeviceName(name, "nul")) return sys::OpenFile("/dev/null", reading ? "rb" : "wb");
    const char* mode = reading ? "rb" : redirection.kind == Redirection::Kind::Append ? "ab" : "wb";
    std::string path = AbsolutePath(currentFolder, name);
    sys::File file = sys::OpenFile(path, mode);
    if (!file) {
        bool folderMissing = sys::Stat(ParentOf(path)).kind != sys::EntryKind::Folder;
        const char* message = reading         ? "The system cannot find the file specified."
                              : folderMissing ? "The system cannot find the path specified."
                                              : "Access is denied.";
        std::fprintf(err, "%s\n", message);
    }
    return file;
}

bool OpenedRedirections::Open(const std::vector<Redirection>& redirections, const std::string& currentFolder,
                              const sys::Console& console) {
    std::FILE* handles[3] = {console.in, console.out, console.err};
    for (const Redirection& redirection : redirections) {
        // Handles 3 to 9 exist in the interpreter but no command uses them.
        if (redirection.handle > 2) continue;
        if (redirection.kind == Redirection::Kind::Duplicate) {
            // Copies whatever the other handle is at this moment, so order counts: "> log.txt
            // 2>&1" sends both to the file, while "2>&1 > log.txt" leaves errors on the console's
            // output.
            if (redirection.duplicateOf <= 2) handles[redirection.handle] = handles[redirection.duplicateOf];
            continue;
        }
        // The console is shared, never owned.
        if (IsDeviceName(RemoveQuotes(redirection.target), "con")) {
            handles[redirection.handle] = redirection.kind == Redirection::Kind::Read ? console.in : console.out;
            continue;
        }
        // A failure is reported on the console's own error stream, even if handle 2 was redirected
        // earlier on the line.
        sys::File file = OpenTarget(redirection, currentFolder, console.err);
        if (!file) return false;
        handles[redirection.handle] = file.get();
        // A file stays open even when a later redirection takes over its handle: in "> a > b" both
        // are opened and b gets the output.
        owned_.push_back(std::move(file));
    }
    streams_ = {handles[0], handles[1], handles[2]};
    return true;
}

}  // namespace kvbat
