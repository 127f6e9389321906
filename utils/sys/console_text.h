// The tool set's UTF-8 output on its way to a console that takes UTF-16
// (the wide console API), arriving in pieces of any size.
#pragma once

#include <string>
#include <string_view>

namespace sys {

// Turns UTF-8 bytes into UTF-16 as they come. A character cut at the end of
// a piece is completed by the next one. A byte that does not belong to a
// well-formed character (a stray continuation byte, an overlong form, a
// surrogate, a value beyond U+10FFFF) shows as U+FFFD, as a UTF-8 terminal
// shows it, and the text goes on at the byte after it.
class ConsoleTextDecoder {
public:
    // Appends the UTF-16 of the characters the piece completes to out.
    void Decode(std::string_view piece, std::u16string& out);
    // At the end of the output: a character still cut shows as U+FFFD.
    void Finish(std::u16string& out);

private:
    std::string pending_;  // the start of a character cut at a piece's end
};

}  // namespace sys
