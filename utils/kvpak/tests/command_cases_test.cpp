// kvpak's and kvunpak's command lines, case by case: the console output, the
// status and the folder tree left behind (see tests/support/command_cases.h
// for what a case folder holds).
#include <gtest/gtest.h>

#include <filesystem>

#include "command_cases.h"

namespace {

const std::filesystem::path kCases = std::filesystem::path(KV_SOURCE_DIR) / "utils/kvpak/tests/cases";
const bool kKvpakRegistered = kvtest::RegisterCommandCases("KvpakCases", kCases / "kvpak", "kvpak");
const bool kKvunpakRegistered = kvtest::RegisterCommandCases("KvunpakCases", kCases / "kvunpak", "kvunpak");

}  // namespace
