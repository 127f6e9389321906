// Command cases kept as files: a program run in a scratch folder with its
// arguments, compared with the output, status and folder tree it must give.
//
// A case folder holds:
//   command          the program's arguments, one a line
//   cwd              the working folder, relative to <DIR> (default: <DIR>)
//   tree/            files put below <DIR> first (<DIR> in text files replaced)
//   copies           "DEST <- SOURCE" lines: SOURCE is bin:NAME (a program of
//                    the build) or a path in the source tree (file or folder)
//   env              NAME=VALUE lines for the environment (NAME= removes it)
//   stdout.expected, stderr.expected, status.expected, tree.expected
//                    (<DIR doubled>: the folder with its backslashes doubled)
//                    (NAME.expected.windows, where there is one, instead on
//                    Windows)
//   unchecked        "NAME: why" lines: outputs (stdout, stderr) not compared,
//                    such as another program's chatter that is not ours to pin
//   only             "SYSTEM: why" (linux or windows): the case is skipped
//                    on the other system, with the reason
// The environment starts from the test's own with PATH=<DIR>/bin,
// HOME=<DIR>/home, KV_STANDIN_LOG=<DIR>/standin.log and no
// XDG_CONFIG_HOME. In every file <DIR> stands for the scratch folder; in the
// outputs dates and times print as <DATE> and <TIME>, the build's program
// folder as <BIN>.
//
// KV_UPDATE_EXPECTED=1 rewrites the expected files from the actual run;
// review the difference before committing it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvtest {

// The case folders below a folder, by name.
std::vector<std::string> CaseNames(const std::filesystem::path& casesFolder);

// Runs one case with a program of the build and checks its expected files.
void RunCommandCase(const std::filesystem::path& caseFolder, const std::string& program);

// Registers one test per case folder below casesFolder, named
// suite.case_name ('-' becomes '_'), that runs the case with the program;
// a folder without cases gets one failing test. Call it while the test
// program starts (from a namespace-scope initialiser), before the tests run;
// CTest lists the tests when it runs, so a new case folder needs no rebuild.
bool RegisterCommandCases(const char* suite, const std::filesystem::path& casesFolder, const std::string& program);

}  // namespace kvtest
