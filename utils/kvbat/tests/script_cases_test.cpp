// kvbat on scripts, case by case (see tests/support/command_cases.h for what
// a case folder holds; kvbat_fake_tool stands in for the outside tools).
#include <gtest/gtest.h>

#include <filesystem>

#include "command_cases.h"

namespace {

const std::filesystem::path kCases = std::filesystem::path(KV_SOURCE_DIR) / "utils/kvbat/tests/cases";

// One test over all the folders, so that a new case needs no rebuild.
TEST(ScriptCasesTest, EveryCaseMatchesItsExpectedFiles) {
    std::vector<std::string> names = kvtest::CaseNames(kCases);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE("case " + name);
        kvtest::RunCommandCase(kCases / name, "kvbat");
    }
}

}  // namespace
