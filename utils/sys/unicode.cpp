/*
 * Decodes UTF-8 one code point at a time and builds the whole-text conversions on that step, while
 * the other direction joins surrogate pairs and encodes the result. The byte-order variants only
 * pack or unpack units around the conversions on 16-bit strings, so the checks live in one place.
 * A single malformed spot makes the whole conversion return an empty optional, and the part
 * converted so far is dropped.
 */
#include "sys/unicode.h"

#include <cstdint>

namespace sys {
namespace {

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

std::optional<char32_t> NextCodePoint(std::string_view utf8, std::size_t& at) {
    if (at >= utf8.size()) return std::nullopt;
    // Through an unsigned type, since plain char may be signed and bytes from 0x80 up would then
    // turn negative in the shifts and comparisons.
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(utf8[i]); };
    const std::uint8_t lead = byte(at);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    // Length 0 marks a byte that cannot start a sequence, such as a continuation byte. The size
    // check comes before the continuation bytes are read.
    if (length == 0 || at + length > utf8.size()) return std::nullopt;
    static constexpr std::uint32_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // For E2 82 AC the lead leaves 2, the next byte makes it 0x82, and the last gives 0x20AC.
    std::uint32_t code = lead & kLeadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms fall below the smallest value for their length: C0 80 decodes to 0, but two
    // bytes must give at least 0x80.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return std::nullopt;
    at += length;
    return static_cast<char32_t>(code);
}

void AppendUtf16(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
    } else {
        // U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its low ten bits 0x200
        // give DE00.
        out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
}

// Does not check its argument, so callers must pass a valid code point. Six bits go into each byte
// after the first: U+2212 becomes E2 88 92.
std::string Utf8Of(char32_t codePoint) {
    const auto code = static_cast<std::uint32_t>(codePoint);
    std::string out;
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
    return out;
}

std::optional<std::u16string> Utf16FromUtf8(std::string_view utf8) {
    std::u16string utf16;
    // The loop has no step of its own: a successful NextCodePoint moves at by at least one byte,
    // and a failure leaves the function.
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> code = NextCodePoint(utf8, at);
        if (!code) return std::nullopt;
        AppendUtf16(utf16, *code);
    }
    return utf16;
}

std::optional<std::string> Utf8FromUtf16(std::u16string_view utf16) {
    std::string utf8;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        std::uint32_t unit = utf16[i];
        // The low half of a proper pair is consumed together with its high half below, so one met
        // here stands alone.
        if (IsLowSurrogate(unit)) return std::nullopt;
        if (IsHighSurrogate(unit)) {
            if (i + 1 >= utf16.size() || !IsLowSurrogate(utf16[i + 1])) return std::nullopt;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<std::uint32_t>(utf16[i + 1]) - 0xDC00);
            ++i;
        }
        utf8 += Utf8Of(static_cast<char32_t>(unit));
    }
    return utf8;
}

std::optional<std::string> Utf8FromUtf16Le(std::string_view bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::u16string utf16;
    utf16.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // The low byte comes first: AC 20 becomes 0x20AC. Without the unsigned casts a byte such
        // as AC could sign-extend and spoil the upper half.
        utf16 +=
            static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) | static_cast<std::uint8_t>(bytes[i + 1]) << 8);
    }
    return Utf8FromUtf16(utf16);
}

std::optional<std::string> Utf16LeFromUtf8(std::string_view utf8) {
    const std::optional<std::u16string> utf16 = Utf16FromUtf8(utf8);
    if (!utf16) return std::nullopt;
    std::string bytes;
    bytes.reserve(utf16->size() * 2);
    for (char16_t unit : *utf16) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace sys
