// Compares a text with a file of expected/ byte for byte. With
// KV_UPDATE_EXPECTED=1 the file is rewritten instead: review the difference
// before committing it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace kvwexel_test {

inline void ExpectMatchesFile(const std::string& name, const std::string& actual) {
    const std::filesystem::path file =
        std::filesystem::path(KV_SOURCE_DIR) / "utils/kv_wexel/core/tests/expected" / name;
    if (const char* update = std::getenv("KV_UPDATE_EXPECTED"); update && std::string(update) == "1") {
        kvtest::WriteFile(file, actual);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing (KV_UPDATE_EXPECTED=1 writes it)";
    EXPECT_EQ(actual, kvtest::ReadFile(file)) << "differs from " << file;
}

// The line of a script text that starts with the given words, without its
// CR LF; empty when there is none.
inline std::string LineStartingWith(const std::string& script, const std::string& start) {
    for (std::size_t at = 0; at < script.size();) {
        std::size_t end = script.find("\r\n", at);
        if (end == std::string::npos) end = script.size();
        const std::string line = script.substr(at, end - at);
        if (line.rfind(start, 0) == 0) return line;
        at = end + 2;
    }
    return "";
}

}  // namespace kvwexel_test
