// Every program talks to its user only through the console main hands it:
// run in this process on a console of files, each says exactly what the
// built program prints on its own standard output and error, and nothing
// reaches the process's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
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

struct ProgramCase {
    std::string program;
    ProgramMain main;
    std::vector<std::string> args;
};

// Runs main in an empty folder on a console of scratch files; the two
// outputs one after the other, and the status.
kvtest::RunResult RunInProcess(const ProgramCase& c) {
    kvtest::TempDir folder;
    kvtest::InFolder in(folder.path());
    sys::Console console{std::fopen("/dev/null", "rb"), std::tmpfile(), std::tmpfile()};
    kvtest::RunResult result;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    result.exitStatus = c.main(c.args, console);
    std::string leakedOut = testing::internal::GetCapturedStdout();
    std::string leakedErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(leakedOut, "") << c.program << " wrote to the process's standard output";
    EXPECT_EQ(leakedErr, "") << c.program << " wrote to the process's standard error";
    result.output = kvtest::ReadBack(console.out) + kvtest::ReadBack(console.err);
    for (std::FILE* file : {console.in, console.out, console.err}) std::fclose(file);
    return result;
}

kvtest::RunResult RunBuiltProgram(const ProgramCase& c) {
    kvtest::TempDir folder;
    return kvtest::Run(kvtest::ToolPath(c.program), c.args, folder.path(), 60);
}

int Palgen(const std::vector<std::string>& args, sys::Console& console) { return PalgenMain(args, console); }

TEST(ProgramConsole, EveryProgramSpeaksOnlyThroughTheConsoleItIsGiven) {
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
        EXPECT_NE(built.output, "");
        EXPECT_EQ(inProcess.output, built.output);
        EXPECT_EQ(inProcess.exitStatus, built.exitStatus);
    }
}

}  // namespace
