// The spins and numeric edits of a dialog as data: how a view sets them up,
// and what a reported spin step does to the record.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/dialogs/model/dialog_view.h"

namespace kvwexel {

enum class SpinKind {
    SetsBuddyNumber,  // changes its edit's number itself, within its range
    ReportsSteps,     // only reports steps; the model changes the value
};

// A spin beside its buddy edit. The range and position of a spin that only
// reports steps are never shown and bound nothing.
struct SpinSetup {
    ControlId spin;
    ControlId buddy;
    SpinKind kind;
    int low;
    int high;
    int position;
};

// A numeric edit: the most characters typing may leave in it (a set or
// pasted text is not cut), whether it takes a minus sign, the most decimals.
struct NumericFieldSetup {
    ControlId edit;
    int typingLimit;
    bool allowNegative;
    int maxDecimals;
};

// What one step of a reporting spin does to its field: one step down or
// up, then raised to low and cut to high. One of integer or decimal is set.
struct StepRule {
    ControlId spin;
    std::int32_t CompileSettings::*integer;
    float CompileSettings::*decimal;
    double step;
    double low;
    double high;
};

bool HasStepRule(std::span<const StepRule> rules, ControlId spin);

// Steps the field of spin's rule in the record; false when spin has none.
bool ApplyStepRule(std::span<const StepRule> rules, ControlId spin, int delta, CompileSettings& record);

// The spin set-up whose buddy is the edit, or nullptr.
const SpinSetup* SpinOfBuddy(std::span<const SpinSetup> spins, ControlId buddy);

// One step of a spin that sets its buddy's number: from the number shown
// when it is one within the range, else from the spin's own position; the
// ends of the range stop it. The spin's new position, and whether the buddy
// is to show it (only when it moved).
struct BuddyStep {
    int position;
    bool show;
};
BuddyStep StepBuddyNumber(const SpinSetup& spin, int position, const std::string& shown, int delta);

}  // namespace kvwexel
