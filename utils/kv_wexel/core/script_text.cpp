#include "kv_wexel/core/script_text.h"

#include <array>
#include <charconv>

namespace kvwexel {

std::string IntText(std::int32_t value) { return std::to_string(value); }

std::string FixedText(float value, int decimals) {
    // Large enough for any float in fixed notation (up to 39 digits before
    // the point) with a few decimals.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value),
                                      std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace kvwexel
