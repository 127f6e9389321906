// The table of built-in commands kvbat carries out, and the commands of the
// interpreter it knows by name but does not carry out.
#pragma once

#include <string_view>

#include "kvbat/batch_state.h"

namespace kvbat {

using BuiltinFunction = bool (*)(std::string_view rest, BatchState& state, const Streams& streams);

struct Builtin {
    std::string_view name;
    BuiltinFunction run;
    bool changesOnlyState;  // also carried out in a dry run (set, path, cd, ...)
};

// The built-in of that name (ignoring letter case), or nullptr.
const Builtin* FindBuiltin(std::string_view name);

// A command of the interpreter that kvbat refuses with a clear message.
bool IsUnsupportedInternal(std::string_view name);

}  // namespace kvbat
