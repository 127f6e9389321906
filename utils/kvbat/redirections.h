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

    // Opens them in order over the script's console; on failure prints the
    // interpreter's message to its standard error and returns false.
    bool Open(const std::vector<Redirection>& redirections, const std::string& currentFolder,
              const sys::Console& console);

    const Streams& streams() const { return streams_; }

private:
    sys::File OpenTarget(const Redirection& redirection, const std::string& currentFolder, std::FILE* err);

    Streams streams_;
    std::vector<sys::File> owned_;
};

}  // namespace kvbat
