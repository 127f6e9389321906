// The built-in commands that work on files and folders: mkdir (md), copy,
// del (erase) and cd (chdir). Relative paths are taken from the script's
// current folder; every file access goes through the sys layer. Each takes
// the text after its command word and returns false when it failed.
#pragma once

#include <string_view>

#include "kvbat/batch_state.h"

namespace kvbat {

bool RunMkdir(std::string_view rest, BatchState& state, const Streams& streams);
bool RunCopy(std::string_view rest, BatchState& state, const Streams& streams);
bool RunDel(std::string_view rest, BatchState& state, const Streams& streams);
bool RunCd(std::string_view rest, BatchState& state, const Streams& streams);

}  // namespace kvbat
