// End to end: kv_wexel writes each script, kvbat (on Windows cmd.exe) runs
// it in a made-up tool folder with the build's palgen and palfit and
// stand-ins for the outside tools (see tests/support/command_cases.h for what a case folder holds).
#include <gtest/gtest.h>

#include <filesystem>

#include "command_cases.h"
#include "program_paths.h"

namespace {

const bool kRegistered = kvtest::RegisterCommandCases(
    "EndToEnd", std::filesystem::path(KV_SOURCE_DIR) / "tests/end_to_end/cases", kvtest::kKvWexelCommandLine);

}  // namespace
