/*
 * Moves a value by one step and then holds it within its bounds, in whole numbers or in single
 * precision.
 */
#include "kv_wexel/dialogs/model/spin_steps.h"

namespace kvwexel {

std::int32_t StepInteger(std::int32_t value, int delta, std::int32_t step, std::int32_t low, std::int32_t high) {
    // In 64 bits: a stored value near the 32-bit limits must not overflow.
    std::int64_t stepped = static_cast<std::int64_t>(value) + (delta < 0 ? -step : step);
    // A value of 250 stepped down by 16 gives 234, which a lower bound of 240 raises to 240.
    if (stepped <= low) {
        stepped = low;
    }
    if (stepped >= high) {
        stepped = high;
    }
    return static_cast<std::int32_t>(stepped);
}

float StepDecimal(float value, int delta, float step, float low, float high) {
    float stepped = delta < 0 ? value - step : value + step;
    if (stepped <= low) {
        stepped = low;
    }
    if (stepped >= high) {
        stepped = high;
    }
    return stepped;
}

}  // namespace kvwexel
