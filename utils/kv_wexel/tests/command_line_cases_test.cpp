// kv_wexel's command line, case by case (see tests/support/command_cases.h
// for what a case folder holds).
#include <gtest/gtest.h>

#include <filesystem>

#include "command_cases.h"
#include "program_paths.h"

namespace {

const bool kRegistered = kvtest::RegisterCommandCases(
    "CommandLineCases", std::filesystem::path(KV_SOURCE_DIR) / "utils/kv_wexel/tests/cases",
    kvtest::kKvWexelCommandLine);

}  // namespace
