/*
 * Converts directly between UTF-8 and little-endian UTF-16 bytes, without a 16-bit string in
 * between. Each direction decodes one code point, checks it and appends its encoding to the
 * output, then moves on to the next. The first malformed sequence ends the conversion with an
 * empty optional, so a caller does not see partial output.
 */
#include "sys/utf16.h"

#include <cstdint>

namespace sys {
namespace {

// Picks the shortest form by value and does no checking; both surrogates and range are the
// caller's concern. U+00E9 becomes C3 A9: 0xC0 with the upper bits 3, then 0x80 with the low six
// bits 0x29.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Low byte first, so the unit D83D is stored as 3D D8.
void AppendUnit(std::string& out, std::uint32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// The next code point of a UTF-8 text from at, moving at past it; nothing
// for a byte sequence that is not UTF-8 (overlong forms, surrogates and
// values beyond U+10FFFF included).
std::optional<std::uint32_t> NextCodePoint(std::string_view text, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // Reads before any bounds check, so at must lie inside the text; the loop in Utf16LeFromUtf8
    // guarantees that.
    std::uint8_t lead = byte(at);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) return std::nullopt;
    static constexpr std::uint32_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    std::uint32_t code = lead & kLeadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        // Bytes after the lead must have the form 10xxxxxx; anything else means the sequence was
        // cut short by another character.
        if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // ED A0 80 decodes to 0xD800 and F4 90 80 80 to 0x110000: both have sound bit patterns and are
    // caught only here.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return std::nullopt;
    // Moved only on success, past the whole sequence.
    at += length;
    return code;
}

}  // namespace

std::optional<std::string> Utf8FromUtf16Le(std::string_view bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    auto unitAt = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8;
    };
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t unit = unitAt(i);
        if (IsLowSurrogate(unit)) return std::nullopt;
        if (IsHighSurrogate(unit)) {
            // The count is even, so if i + 2 is inside the bytes, i + 3 is too and the second unit
            // can be read.
            if (i + 2 >= bytes.size() || !IsLowSurrogate(unitAt(i + 2))) return std::nullopt;
            // For 3D D8 00 DE: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            // Together with the loop's own step this passes both units of the pair.
            i += 2;
        }
        AppendUtf8(text, unit);
    }
    return text;
}

std::optional<std::string> Utf16LeFromUtf8(std::string_view text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size();) {
        std::optional<std::uint32_t> code = NextCodePoint(text, at);
        if (!code) return std::nullopt;
        if (*code < 0x10000) {
            AppendUnit(bytes, *code);
        } else {
            // Values from 0x10000 up take two units, the upper ten bits of the remainder in the
            // first and the lower ten in the second; the decoder's limit of 0x10FFFF keeps both
            // within their surrogate ranges.
            AppendUnit(bytes, 0xD800 + ((*code - 0x10000) >> 10));
            AppendUnit(bytes, 0xDC00 + ((*code - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

}  // namespace sys
