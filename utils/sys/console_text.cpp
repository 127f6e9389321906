#include "sys/console_text.h"

#include "sys/unicode.h"

namespace sys {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::size_t kLongestCharacter = 4;

// Whether some continuation bytes after the tail make it a well-formed
// character: then it may be a character cut by the end of a piece. The
// second byte's allowed range depends on the lead; one of these fillers
// lies in each.
bool CouldBeCut(std::string_view tail) {
    for (char filler : {'\x80', '\x90', '\xA0'}) {
        std::string completed(tail);
        while (completed.size() < kLongestCharacter) {
            completed += filler;
            std::size_t at = 0;
            if (NextCodePoint(completed, at) && at == completed.size()) return true;
        }
    }
    return false;
}

}  // namespace

void ConsoleTextDecoder::Decode(std::string_view piece, std::u16string& out) {
    std::string text = pending_;
    text.append(piece);
    pending_.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = at;
        if (std::optional<char32_t> code = NextCodePoint(text, next)) {
            AppendUtf16(out, *code);
            at = next;
            continue;
        }
        std::string_view tail = std::string_view(text).substr(at);
        if (tail.size() < kLongestCharacter && CouldBeCut(tail)) {
            pending_ = tail;  // the next piece may complete it
            return;
        }
        out += kReplacement;
        ++at;
    }
}

void ConsoleTextDecoder::Finish(std::u16string& out) {
    // Nothing completes the cut character now: each of its bytes shows as
    // U+FFFD, as it would have with a byte that does not fit after it.
    out.append(pending_.size(), kReplacement);
    pending_.clear();
}

}  // namespace sys
