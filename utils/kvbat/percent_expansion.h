// The first pass over a script line, as the command interpreter makes it
// before anything else: "%%" becomes "%", "%0".."%9" and "%*" the batch
// arguments, "%NAME%" the variable's value (nothing when it is undefined),
// with the ":~start,length" and ":search=replace" forms; a lone '%' is dropped.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvbat {

// Value of a variable by name (letter case is the callee's business).
using VariableLookup = std::function<std::optional<std::string>(std::string_view name)>;

struct Expansion {
    std::string text;
    bool tooLong = false;  // the result would pass the limit; text is cut there
};

// batchArguments[0] is %0; missing ones expand to nothing.
Expansion ExpandPercents(std::string_view line, const VariableLookup& lookup,
                         const std::vector<std::string>& batchArguments, size_t limit);

}  // namespace kvbat
