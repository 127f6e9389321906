/*
 * Walks the working folder and writes the other form of each table under data/. ConvertTables
 * prints the banner, finds out how the output folder is spelled on disk and starts the walk, which
 * hands files to ConvertTableFile and refusals to TableWalkFailed. Both share one KvcsvState: they
 * print to its console and set its failed flag, which is not cleared again and decides the exit
 * status after the walk.
 */
#include "kvcsv/kvcsv.h"

#include <cstdio>

#include "kvcsv/vsc_file.h"
#include "sys/console_program.h"
#include "sys/fs.h"
#include "sys/make_dirs.h"

namespace {

constexpr const char* kWalkRoot = ".";

constexpr const char* kUsage =
    "usage: kvcsv\n"
    "Converts every .csv table below the working folder into a .vsc file under\n"
    "data/ (tables/items.csv becomes data/tables/items.vsc) and every .vsc file\n"
    "back into a .csv file under data/; what is in data itself is left alone.\n";

// True for files below the output folder: converting them again would nest
// each run's output one level deeper.
bool IsInOutputFolder(const KvcsvState& state, const std::string& path) {
    // With the folder name "data" this is ".\data", which covers .\data/table.vsc and
    // .\data\Tables/items.vsc. The separator test after it keeps a neighbour such as
    // .\database/x.csv from counting as output.
    std::string top = std::string(kWalkRoot) + "\\" + state.outputFolderName;
    return path.size() > top.size() && path.compare(0, top.size(), top) == 0 &&
           (path[top.size()] == '\\' || path[top.size()] == '/');
}

bool IsTable(const std::string& path) {
    return path.size() >= 5 && (sys::EndsWithIgnoringCase(path, ".csv") || sys::EndsWithIgnoringCase(path, ".vsc"));
}

}  // namespace

void TableWalkFailed(KvcsvState& state, const WalkFailure& failure) {
    // A refused file matters only if it would have been converted; a refused folder might hold
    // tables, so it passes this test.
    if (failure.isFile && !IsTable(failure.path)) return;
    if (IsInOutputFolder(state, failure.path)) return;
    std::fprintf(state.console.out, "Error: %s\n", failure.message.c_str());
    state.failed = true;
}

int ConvertTableFile(KvcsvState& state, const WalkedFile& file) {
    const std::string& path = file.path;
    if (path.size() < 5) return 1;
    bool fromCsv = sys::EndsWithIgnoringCase(path, ".csv");
    if (!fromCsv && !sys::EndsWithIgnoringCase(path, ".vsc")) return 1;
    if (IsInOutputFolder(state, path)) return 1;

    std::string target = state.outputPrefix + path;
    // Cutting at dots as well means that data/.\maps.old/t.csv creates data/maps besides
    // data/maps.old.
    sys::MakeDirs(sys::FolderName(target), sys::MakeDirsCuts::AtSeparatorsAndDots);
    // Printed before the extension is swapped, so the line shows the target with the source's
    // extension; the tests expect this text.
    std::fprintf(state.console.out, "Writing - %s\n", target.c_str());
    // Both extensions have three letters, so swapping the last three characters is enough:
    // data/./table.csv becomes data/./table.vsc.
    target.replace(target.size() - 3, 3, fromCsv ? "vsc" : "csv");
    // Reads from diskPath because path can differ in letter case from the name on disk: TABLE.CSV
    // is walked as ./table.csv.
    sys::Outcome converted =
        ConvertTable(file.diskPath, target, fromCsv ? TableDirection::CsvToVsc : TableDirection::VscToCsv);
    if (!converted) {
        std::fprintf(state.console.out, "Error: %s\n", converted.Why().c_str());
        state.failed = true;
    }
    return 1;
}

int ConvertTables(KvcsvState& state) {
    std::fprintf(state.console.out, "kvcsv\n");
    std::fprintf(state.console.out, "The output will be written to \n");
    std::fprintf(state.console.out, "%s\n", state.outputPrefix.c_str());
    std::string folder = state.outputPrefix.substr(0, state.outputPrefix.size() - 1);
    // Must be set before the walk, as IsInOutputFolder compares against it. An existing folder
    // Data would otherwise not be recognised as the output folder, and its files would be
    // converted again.
    state.outputFolderName = sys::StoredSpelling(folder);
    WalkTree(
        kWalkRoot, "*.*", state.outputPrefix, [&](const WalkedFile& file) { return ConvertTableFile(state, file); },
        [&](const WalkFailure& failure) { TableWalkFailed(state, failure); }, state.folderReader);
    return state.failed ? 1 : 0;
}

int KvcsvMain(const std::vector<std::string>& args, sys::Console& console) {
    if (sys::AsksForHelp(args)) {
        std::fputs(kUsage, console.out);
        return 0;
    }
    KvcsvState state;
    state.console = console;
    return ConvertTables(state);
}

std::optional<std::string> KvcsvNoticeBeforeRun(const std::vector<std::string>&) {
    return "kvcsv is about to convert every .csv table below the folder it was started in,\n   " +
           sys::CurrentFolder() +
           "\ninto a .vsc file under its folder data, and every .vsc file back into a .csv\n"
           "file, over what an earlier run wrote there.\n";
}
