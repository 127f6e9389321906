// palfit's usage and its end when there is no palette, case by case: the
// console output, the status and the folders it leaves (see
// tests/support/command_cases.h for what a case folder holds).
#include <gtest/gtest.h>

#include <filesystem>

#include "command_cases.h"

namespace {

const bool kRegistered = kvtest::RegisterCommandCases(
    "PalfitCases", std::filesystem::path(KV_SOURCE_DIR) / "utils/palfit/tests/cases", "palfit");

}  // namespace
