/*
 * Lists, verifies or extracts a PAK archive, as the switch on the command line asks. KvunpakMain
 * checks the arguments, opens the file and the reader over it, and hands the opened reader to one
 * command. Verifying and extracting go through the directory entry by entry, report a bad one and
 * carry on with the next. Their count of bad entries becomes the exit status through a shared
 * summary, so one damaged entry does not keep the others from being checked or written.
 */
#include "kvpak/kvunpak.h"

#include <cstdio>
#include <utility>

#include "kvpak/pak_reader.h"
#include "sys/console_program.h"
#include "sys/fs.h"

namespace {

constexpr const char* kUsage =
    "usage: kvunpak -l <archive>            list the entries\n"
    "       kvunpak -t <archive>            verify the archive and every entry\n"
    "       kvunpak -x <archive> [folder]   extract every entry below folder\n";

// Both the name and the problem pass through Printable, since a name comes from the archive and a
// problem text may quote it.
void ReportBadEntry(std::FILE* out, const PakReader& reader, std::size_t index, const std::string& problem) {
    std::fprintf(out, "Bad entry %zu (%s): %s\n", index, sys::Printable(reader.Entries()[index].entry.name).c_str(),
                 sys::Printable(problem).c_str());
}

// The returned value is the program's exit status. An archive without entries counts as sound: it
// prints "0 entries, all sound" and gives 0.
int Summary(std::FILE* out, std::size_t entries, std::size_t bad) {
    if (bad == 0) {
        std::fprintf(out, "%zu entries, all sound\n", entries);
        return 0;
    }
    std::fprintf(out, "%zu entries, %zu bad\n", entries, bad);
    return 1;
}

// Works from the directory records alone and reads no entry's data, so damaged data does not show
// here; that takes Verify.
int List(std::FILE* out, PakReader& reader) {
    std::fputs("       raw     stored  name\n", out);
    for (const PakDirectoryEntry& record : reader.Entries()) std::fputs(KvunpakListLine(record.entry).c_str(), out);
    std::fprintf(out, "%zu entries\n", reader.Entries().size());
    return 0;
}

int Verify(std::FILE* out, PakReader& reader) {
    std::size_t bad = 0;
    std::vector<std::uint8_t> raw;
    for (std::size_t e = 0; e < reader.Entries().size(); ++e) {
        // The bytes are thrown away: a successful ReadEntry is the whole check.
        if (sys::Outcome read = reader.ReadEntry(e, raw); !read) {
            ReportBadEntry(out, reader, e, read.Why());
            ++bad;
        }
    }
    return Summary(out, reader.Entries().size(), bad);
}

// Writes one entry where its plan puts it below the folder. What the folder
// holds already is not trusted: the entry is never written through a link.
sys::Outcome ExtractEntry(const std::string& folder, const std::vector<std::string>& plan,
                          const std::vector<std::uint8_t>& raw) {
    std::string relative;
    // Parts "maps" and "a.bsp" become "maps/a.bsp"; the first part gets no slash, so the path
    // stays relative to the folder.
    for (const std::string& part : plan) relative += (relative.empty() ? "" : "/") + part;
    std::string problem;
    sys::File file = sys::CreateFileBelow(folder, relative, problem);
    if (!file) return sys::Outcome::Fail(problem);
    // An empty entry skips the write but still leaves an empty file behind.
    bool ok = raw.empty() || std::fwrite(raw.data(), 1, raw.size(), file.get()) == raw.size();
    // CloseFile stands before ok so that it runs even after a failed write. Its result counts too,
    // because buffered bytes may reach the disk only on closing.
    ok = sys::CloseFile(std::move(file)) && ok;
    if (ok) return sys::Outcome::Success();
    return sys::Outcome::Fail("could not write " + folder + "/" + relative);
}

int Extract(std::FILE* out, PakReader& reader, const std::string& folder) {
    if (sys::Stat(folder).kind == sys::EntryKind::Missing) sys::MakeFolder(folder);
    std::size_t bad = 0;
    std::vector<std::uint8_t> raw;
    for (std::size_t e = 0; e < reader.Entries().size(); ++e) {
        const std::string& name = reader.Entries()[e].entry.name;
        sys::Result<std::vector<std::string>> plan = PakExtractPlan(name, kSystemNameRules);
        // Each step runs only if the one before it succeeded. An entry whose name gives no plan is
        // neither read nor written, and plan is dereferenced only when it holds a value.
        sys::Outcome extracted = plan.AsOutcome();
        if (extracted) extracted = reader.ReadEntry(e, raw);
        if (extracted) extracted = ExtractEntry(folder, *plan, raw);
        if (!extracted) {
            ReportBadEntry(out, reader, e, extracted.Why());
            ++bad;
            continue;
        }
        std::fprintf(out, "Extracted %s\n", sys::Printable(name).c_str());
    }
    return Summary(out, reader.Entries().size(), bad);
}

}  // namespace

std::string KvunpakListLine(const PakEntry& entry) {
    // A 32-bit number takes at most 11 characters, so the longest text is 11 + 1 + 11 + 2
    // characters and the terminator, 26 in all.
    char sizes[32];
    std::snprintf(sizes, sizeof sizes, "%10d %10d  ", entry.rawSize, entry.storedSize);
    return sizes + sys::Printable(entry.name) + (entry.compressed == 1 ? " (compressed)" : "") + "\n";
}

int KvunpakMain(const std::vector<std::string>& args, sys::Console& console) {
    std::FILE* out = console.out;
    if (sys::AsksForHelp(args)) {
        std::fputs(kUsage, out);
        return 0;
    }
    // Only -x takes a third argument: "-l a.pak out" prints the usage and returns 2.
    bool known = args.size() >= 2 && (args[0] == "-l" || args[0] == "-t" || args[0] == "-x") &&
                 (args.size() == 2 || (args[0] == "-x" && args.size() == 3));
    if (!known) {
        std::fputs(kUsage, out);
        return 2;
    }
    const std::string& archive = args[1];
    sys::File file = sys::OpenFile(archive, "rb");
    if (!file) {
        std::fprintf(out, "kvunpak: could not open %s\n", archive.c_str());
        return 1;
    }
    // The source uses the handle without owning it, so file is declared first and is closed after
    // reader and source are gone.
    PakFileSource source(file.get());
    PakReader reader(source);
    if (sys::Outcome opened = reader.Open(); !opened) {
        std::fprintf(out, "kvunpak: %s: %s\n", archive.c_str(), opened.Why().c_str());
        return 1;
    }
    if (args[0] == "-l") return List(out, reader);
    if (args[0] == "-t") return Verify(out, reader);
    return Extract(out, reader, args.size() == 3 ? args[2] : ".");
}
