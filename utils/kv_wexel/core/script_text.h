// Small pieces shared by the script writers: numbers as the scripts print
// them, whatever locale the program runs in.
#pragma once

#include <cstdint>
#include <string>

namespace kvwexel {

// "%i": a signed decimal integer.
std::string IntText(std::int32_t value);

// "%.Nf" of the float widened to double, with "." as decimal point.
std::string FixedText(float value, int decimals);

}  // namespace kvwexel
