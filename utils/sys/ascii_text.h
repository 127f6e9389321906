// Small text helpers for names: ASCII letter case as Windows file names
// treat it, and control characters. The parts of a path text are in
// path_text.h.
#pragma once

#include <string>
#include <string_view>

namespace sys {

// Upper-cases an ASCII letter a to z; any other byte stays.
char ToUpperAscii(char c);

// Lower-cases the ASCII letters A to Z only.
std::string ToLowerAscii(std::string_view text);

// Compares ASCII letters without regard to case.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Whether text ends in ending, ASCII letters compared without regard to case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view ending);

// Whether c is an ASCII control character (0 to 31, or 127).
bool IsAsciiControl(char c);

// The text as a message can show it: each control character becomes '?', so
// that a name from outside cannot break the message's lines or drive the
// terminal it is printed on.
std::string Printable(std::string_view text);

}  // namespace sys
