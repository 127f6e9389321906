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
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
    line.tooLong = line.text.size() > kMaxLineLength;
    return line;
}

}  // namespace kvbat
