// End to end: kv_wexel writes each script, kvbat runs it in a made-up tool
// folder with the build's palgen and palfit and stand-ins for the outside
// tools (see tests/support/command_cases.h for what a case folder holds).
#include <gtest/gtest.h>

#include <filesystem>

#include "command_cases.h"

namespace {

const std::filesystem::path kCases = std::filesystem::path(KV_SOURCE_DIR) / "tests/end_to_end/cases";

class EndToEndTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EndToEndTest, MatchesItsExpectedFiles) { kvtest::RunCommandCase(kCases / GetParam(), "kv_wexel"); }

INSTANTIATE_TEST_SUITE_P(Cases, EndToEndTest, ::testing::ValuesIn(kvtest::CaseNames(kCases)),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
