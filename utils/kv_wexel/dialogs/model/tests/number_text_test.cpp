// Numbers as the dialogs read, show and step them.
#include <gtest/gtest.h>

#include <limits>

#include "kv_wexel/dialogs/model/number_text.h"
#include "kv_wexel/dialogs/model/spin_steps.h"

namespace kvwexel {
namespace {

// A number beyond 32 bits is clamped to the nearer limit instead of being refused, so
// "99999999999" gives the largest int32. Refusal is an empty optional, for text without a number
// or with more than blanks after it: "1.5" fails because ".5" is left over.
TEST(NumberText, IntegersParseWithBlanksAroundOnly) {
    EXPECT_EQ(ParseIntegerText("17"), 17);
    EXPECT_EQ(ParseIntegerText(" 5\t"), 5);
    EXPECT_EQ(ParseIntegerText("-3"), -3);
    EXPECT_EQ(ParseIntegerText("99999999999"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ParseIntegerText("-99999999999"), std::numeric_limits<std::int32_t>::min());
    for (const char* text : {"", " ", "abc", "5x", "1.5", "-"}) {
        EXPECT_FALSE(ParseIntegerText(text)) << text;
    }
}

// "1,5" must fail whatever the desktop's locale, because the conversion stops at the comma and
// leaves ",5" behind. "1e60" fits a double but not a float, and becomes infinity instead of being
// refused.
TEST(NumberText, DecimalsParseWithBlanksAroundOnly) {
    EXPECT_EQ(ParseDecimalText("1.5"), 1.5f);
    EXPECT_EQ(ParseDecimalText(" 25 "), 25.0f);
    EXPECT_EQ(ParseDecimalText(".5"), 0.5f);
    EXPECT_EQ(ParseDecimalText("0"), 0.0f);
    EXPECT_EQ(ParseDecimalText("1e60"), std::numeric_limits<float>::infinity());
    for (const char* text : {"", "abc", "1.5x", ".", "1,5"}) {
        EXPECT_FALSE(ParseDecimalText(text)) << text;
    }
}

// Unlike the two parsers, this one ignores what follows the number and cannot report failure:
// "abc" and a real zero both give 0.
TEST(NumberText, LeadingNumberIsZeroWithoutOne) {
    EXPECT_EQ(LeadingNumber("1.5abc"), 1.5f);
    EXPECT_EQ(LeadingNumber("abc"), 0.0f);
    EXPECT_EQ(LeadingNumber(""), 0.0f);
    EXPECT_EQ(LeadingNumber("2."), 2.0f);
}

// The exponent form starts where six digits no longer reach the units: 1234567 has seven, so it is
// rounded to 1.23457e+06.
TEST(NumberText, DecimalsShowSixSignificantDigits) {
    EXPECT_EQ(FormatDecimal(1.0f), "1");
    EXPECT_EQ(FormatDecimal(0.95f), "0.95");
    EXPECT_EQ(FormatDecimal(25.0f), "25");
    EXPECT_EQ(FormatDecimal(0.0f), "0");
    EXPECT_EQ(FormatDecimal(0.001f), "0.001");
    EXPECT_EQ(FormatDecimal(1e-5f), "1e-05");
    EXPECT_EQ(FormatDecimal(1234567.0f), "1.23457e+06");
}

struct IntegerStep {
    std::int32_t value;
    int delta;
    std::int32_t step, low, high;
    std::int32_t expected;
};

// Only the sign of the delta counts: 128 by -5 with step 32 gives 96, one step down. Results are
// not snapped to multiples of the step, so 250 goes to 266. The last case would overflow an int32
// if the sum were not widened or checked before the clamp.
TEST(SpinSteps, IntegersStepThenClamp) {
    const IntegerStep cases[] = {
        {256, -1, 16, 240, 1024, 240},
        {240, -1, 16, 240, 1024, 240},
        {250, -1, 16, 240, 1024, 240},
        {250, 1, 16, 240, 1024, 266},
        {1020, 1, 16, 240, 1024, 1024},
        {0, -1, 32, 0, 1024, 0},
        {0, 1, 32, 0, 1024, 32},
        {1000, 1, 32, 0, 1024, 1024},
        {128, -5, 32, 32, 1024, 96},
        {128, 3, 32, 32, 1024, 160},
        {std::numeric_limits<std::int32_t>::max(), 1, 32, 0, 1024, 1024},
    };
    for (const IntegerStep& c : cases) {
        EXPECT_EQ(StepInteger(c.value, c.delta, c.step, c.low, c.high), c.expected) << c.value << " by " << c.delta;
    }
}

TEST(SpinSteps, DecimalsStepInSinglePrecision) {
    // 1.0 stepped down: 0.95, 0.9, ... 0.15, then 0.0999998, then 0.05 for good.
    std::vector<std::string> shown;
    float value = 1.0f;
    for (int i = 0; i < 20; ++i) {
        // Each result feeds the next step, so the rounding error adds up until it shows as
        // 0.0999998.
        value = StepDecimal(value, -1, 0.05f, 0.05f, 10.0f);
        shown.push_back(FormatDecimal(value));
    }
    const std::vector<std::string> expected = {"0.95", "0.9",  "0.85", "0.8",       "0.75", "0.7",  "0.65",
                                               "0.6",  "0.55", "0.5",  "0.45",      "0.4",  "0.35", "0.3",
                                               "0.25", "0.2",  "0.15", "0.0999998", "0.05", "0.05"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(StepDecimal(0.0f, 1, 0.05f, 0.05f, 10.0f), 0.05f);
    // A value outside the range is stepped first and clamped after: 24.95 becomes 10.
    EXPECT_EQ(StepDecimal(25.0f, -1, 0.05f, 0.05f, 10.0f), 10.0f);
    EXPECT_EQ(StepDecimal(0.0f, -1, 0.001f, 0.0f, 1.0f), 0.0f);
}

}  // namespace
}  // namespace kvwexel
