// The core's expected scripts (expected/) and a line picker for them.
#pragma once

#include <filesystem>
#include <string>

#include "expected_output.h"
#include "kv_wexel/core/outcome.h"

namespace kvwexel_test {

// Compares a text with the file of that name in expected/ (see
// tests/support/expected_output.h for KV_UPDATE_EXPECTED).
inline void ExpectMatchesFile(const std::string& name, const std::string& actual) {
    kvtest::ExpectMatchesFile(std::filesystem::path(KV_SOURCE_DIR) / "utils/kv_wexel/core/tests/expected" / name,
                              actual);
}

// A script writer's text, or "refused: " and why, so that a refusal shows in
// a comparison instead of ending the test.
inline std::string ScriptText(const kvwexel::Result<std::string>& built) {
    return built ? *built : "refused: " + built.Why();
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
