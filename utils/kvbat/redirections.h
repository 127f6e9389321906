// Opens the files of a command's redirections ("> nul", ">> log.txt",
// "2>&1", "< answers.txt") and holds them while the command runs.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "kvbat/batch_state.h"
#include "kvbat/line_parser.h"
#include "sys/fs.h"

namespace kvbat {

class OpenedRedirections {
public:
    OpenedRedirections() = default;
    OpenedRedirections(const OpenedRedirections&) = delete;
    OpenedRedirections& operator=(const OpenedRedirections&) = delete;

    // Opens them in order; on failure prints the interpreter's message to
    // standard error and returns false.
    bool Open(const std::vector<Redirection>& redirections, const std::string& currentFolder);

    const Streams& streams() const { return streams_; }

private:
    sys::File OpenTarget(const Redirection& redirection, const std::string& currentFolder);

    Streams streams_;
    std::vector<sys::File> owned_;
};

}  // namespace kvbat
