/*
 * Checks that a Result holds either a value or a formatted failure, that an Outcome does the same
 * without a value, and that both keep the message and the kind.
 */
#include "sys/result.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

sys::Result<std::unique_ptr<int>> MakeOrRefuse(bool make) {
    if (!make) return sys::FailureOf("refused %d of %s", 3, "four");
    // Being move-only, the pointer shows that a Result never needs to copy its value.
    return std::make_unique<int>(7);
}

TEST(Result, CarriesTheValueOrTheFormattedFailure) {
    auto made = MakeOrRefuse(true);
    ASSERT_TRUE(made);
    EXPECT_EQ(**made, 7);
    EXPECT_EQ(made.Why(), "");
    // Moves the pointer out of the Result, so made must not be dereferenced twice after this.
    std::unique_ptr<int> taken = *std::move(made);
    EXPECT_EQ(*taken, 7);

    auto refused = MakeOrRefuse(false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Why(), "refused 3 of four");
    EXPECT_EQ(refused.Error().Kind(), sys::FailureKind::Error);
    // AsOutcome drops the value type but keeps the message, so a failure can be passed on by a
    // function that returns no value.
    EXPECT_EQ(refused.AsOutcome().Why(), "refused 3 of four");
}

TEST(Outcome, KeepsTheKindOfItsFailure) {
    sys::Outcome done;
    EXPECT_TRUE(done);
    EXPECT_EQ(done.Why(), "");

    sys::Outcome stopped = sys::StoppedOf("No directory %s.", "found");
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.Error().Kind(), sys::FailureKind::Stopped);
    EXPECT_EQ(stopped.Why(), "No directory found.");
    // A message longer than any fixed buffer comes through whole.
    std::string longName(5000, 'x');
    EXPECT_EQ(sys::FailureOf("%s!", longName.c_str()).Message(), longName + "!");
}

}  // namespace
