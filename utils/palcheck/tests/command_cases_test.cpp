// palcheck's usage and its refusals, case by case: the console output, the
// status and the folders it leaves (see tests/support/command_cases.h).
#include <gtest/gtest.h>

#include <filesystem>

#include "command_cases.h"

namespace {

const bool kRegistered = kvtest::RegisterCommandCases(
    "PalcheckCases", std::filesystem::path(KV_SOURCE_DIR) / "utils/palcheck/tests/cases", "palcheck");

}  // namespace
