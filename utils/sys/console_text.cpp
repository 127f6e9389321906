#include "sys/console_text.h"

#include <cstdint>

namespace sys {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The length a lead byte announces; 0 for a byte that cannot lead.
std::size_t SequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether the byte may stand at position i (from 1) of the sequence led by
// lead: the second byte's range also rules out overlong forms, surrogates
// and values beyond U+10FFFF.
bool FitsAt(std::uint8_t lead, std::size_t i, std::uint8_t byte) {
    if (i == 1) {
        if (lead == 0xE0) return byte >= 0xA0 && byte <= 0xBF;
        if (lead == 0xED) return byte >= 0x80 && byte <= 0x9F;
        if (lead == 0xF0) return byte >= 0x90 && byte <= 0xBF;
        if (lead == 0xF4) return byte >= 0x80 && byte <= 0x8F;
    }
    return byte >= 0x80 && byte <= 0xBF;
}

void AppendCodePoint(std::u16string& out, std::uint32_t code) {
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
    } else {
        code -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (code >> 10));
        out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    }
}

}  // namespace

void ConsoleTextDecoder::Decode(std::string_view piece, std::u16string& out) {
    std::string text = pending_;
    text.append(piece);
    pending_.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
        std::uint8_t lead = byte(at);
        std::size_t length = SequenceLength(lead);
        if (length == 0) {
            out += kReplacement;
            ++at;
            continue;
        }
        std::size_t fitting = 1;
        while (fitting < length && at + fitting < text.size() && FitsAt(lead, fitting, byte(at + fitting))) ++fitting;
        if (fitting < length) {
            if (at + fitting == text.size()) {
                // Cut by the end of the piece: the next one may complete it.
                pending_ = text.substr(at);
                return;
            }
            out += kReplacement;
            ++at;
            continue;
        }
        static constexpr std::uint8_t kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        std::uint32_t code = lead & kLeadMask[length];
        for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (byte(at + i) & 0x3F);
        AppendCodePoint(out, code);
        at += length;
    }
}

void ConsoleTextDecoder::Finish(std::u16string& out) {
    // Nothing completes the cut character now: each of its bytes shows as
    // U+FFFD, as it would have with a byte that does not fit after it.
    out.append(pending_.size(), kReplacement);
    pending_.clear();
}

}  // namespace sys
