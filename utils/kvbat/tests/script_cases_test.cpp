// kvbat on scripts, case by case (see tests/support/command_cases.h for what
// a case folder holds; kvbat_fake_tool stands in for the outside tools).
#include <gtest/gtest.h>

#include <filesystem>

#include "command_cases.h"

namespace {

const bool kRegistered = kvtest::RegisterCommandCases(
    "ScriptCases", std::filesystem::path(KV_SOURCE_DIR) / "utils/kvbat/tests/cases", "kvbat");

}  // namespace
