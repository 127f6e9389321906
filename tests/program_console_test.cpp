// Every program talks to its user only through the console main hands it:
// run in this process on a console of files, each says exactly what the
// built program prints on its own standard output and error, and nothing
// reaches the process's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kv_wexel/kv_wexel_main.h"
#include "kvbat/kvbat_main.h"
#include "kvcsv/kvcsv.h"
#include "kvpak/kvpak_driver.h"
#include "kvpak/kvunpak.h"
#include "palcheck/palcheck.h"
#include "palfit/palfit.h"
#include "palgen/driver.h"
#include "program_paths.h"
#include "sys/console.h"
#include "test_support.h"
#include "tree_fixture.h"

namespace {

using ProgramMain = std::function<int(const std::vector<std::string>&, sys::Console&)>;

// A row drives both runs: program is looked up with ToolPath, main is called in this process. The
// two must belong to the same program, since nothing here checks that they match.
struct ProgramCase {
    std::string program;
    ProgramMain main;
    std::vector<std::string> args;
};

// Runs main in an empty folder on a console of scratch files; the two
// outputs one after the other, and the status.
kvtest::RunResult RunInProcess(const ProgramCase& c) {
    // The folder is declared before in, so in is destroyed first and the folder is still there at
    // that moment. TempDir removes it last.
    kvtest::TempDir folder;
    kvtest::InFolder in(folder.path());
    sys::Console console{std::fopen("/dev/null", "rb"), kvtest::ScratchStream(), kvtest::ScratchStream()};
    kvtest::RunResult result;
    // Capturing stops before the first EXPECT, because gtest reports failures on the standard
    // output and its own text would otherwise count as a leak.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    result.exitStatus = c.main(c.args, console);
    std::string leakedOut = testing::internal::GetCapturedStdout();
    std::string leakedErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(leakedOut, "") << c.program << " wrote to the process's standard output";
    EXPECT_EQ(leakedErr, "") << c.program << " wrote to the process's standard error";
    // The order in which the program switched between its two streams is lost here: all of out
    // comes first, then all of err. Read before closing, as the scratch files cease to exist once
    // closed.
    result.output = kvtest::ReadBack(console.out) + kvtest::ReadBack(console.err);
    for (std::FILE* file : {console.in, console.out, console.err}) std::fclose(file);
    return result;
}

kvtest::RunResult RunBuiltProgram(const ProgramCase& c) {
    kvtest::TempDir folder;
    // The built program gets an empty folder of its own, so files left by one run cannot change
    // what the other prints.
    return kvtest::Run(kvtest::ToolPath(c.program), c.args, folder.path(), 60);
}

// Fixes the call to the two arguments a ProgramMain passes. Both tables hold this wrapper in place
// of PalgenMain.
int Palgen(const std::vector<std::string>& args, sys::Console& console) { return PalgenMain(args, console); }

TEST(ProgramConsole, EveryProgramSpeaksOnlyThroughTheConsoleItIsGiven) {
    // Each run starts in an empty folder, so "gfx", "user.pak" and "missing.pak" do not exist and
    // these rows compare how the programs answer missing input.
    const ProgramCase cases[] = {
        {"palgen", Palgen, {}},
        {"palfit", PalfitMain, {}},
        {"palcheck", palcheck::PalcheckMain, {}},
        {"palcheck", palcheck::PalcheckMain, {"gfx"}},
        {"kvcsv", KvcsvMain, {}},
        {"kvpak", KvpakMain, {"-userpak", "user.pak"}},
        {"kvunpak", KvunpakMain, {}},
        {"kvunpak", KvunpakMain, {"-l", "missing.pak"}},
        {"kvbat", KvbatMain, {}},
        {"kvbat", KvbatMain, {"--help"}},
        {"kv_wexel", kvwexel::KvWexelMain, {"--help"}},
        {"kv_wexel", kvwexel::KvWexelMain, {"no-such-action"}},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.program + (c.args.empty() ? "" : " " + c.args.front()));
        kvtest::RunResult built = RunBuiltProgram(c);
        kvtest::RunResult inProcess = RunInProcess(c);
        // Two silent runs would be equal and prove nothing, so the built program must have printed
        // something.
        EXPECT_NE(built.output, "");
        EXPECT_EQ(inProcess.output, built.output);
        EXPECT_EQ(inProcess.exitStatus, built.exitStatus);
    }
}

// Each program's usage, as its help case pins it (its stdout.expected).
std::string PinnedUsage(const std::string& program) {
    const std::map<std::string, std::string> caseFolders = {
        {"palgen", "utils/palgen/tests/cases/help"},     {"palfit", "utils/palfit/tests/cases/help"},
        {"kvpak", "utils/kvpak/tests/cases/kvpak/help"}, {"kvunpak", "utils/kvpak/tests/cases/kvunpak/help"},
        {"kvcsv", "utils/kvcsv/tests/cases/help"},       {"kvbat", "utils/kvbat/tests/cases/help"},
        {"palcheck", "utils/palcheck/tests/cases/help"},
    };
    // at throws for a program without an entry above, so a program added to the help test needs
    // its case folder added here too.
    return kvtest::ReadFile(std::filesystem::path(KV_SOURCE_DIR) / caseFolders.at(program) / "stdout.expected");
}

TEST(ProgramConsole, EveryProgramAnswersEachHelpWordAnywhereWithItsUsage) {
    const std::pair<std::string, ProgramMain> programs[] = {
        {"palgen", Palgen},
        {"palfit", PalfitMain},
        {"kvpak", KvpakMain},
        {"kvunpak", KvunpakMain},
        {"kvcsv", KvcsvMain},
        {"kvbat", KvbatMain},
        {"palcheck", palcheck::PalcheckMain},
    };
    for (const auto& [program, main] : programs) {
        // Read once and held against six runs: three help words, each alone and after "-userpak
        // data". With seven programs that makes 42 runs.
        std::string usage = PinnedUsage(program);
        for (const char* word : {"/?", "-h", "--help"}) {
            // Alone, and among words that would otherwise start a run.
            for (std::vector<std::string> args : {std::vector<std::string>{word}, {"-userpak", "data", word}}) {
                SCOPED_TRACE(program + " " + args.front());
                kvtest::RunResult built = RunBuiltProgram({program, main, args});
                EXPECT_EQ(built.output, usage);
                EXPECT_EQ(built.exitStatus, 0);
            }
        }
    }
}

}  // namespace
