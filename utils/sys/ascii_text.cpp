/*
 * Changes or compares text byte by byte, without the locale, so bytes of 0x80 and up keep their
 * value.
 */
#include "sys/ascii_text.h"

namespace sys {

char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return lower;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ToUpperAscii(a[i]) != ToUpperAscii(b[i])) return false;
    }
    return true;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
    // The size is tested first, since the subtraction would wrap for a shorter text and make
    // substr throw.
    return text.size() >= ending.size() && EqualsIgnoreCase(text.substr(text.size() - ending.size()), ending);
}

bool IsAsciiControl(char c) {
    // Where char is signed, bytes from 0x80 up would be negative and count as below 0x20.
    unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string Printable(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        if (IsAsciiControl(c)) c = '?';
    }
    return shown;
}

}  // namespace sys
