/*
 * Converts between the dialogs' text and numbers independently of the desktop's locale. The two
 * strict parsers skip blanks, convert, and then demand that only blanks follow, giving nothing
 * otherwise; the lenient one takes whatever number leads the text. Values too large for the result
 * type are clamped or become infinite instead of failing.
 */
#include "kv_wexel/dialogs/number_text.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kvwexel {
namespace {

// The "C" locale, so that a German desktop does not turn "1.5" into 1.
locale_t CLocale() {
    // Made at the first call and kept for the life of the process, since the parsers share it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

const char* SkipBlanks(const char* at) {
    while (*at == ' ' || *at == '\t') {
        ++at;
    }
    return at;
}

// A double beyond float's range becomes an infinity rather than undefined.
float ToFloat(double value) {
    // The comparison is done in double, before the cast could overflow. A NaN fails both tests and
    // stays a NaN.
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
    const long long value = strtoll_l(start, &end, 10, CLocale());
    // An end that has not moved means no digits were found. Overflow needs no test here: strtoll_l
    // then returns the long long limit, which the clamps below bring to the int32 limit.
    if (end == start || *SkipBlanks(end) != '\0') {
        return std::nullopt;
    }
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
    const double value = strtod_l(start, &end, CLocale());
    if (end == start || *SkipBlanks(end) != '\0') {
        return std::nullopt;
    }
    return ToFloat(value);
}

float LeadingNumber(const std::string& text) {
    // Without a number the conversion itself returns 0.
    return ToFloat(strtod_l(text.c_str(), nullptr, CLocale()));
}

std::string FormatDecimal(float value) {
    char buffer[64];
    // to_chars writes no terminating null, so the string is built from the returned end pointer.
    // Six significant digits fit the buffer with ample room.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

}  // namespace kvwexel
