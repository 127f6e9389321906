// palgen's usage and refusals, case by case: the console output, the status
// and a folder left without a colormap (see tests/support/command_cases.h
// for what a case folder holds).
#include <gtest/gtest.h>

#include <filesystem>

#include "command_cases.h"

namespace {

const bool kRegistered = kvtest::RegisterCommandCases(
    "PalgenCases", std::filesystem::path(KV_SOURCE_DIR) / "utils/palgen/tests/cases", "palgen");

}  // namespace
