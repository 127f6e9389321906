/*
 * Turns one script line into its expanded text in a single left-to-right pass. ExpandPercents
 * copies plain characters and, at a '%', tries the doubled percent, the batch arguments and then a
 * variable name, in that order; a name with a ':' part goes through ExpandColonForm, which uses
 * Substring or Replace. Inserted text goes straight to the result and is not scanned again, so a
 * value holding "%A%" stays as it is. The parsing helpers return the number of characters
 * consumed, with 0 or an empty optional meaning that the form does not match.
 */
#include "kvbat/percent_expansion.h"

#include <algorithm>
#include <charconv>

#include "sys/fs.h"

namespace kvbat {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Argument(const std::vector<std::string>& arguments, size_t index) {
    return index < arguments.size() ? arguments[index] : std::string();
}

std::string AllArguments(const std::vector<std::string>& arguments) {
    std::string joined;
    // Starts at 1 because element 0 is %0, which "%*" leaves out.
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (i > 1) joined += ' ';
        joined += arguments[i];
    }
    return joined;
}

std::string WithoutSurroundingQuotes(std::string text) {
    // The size test keeps a lone quote, which is both front and back, from counting as a pair.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// "%~" followed by modifier letters and a digit: the argument without its
// quotes (the modifiers themselves are not applied). Length of the form, or 0.
size_t ModifiedArgumentLength(std::string_view rest) {
    size_t i = 0;
    while (i < rest.size() && std::string_view("fdpnxsatzFDPNXSATZ").find(rest[i]) != std::string_view::npos) ++i;
    // The count includes the digit: "dp0" gives 3, and the caller finds the digit at that offset
    // from the '~'.
    return i < rest.size() && IsDigit(rest[i]) ? i + 1 : 0;
}

// Parses "[integer][,[integer]]%" at the start of text; the length consumed
// including the '%', or 0 when the text does not have that form.
size_t ParseSubstringForm(std::string_view text, long& start, std::optional<long>& length) {
    auto parseInteger = [&](size_t& pos, long& value) {
        size_t begin = pos;
        if (pos < text.size() && text[pos] == '-') ++pos;
        size_t digits = pos;
        while (pos < text.size() && IsDigit(text[pos])) ++pos;
        if (pos == digits) {
            // A '-' without digits is given back, so the form is then rejected where ',' or '%' is
            // expected.
            pos = begin;
            return false;
        }
        auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + pos, value);
        // from_chars leaves value unchanged when the number does not fit a long, so one billion
        // with the same sign takes its place.
        if (ec == std::errc::result_out_of_range) value = text[begin] == '-' ? -1000000000L : 1000000000L;
        (void)ptr;
        return true;
    };
    size_t pos = 0;
    start = 0;
    length.reset();
    // A missing start is legal and stays 0: ",3%" means the first three characters.
    parseInteger(pos, start);
    if (pos < text.size() && text[pos] == ',') {
        ++pos;
        long value = 0;
        if (parseInteger(pos, value)) length = value;
    }
    return pos < text.size() && text[pos] == '%' ? pos + 1 : 0;
}

std::string Substring(const std::string& value, long start, std::optional<long> length) {
    long size = static_cast<long>(value.size());
    // Negative numbers count from the end: for "hello", "-2" gives start 3 and end 5, so "lo";
    // "1,-1" gives start 1 and end 4, so "ell".
    if (start < 0) start = std::max(0L, size + start);
    if (start > size) return {};
    long end = size;
    if (length) end = *length < 0 ? size + *length : std::min(size, start + *length);
    // Also catches a negative length that reaches back before start, which would otherwise become
    // a huge unsigned count in substr.
    if (end <= start) return {};
    return value.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

// Replaces every occurrence of search (ignoring letter case); with a leading
// '*', everything up to and including the first occurrence.
std::string Replace(const std::string& value, std::string_view search, std::string_view replacement) {
    bool upToFirst = !search.empty() && search.front() == '*';
    if (upToFirst) search.remove_prefix(1);
    std::string result;
    size_t i = 0;
    // Needs a non-empty search: an empty one without '*' would match again and again without
    // moving i. ExpandColonForm refuses such forms first.
    while (i < value.size()) {
        if (i + search.size() <= value.size() &&
            sys::EqualsIgnoreCase(std::string_view(value).substr(i, search.size()), search)) {
            result += replacement;
            i += search.size();
            if (upToFirst) {
                // Drops the text copied before the match: "hello" with "*l=X" has collected "he",
                // then becomes "X" plus the remaining "lo".
                result.clear();
                result += replacement;
                result += value.substr(i);
                return result;
            }
        } else {
            result += value[i++];
        }
    }
    return result;
}

// The form after "%NAME:" with NAME defined; the consumed length after the
// colon and the text it stands for, or nothing when it is not a valid form.
std::optional<std::pair<size_t, std::string>> ExpandColonForm(std::string_view rest, const std::string& value) {
    if (!rest.empty() && rest.front() == '~') {
        long start = 0;
        std::optional<long> length;
        size_t used = ParseSubstringForm(rest.substr(1), start, length);
        if (used == 0) return std::nullopt;
        // The extra 1 is the '~', which ParseSubstringForm was not given.
        return std::pair{used + 1, Substring(value, start, length)};
    }
    size_t close = rest.find('%');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view form = rest.substr(0, close);
    size_t equals = form.find('=');
    if (equals == std::string_view::npos || equals == 0 || form.substr(0, equals) == "*") return std::nullopt;
    return std::pair{close + 1, Replace(value, form.substr(0, equals), form.substr(equals + 1))};
}

}  // namespace

Expansion ExpandPercents(std::string_view line, const VariableLookup& lookup,
                         const std::vector<std::string>& batchArguments, size_t limit) {
    Expansion result;
    std::string& out = result.text;
    size_t i = 0;
    while (i < line.size()) {
        // One insertion can carry the text past the limit before this test sees it, so the excess
        // is cut here; the test after the loop covers the last insertion.
        if (out.size() > limit) {
            out.resize(limit);
            result.tooLong = true;
            return result;
        }
        char c = line[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (next == '%') {
            out += '%';
            i += 2;
            continue;
        }
        if (next == '*') {
            out += AllArguments(batchArguments);
            i += 2;
            continue;
        }
        if (IsDigit(next)) {
            out += Argument(batchArguments, size_t(next - '0'));
            i += 2;
            continue;
        }
        if (next == '~') {
            if (size_t used = ModifiedArgumentLength(line.substr(i + 2))) {
                out += WithoutSurroundingQuotes(Argument(batchArguments, size_t(line[i + 1 + used] - '0')));
                i += 2 + used;
                continue;
            }
        }
        // A name runs to the next '%' or ':' ("NAME:%" keeps the colon in the name).
        size_t nameStart = i + 1;
        size_t stop = line.find_first_of("%:", nameStart);
        if (stop != std::string_view::npos && line[stop] == ':' && stop + 1 < line.size() && line[stop + 1] == '%')
            ++stop;
        if (stop != std::string_view::npos && line[stop] == '%') {
            if (auto value = lookup(line.substr(nameStart, stop - nameStart))) out += *value;
            i = stop + 1;
            continue;
        }
        if (stop != std::string_view::npos && line[stop] == ':') {
            auto value = lookup(line.substr(nameStart, stop - nameStart));
            // The rest of the form is then read as plain text: "%UNDEF:x=y%" gives "x=y", its
            // closing '%' being dropped as a lone one.
            if (!value) {
                i = stop + 1;  // an undefined "%NAME:" vanishes
                continue;
            }
            // A form that does not parse falls through to the drop below: "%A:bad" comes out as
            // "A:bad".
            if (auto expanded = ExpandColonForm(line.substr(stop + 1), *value)) {
                out += expanded->second;
                i = stop + 1 + expanded->first;
                continue;
            }
        }
        ++i;  // a '%' that starts nothing is dropped
    }
    if (out.size() > limit) {
        out.resize(limit);
        result.tooLong = true;
    }
    return result;
}

}  // namespace kvbat
