// Fields of CompileSettings as text by their names: how the command line
// prints them and how --set NAME=VALUE gives them.
#pragma once

#include <string>
#include <vector>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/core/outcome.h"

namespace kvwexel {

// The value as "NAME=VALUE" would show it: texts as they are, numbers in
// decimal, floats in the shortest form that reads back to the same value.
std::string FormatSettingValue(const CompileSettings& settings, const SettingField& field);

// Applies "NAME=VALUE" to the record: any field by its exact name; booleans
// 0 or 1, whole numbers in 32 bits, floats as decimal numbers, texts within
// the record's limits. A failure says what is wrong and changes nothing.
Outcome ApplySetting(CompileSettings& settings, const std::string& assignment);

// Applies each assignment in turn, up to the first that fails.
Outcome ApplySettings(CompileSettings& settings, const std::vector<std::string>& assignments);

}  // namespace kvwexel
