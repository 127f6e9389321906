// A spin that sets its buddy's number, step by step.
#include "kv_wexel/dialogs/model/spin_rules.h"

#include <gtest/gtest.h>

namespace kvwexel {
namespace {

TEST(SpinRules, ASpinThatSetsItsBuddyStepsFromTheShownNumberWithinItsRange) {
    const SpinSetup bounces{2, 1, SpinKind::SetsBuddyNumber, 0, 16, 0};
    const struct {
        int position;
        const char* shown;
        int delta;
        BuddyStep step;
    } cases[] = {
        {0, "15", 1, {16, true}},   {16, "16", 1, {16, false}},  // the end of the range stops it
        {16, "99", -1, {15, true}},                              // out of range: from the spin's own position
        {3, "x", 1, {4, true}},                                  // no number: from its own position too
        {0, " 7 ", -5, {6, true}},                               // one step whatever the reported change
        {0, "0", -1, {0, false}},
    };
    for (const auto& c : cases) {
        const BuddyStep step = StepBuddyNumber(bounces, c.position, c.shown, c.delta);
        EXPECT_EQ(step.position, c.step.position) << c.shown;
        EXPECT_EQ(step.show, c.step.show) << c.shown;
    }
}

}  // namespace
}  // namespace kvwexel
