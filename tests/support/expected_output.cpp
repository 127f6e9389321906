/*
 * Compares an output with its expected file, or writes that file when KV_UPDATE_EXPECTED is
 * exactly "1".
 */
#include "expected_output.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "test_support.h"

namespace kvtest {

namespace {

bool UpdatingExpectedFiles() {
    const char* update = std::getenv("KV_UPDATE_EXPECTED");
    return update && std::string(update) == "1";
}

}  // namespace

void ExpectMatchesFile(const std::filesystem::path& expectedFile, const std::string& actual) {
    if (UpdatingExpectedFiles()) {
        // An updating run compares nothing, so it passes whatever the program printed, unless the
        // file cannot be written.
        WriteFile(expectedFile, actual);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(expectedFile))
        << expectedFile << " is missing (KV_UPDATE_EXPECTED=1 writes it)";
    EXPECT_EQ(actual, ReadFile(expectedFile)) << "differs from " << expectedFile;
}

}  // namespace kvtest
