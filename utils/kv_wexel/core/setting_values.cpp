/*
 * Turns one field of the settings record into text and back. Both directions switch on the field's
 * kind and reach the value through the member pointer the field carries, so a setting needs code
 * by name just for its text limit. ApplySetting splits an assignment, looks the field up and hands
 * the rest to ApplyValue, which reports a problem as text and success as an empty string. The
 * record is written after the value has passed its checks.
 */
#include "kv_wexel/core/setting_values.h"

#include <charconv>
#include <cmath>

#include "sys/path_text.h"

namespace kvwexel {

namespace {

// std::from_chars stops without an error at the first character it can't use, so the end pointer
// must be compared too: "12x" yields 12, stops at the x and is refused. Leading blanks and a plus
// sign are refused as well, and in the fixed format so is an exponent such as "1e3".
template <typename Number>
bool ParseWhole(const std::string& text, Number& value, std::chars_format format = std::chars_format::fixed) {
    const char* end = text.data() + text.size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<Number>) result = std::from_chars(text.data(), end, value, format);
    else result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// The longest text a field of the record holds; 0 for no limit.
std::size_t TextLimit(const std::string& name) {
    if (name == "ToolDir") return kMaxToolDirLength;
    if (name == "MapFile" || name == "MapFolder") return kMaxMapPathLength;
    return 0;
}

std::string ApplyValue(CompileSettings& settings, const SettingField& field, const std::string& value) {
    const std::string name = field.name;
    switch (field.kind) {
        case ValueKind::String:
            // The size counts bytes of the text as given, before UserPathText converts it.
            if (std::size_t limit = TextLimit(name); limit && value.size() > limit) {
                return name + " is longer than " + std::to_string(limit) + " characters";
            }
            // Every text of the record is a path.
            settings.*field.text = sys::UserPathText(value, sys::SystemPathRule());
            return "";
        case ValueKind::Flag:
            if (value != "0" && value != "1") return name + " is a boolean: 0 or 1";
            settings.*field.number = value == "1";
            return "";
        case ValueKind::Dword: {
            std::int32_t number = 0;
            if (!ParseWhole(value, number)) return name + " takes a whole number";
            settings.*field.number = number;
            return "";
        }
        case ValueKind::Float: {
            float number = 0;
            // std::from_chars reads "inf" and "nan" as floats, so a parsed value must still be
            // tested for being finite.
            if (!ParseWhole(value, number) || !std::isfinite(number))
                return name + " takes a decimal number such as 0.25";
            settings.*field.decimal = number;
            return "";
        }
    }
    return "";
}

}  // namespace

std::string FormatSettingValue(const CompileSettings& settings, const SettingField& field) {
    switch (field.kind) {
        case ValueKind::String:
            return settings.*field.text;
        case ValueKind::Dword:
        case ValueKind::Flag:
            return std::to_string(settings.*field.number);
        case ValueKind::Float: {
            char digits[64];
            // In fixed notation the largest float has 39 digits and the smallest stay under 50
            // characters, so the buffer holds any value and the error code is not looked at.
            auto result =
                std::to_chars(digits, digits + sizeof digits, settings.*field.decimal, std::chars_format::fixed);
            return std::string(digits, result.ptr);
        }
    }
    return "";
}

Outcome ApplySetting(CompileSettings& settings, const std::string& assignment) {
    std::size_t equals = assignment.find('=');
    // The first equals sign splits, so "MapFile=a=b" gives the value "a=b". "=x" has no name and
    // is refused, while "MapFile=" goes on with an empty value.
    if (equals == std::string::npos || equals == 0) {
        return Outcome::Fail("--set needs NAME=VALUE, not \"" + assignment + "\"");
    }
    const std::string name = assignment.substr(0, equals);
    const SettingField* field = FindField(name);
    if (!field) return Outcome::Fail("there is no setting named \"" + name + "\"");
    std::string problem = ApplyValue(settings, *field, assignment.substr(equals + 1));
    if (!problem.empty()) return Outcome::Fail("--set " + assignment + ": " + problem);
    return Outcome::Success();
}

Outcome ApplySettings(CompileSettings& settings, const std::vector<std::string>& assignments) {
    for (const std::string& assignment : assignments) {
        // Assignments before the failing one stay applied. A name given twice keeps the later
        // value.
        if (Outcome applied = ApplySetting(settings, assignment); !applied) return applied;
    }
    return Outcome::Success();
}

}  // namespace kvwexel
