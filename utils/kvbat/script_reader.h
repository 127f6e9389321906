// Reads a script line by line: a line ends at LF or CR LF (the CR is not
// part of the line; other CRs are dropped after percent expansion). Memory stays bounded whatever the
// file holds: a line longer than the interpreter's limit is kept only up to
// the limit and marked.
#pragma once

#include <cstdio>
#include <optional>
#include <utility>
#include <string>

#include "sys/fs.h"

namespace kvbat {

// The longest command line the interpreter accepts.
inline constexpr size_t kMaxLineLength = 8191;

struct ScriptLine {
    std::string text;
    bool tooLong = false;
};

class ScriptReader {
public:
    explicit ScriptReader(sys::File file) : file_(std::move(file)) {}

    std::optional<ScriptLine> Next();

private:
    sys::File file_;
};

}  // namespace kvbat
