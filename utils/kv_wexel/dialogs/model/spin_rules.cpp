/*
 * Looks up what a spin does in tables given by the caller and applies one step of it. A reporting
 * spin's rule names a field of the record through a member pointer, and the step is written
 * straight into that field. A spin that sets its buddy's number touches no record: its new
 * position is only returned. The first matching entry wins in each search.
 */
#include "kv_wexel/dialogs/model/spin_rules.h"

#include <algorithm>

#include "kv_wexel/dialogs/model/number_text.h"
#include "kv_wexel/dialogs/model/spin_steps.h"

namespace kvwexel {

bool ApplyStepRule(std::span<const StepRule> rules, ControlId spin, int delta, CompileSettings& record) {
    for (const StepRule& rule : rules) {
        if (rule.spin != spin) {
            continue;
        }
        // A rule without an integer member is taken as a decimal one, so its decimal pointer must
        // be set.
        if (rule.integer) {
            std::int32_t& value = record.*rule.integer;
            value = StepInteger(value, delta, static_cast<std::int32_t>(rule.step), static_cast<std::int32_t>(rule.low),
                                static_cast<std::int32_t>(rule.high));
        } else {
            float& value = record.*rule.decimal;
            value = StepDecimal(value, delta, static_cast<float>(rule.step), static_cast<float>(rule.low),
                                static_cast<float>(rule.high));
        }
        return true;
    }
    return false;
}

bool HasStepRule(std::span<const StepRule> rules, ControlId spin) {
    for (const StepRule& rule : rules) {
        if (rule.spin == spin) {
            return true;
        }
    }
    return false;
}

BuddyStep StepBuddyNumber(const SpinSetup& spin, int position, const std::string& shown, int delta) {
    if (const std::optional<std::int32_t> number = ParseIntegerText(shown);
        number && *number >= spin.low && *number <= spin.high) {
        position = *number;
    }
    // In a range of 1 to 64, "7" stepped down gives 6 and is shown, while "64" stepped up stays 64
    // and is not. With "70" shown and position 5, a step up gives 6.
    const int next = std::clamp(position + (delta < 0 ? -1 : 1), spin.low, spin.high);
    return {next, next != position};
}

const SpinSetup* SpinOfBuddy(std::span<const SpinSetup> spins, ControlId buddy) {
    for (const SpinSetup& spin : spins) {
        if (spin.buddy == buddy) {
            return &spin;
        }
    }
    return nullptr;
}

}  // namespace kvwexel
