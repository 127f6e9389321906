// The built-in commands that only talk or change the script's state:
// echo, set, path, pause, rem. Each takes the text after its command word
// (the separator included) and returns false when it failed.
#pragma once

#include <string_view>

#include "kvbat/batch_state.h"

namespace kvbat {

bool RunEcho(std::string_view rest, BatchState& state, const Streams& streams);
bool RunSet(std::string_view rest, BatchState& state, const Streams& streams);
bool RunPath(std::string_view rest, BatchState& state, const Streams& streams);
bool RunPause(std::string_view rest, BatchState& state, const Streams& streams);
bool RunRem(std::string_view rest, BatchState& state, const Streams& streams);

}  // namespace kvbat
