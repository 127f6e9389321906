#include "kvbat/script_reader.h"

namespace kvbat {

ScriptReader::~ScriptReader() {
    if (file_) std::fclose(file_);
}

std::optional<ScriptLine> ScriptReader::Next() {
    if (!file_) return std::nullopt;
    ScriptLine line;
    int c = std::fgetc(file_);
    if (c == EOF) return std::nullopt;
    for (; c != EOF && c != '\n'; c = std::fgetc(file_)) {
        if (line.text.size() < kMaxLineLength + 1) {
            line.text += static_cast<char>(c);
        }
    }
    // CRs do not count against the limit: they vanish before the line runs.
    size_t carriageReturns = 0;
    for (char ch : line.text) carriageReturns += ch == '\r';
    line.tooLong = line.text.size() - carriageReturns > kMaxLineLength;
    return line;
}

}  // namespace kvbat
