/*
 * Carries text across the wide-character boundary in two manners. Conversions for names and
 * messages always give a string, putting '?' where the strict converter refuses, while the code
 * page conversion gives nothing unless the text converts exactly. System error messages are
 * fetched as wide text and pass through the same narrowing.
 */
#include "sys/win32_text.h"

#include <windows.h>

#include "sys/unicode.h"

namespace sys {

std::wstring Widen(std::string_view utf8) {
    std::u16string wide;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t start = at;
        if (NextCodePoint(utf8, at)) {
            // The slice from start to at was just decoded successfully, so this conversion has a
            // value.
            wide += *Utf16FromUtf8(utf8.substr(start, at - start));
        } else {
            wide += u'?';
            at = start + 1;
        }
    }
    return std::wstring(wide.begin(), wide.end());
}

std::string Narrow(std::wstring_view utf16) {
    const std::u16string units(utf16.begin(), utf16.end());
    if (std::optional<std::string> whole = Utf8FromUtf16(units)) return *whole;
    // Refused: each unit that is no whole character becomes '?'.
    std::string narrow;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A high surrogate is tried together with the unit after it. If that fails, only the high
        // one becomes '?' and the next unit is tried by itself: a, D800, b gives "a?b".
        const std::size_t length = i + 1 < units.size() && units[i] >= 0xD800 && units[i] < 0xDC00 ? 2 : 1;
        if (std::optional<std::string> part = Utf8FromUtf16(std::u16string_view(units).substr(i, length))) {
            narrow += *part;
            i += length - 1;
        } else {
            narrow += '?';
        }
    }
    return narrow;
}

std::optional<std::string> ToCodePage(std::string_view utf8, unsigned codePage) {
    const std::optional<std::u16string> units = Utf16FromUtf8(utf8);
    if (!units) return std::nullopt;
    // Empty text needs its own exit because WideCharToMultiByte fails on length 0. For CP_UTF8 the
    // validated bytes are already the answer, and that code page does not accept the usedDefault
    // argument.
    if (utf8.empty() || codePage == CP_UTF8) return std::string(utf8);
    const std::wstring wide(units->begin(), units->end());
    const int wideLength = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    // The first call only measures, yet already reports through usedDefault whether a character
    // had no counterpart.
    const int length =
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, nullptr, 0, nullptr, &usedDefault);
    if (length == 0 || usedDefault) return std::nullopt;
    std::string bytes(std::size_t(length), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, bytes.data(), length, nullptr,
                        &usedDefault);
    if (usedDefault) return std::nullopt;
    return bytes;
}

std::string SystemErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // Copies the message before the buffer is freed; with no message for code 5, say, the text is
    // "error 5".
    std::string text = length ? Narrow(std::wstring_view(buffer, length)) : "error " + std::to_string(code);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace sys
