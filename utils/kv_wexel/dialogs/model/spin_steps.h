// What one reported spin step does to a value: one step down for a change
// below zero, one step up for any other, whatever its size; then raise to
// the lower bound and cut to the upper one.
#pragma once

#include <cstdint>

namespace kvwexel {

std::int32_t StepInteger(std::int32_t value, int delta, std::int32_t step, std::int32_t low, std::int32_t high);

// Done on the single-precision value with a single-precision step, so
// repeated steps keep their rounding (1.0 stepped down 18 times is
// 0.0999998, not 0.1).
float StepDecimal(float value, int delta, float step, float low, float high);

}  // namespace kvwexel
