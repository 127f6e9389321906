// kvcsv's command line, case by case: the console output, the status and the
// folder tree left behind (see tests/support/command_cases.h for what a case
// folder holds).
#include <gtest/gtest.h>

#include <filesystem>

#include "command_cases.h"

namespace {

const bool kRegistered = kvtest::RegisterCommandCases(
    "KvcsvCases", std::filesystem::path(KV_SOURCE_DIR) / "utils/kvcsv/tests/cases", "kvcsv");

}  // namespace
