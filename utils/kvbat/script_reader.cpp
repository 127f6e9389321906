/*
 * Hands out an open file line by line, with an empty optional as the end mark; a last line without
 * LF still counts.
 */
#include "kvbat/script_reader.h"

namespace kvbat {

std::optional<ScriptLine> ScriptReader::Next() {
    if (!file_) return std::nullopt;
    ScriptLine line;
    int c = std::fgetc(file_.get());
    if (c == EOF) return std::nullopt;
    for (; c != EOF && c != '\n'; c = std::fgetc(file_.get())) {
        // One character past the limit is kept, so that 8191 characters plus a CR still fit once
        // the CR is removed.
        if (line.text.size() < kMaxLineLength + 1) {
            line.text += static_cast<char>(c);
        }
    }
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    line.tooLong = line.text.size() > kMaxLineLength;
    return line;
}

}  // namespace kvbat
