/*
 * Turns field texts into numbers and numbers back into field texts. Both integer and decimal
 * parsing skip blanks, hand the rest to the C library with an explicit "C" locale, and then look
 * at where the conversion stopped to tell a whole number from one with leftovers. Output goes
 * through std::to_chars, which ignores locales, and only the last step swaps "." for the separator
 * of the edits.
 */
#include "kv_wexel/dialogs/model/number_text.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kvwexel {
namespace {

// The "C" locale, so that a German desktop does not turn "1.5" into 1.
#ifdef _WIN32
_locale_t CLocale() {
    // Created on the first call and kept for the life of the process, so parsing does not build a
    // locale each time.
    static const _locale_t locale = _create_locale(LC_ALL, "C");
    return locale;
}
long long StringToLongLong(const char* text, char** end) { return _strtoi64_l(text, end, 10, CLocale()); }
double StringToDouble(const char* text, char** end) { return _strtod_l(text, end, CLocale()); }
#else
locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}
long long StringToLongLong(const char* text, char** end) { return strtoll_l(text, end, 10, CLocale()); }
double StringToDouble(const char* text, char** end) { return strtod_l(text, end, CLocale()); }
#endif

const char* SkipBlanks(const char* at) {
    while (*at == ' ' || *at == '\t') {
        ++at;
    }
    return at;
}

// A double beyond float's range becomes an infinity rather than undefined.
float ToFloat(double value) {
    // NaN fails both comparisons and goes through the cast as NaN.
    if (value > std::numeric_limits<float>::max()) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -std::numeric_limits<float>::max()) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

}  // namespace

std::optional<std::int32_t> ParseIntegerText(const std::string& text) {
    const char* start = SkipBlanks(text.c_str());
    char* end = nullptr;
    const long long value = StringToLongLong(start, &end);
    // An unmoved end means that no digits were read; anything but blanks after the number refuses
    // it, so "12 " gives 12 and "12x" gives nothing.
    if (end == start || *SkipBlanks(end) != '\0') {
        return std::nullopt;
    }
    // The C library already stops at the 64-bit limits, so even a text of 30 digits arrives here
    // as a large value and becomes 2147483647.
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

std::optional<float> ParseDecimalText(const std::string& text) {
    const char* start = SkipBlanks(text.c_str());
    char* end = nullptr;
    const double value = StringToDouble(start, &end);
    if (end == start || *SkipBlanks(end) != '\0') {
        return std::nullopt;
    }
    return ToFloat(value);
}

float LeadingNumber(const std::string& text) { return ToFloat(StringToDouble(text.c_str(), nullptr)); }

std::string FormatDecimal(float value) {
    char buffer[64];
    // std::to_chars writes no terminating zero, so the string is built from the returned end
    // pointer.
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from == to) {
        return text;
    }
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

std::string DecimalToEditText(float value, const std::string& separator) {
    return ReplaceAll(FormatDecimal(value), ".", separator);
}

std::string EditTextToCDecimal(const std::string& text, const std::string& separator) {
    return ReplaceAll(text, separator, ".");
}

}  // namespace kvwexel
