// The numeric edit's key filter and paste, case by case.
#include <gtest/gtest.h>

#include "kv_wexel/dialogs/model/numeric_input.h"
#include "kv_wexel/dialogs/model/virtual_key_codes.h"

namespace kvwexel {
namespace {

NumericRules Rules(bool allowNegative, int maxDecimals = 6) {
    NumericRules rules;
    rules.bAllowNegative = allowNegative;
    rules.nMaxDecimals = maxDecimals;
    return rules;
}

// The cases' texts are ASCII.
std::u16string U16(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

const char* Name(KeyDecision decision) {
    switch (decision) {
    case KeyDecision::Pass: return "pass";
    case KeyDecision::Refuse: return "refuse";
    case KeyDecision::Swallow: return "swallow";
    }
    return "?";
}

struct KeyCase {
    const char* what;
    const char* text;
    Selection selection;
    int key;
    bool control;
    NumericRules rules;
    KeyDecision expected;
};

TEST(NumericKeyFilter, DecidesByKeyTextAndSelection) {
    const NumericRules positive = Rules(false);
    const NumericRules signed_ = Rules(true);
    const NumericRules whole = Rules(true, 0);
    const KeyDecision pass = KeyDecision::Pass, refuse = KeyDecision::Refuse, swallow = KeyDecision::Swallow;
    const KeyCase cases[] = {
        {"digit into an empty field", "", {0, 0}, '7', false, positive, pass},
        {"seventh decimal at the end", "1.234567", {8, 8}, '5', false, positive, refuse},
        {"keypad digit, seventh decimal", "1.234567", {8, 8}, vk::Numpad0 + 5, false, positive, refuse},
        {"digit before the separator", "1.234567", {1, 1}, '5', false, positive, pass},
        {"digit over a selected decimal", "1.234567", {3, 4}, '5', false, positive, pass},
        {"sixth decimal", "1.23456", {7, 7}, '5', false, positive, pass},
        {"digit in front of the sign", "-5", {0, 0}, '3', false, signed_, refuse},
        {"digit over the selected sign", "-5", {0, 1}, '3', false, signed_, pass},
        {"digit after the sign", "-5", {1, 1}, '3', false, signed_, pass},
        {"period into an empty field", "", {0, 0}, vk::OemPeriod, false, positive, pass},
        {"second period at the end", "1.5", {3, 3}, vk::OemPeriod, false, positive, refuse},
        {"keypad decimal at the end", "1.5", {3, 3}, vk::Decimal, false, positive, refuse},
        {"period just before the separator", "1.5", {1, 1}, vk::OemPeriod, false, positive, pass},
        {"period over a selection", "1.5", {2, 3}, vk::OemPeriod, false, positive, pass},
        {"period in a whole-number field", "1", {1, 1}, vk::OemPeriod, false, whole, refuse},
        {"period in front of the sign", "-5", {0, 0}, vk::OemPeriod, false, signed_, refuse},
        {"period after a number", "15", {2, 2}, vk::OemPeriod, false, positive, pass},
        {"minus refused when negatives are", "", {0, 0}, vk::OemMinus, false, positive, refuse},
        {"keypad minus refused too", "5", {0, 0}, vk::Subtract, false, positive, refuse},
        {"minus into an empty field", "", {0, 0}, vk::Subtract, false, signed_, pass},
        {"minus after the start", "5", {1, 1}, vk::OemMinus, false, signed_, refuse},
        {"minus in front of a number", "5", {0, 0}, vk::OemMinus, false, signed_, pass},
        {"minus in front of the separator", ".5", {0, 0}, vk::OemMinus, false, signed_, refuse},
        {"minus over the selected separator", ".5", {0, 1}, vk::OemMinus, false, signed_, pass},
        {"second minus", "-5", {0, 0}, vk::OemMinus, false, signed_, refuse},
        {"space sounds the warning", "1", {1, 1}, vk::Space, false, positive, refuse},
        {"letter", "1", {1, 1}, 'A', false, positive, swallow},
        {"V without Control", "1", {1, 1}, 'V', false, positive, swallow},
        {"comma key", "1", {1, 1}, vk::OemComma, false, positive, swallow},
        {"keypad plus", "1", {1, 1}, vk::Add, false, positive, swallow},
        {"keypad multiply", "1", {1, 1}, vk::Multiply, false, positive, swallow},
        {"code 0", "1", {1, 1}, 0, false, positive, swallow},
        {"code 186", "1", {1, 1}, 186, false, positive, swallow},
        {"code 255", "1", {1, 1}, 255, false, positive, swallow},
        {"Control+C", "1", {0, 1}, 'C', true, positive, pass},
        {"Control+X", "1", {0, 1}, 'X', true, positive, pass},
        {"Control+V", "1", {1, 1}, 'V', true, positive, pass},
        {"Control+A", "1", {1, 1}, 'A', true, positive, swallow},
        {"backspace", "1", {1, 1}, vk::Back, false, positive, pass},
        {"delete", "1", {0, 0}, vk::Delete, false, positive, pass},
        {"left arrow", "1", {1, 1}, vk::Left, false, positive, pass},
        {"code 64", "1", {1, 1}, 64, false, positive, pass},
        {"Windows key", "1", {1, 1}, vk::LeftWin, false, positive, pass},
        {"F1", "1", {1, 1}, vk::F1, false, positive, pass},
        {"code 185", "1", {1, 1}, 185, false, positive, pass},
        {"input-method process key", "1", {1, 1}, vk::ProcessKey, false, positive, pass},
        {"code 254", "1", {1, 1}, 254, false, positive, pass},
    };
    for (const KeyCase& c : cases) {
        const KeyDecision decision =
            FilterNumericKey(U16(c.text), c.selection, c.key, c.control, c.rules);
        EXPECT_STREQ(Name(decision), Name(c.expected)) << c.what;
    }
}

struct PasteCase {
    const char* what;
    const char* text;
    Selection selection;
    const char* clipboard;
    NumericRules rules;
    const char* expected;  // nullptr: refused
    int caret;
};

TEST(NumericPaste, FiltersAndInsertsTheLeadingNumber) {
    const NumericRules positive = Rules(false);
    const NumericRules signed_ = Rules(true);
    const PasteCase cases[] = {
        {"blanks and trailing letters", "", {0, 0}, "  12.345abc", positive, "12.345", 6},
        {"tab before the number", "", {0, 0}, "\t7", positive, "7", 1},
        {"second separator ends it", "", {0, 0}, "1.2.3", positive, "1.2", 3},
        {"no number", "", {0, 0}, "abc", positive, nullptr, 0},
        {"empty clipboard", "5", {1, 1}, "", positive, nullptr, 0},
        {"negative refused", "", {0, 0}, "-5", positive, nullptr, 0},
        {"fraction dropped behind a separator", "3.5", {3, 3}, "0.75", positive, "3.50", 4},
        {"fraction kept over the selected separator", "3.5", {1, 2}, "0.75", positive, "30.755", 5},
        {"not cut by the typing limit", "", {0, 0}, "123456", positive, "123456", 6},
        {"cut to six decimals", "", {0, 0}, "9.1234567", positive, "9.123456", 8},
        {"inserted in the middle", "15", {1, 1}, "2", positive, "125", 2},
        {"replaces the selection", "1234", {1, 3}, "9", positive, "194", 2},
        {"sign kept at the start", "", {0, 0}, " -2.5", signed_, "-2.5", 4},
        {"sign not after the start", "5", {1, 1}, "-3", signed_, nullptr, 0},
        {"nothing in front of a sign", "-5", {0, 0}, "3", signed_, nullptr, 0},
        {"over a selected sign", "-5", {0, 2}, "7", signed_, "7", 1},
        {"no separator in a whole-number field", "", {0, 0}, "1.5", Rules(false, 0), "1", 1},
    };
    for (const PasteCase& c : cases) {
        const auto pasted =
            PasteNumber(U16(c.text), c.selection, U16(c.clipboard), c.rules);
        if (!c.expected) {
            EXPECT_FALSE(pasted) << c.what << ": " << Narrow(pasted->text);
            continue;
        }
        ASSERT_TRUE(pasted) << c.what;
        EXPECT_EQ(Narrow(pasted->text), c.expected) << c.what;
        EXPECT_EQ(pasted->caret, c.caret) << c.what;
    }
}

TEST(NumericPaste, FollowsTheLocaleSeparator) {
    NumericRules rules = RulesOfLocale(u",", u"-");
    EXPECT_TRUE(FilterClipboardText(u"1,5", rules) == u"1,5");
    EXPECT_TRUE(FilterClipboardText(u"1.5", rules) == u"1");
    EXPECT_EQ(FilterNumericKey(u"1,5", {3, 3}, vk::OemPeriod, false, rules), KeyDecision::Refuse);
}

TEST(NumericLocale, KeepsTheDefaultsForLongerSettings) {
    const NumericRules rules = RulesOfLocale(u"\u066B\u066B", u"");
    EXPECT_EQ(rules.chDecimalSeparator, u'.');
    EXPECT_EQ(rules.chNegativeSign, u'-');
    const NumericRules german = RulesOfLocale(u",", u"\u2212");
    EXPECT_EQ(german.chDecimalSeparator, u',');
    EXPECT_EQ(german.chNegativeSign, char16_t(0x2212));
}

}  // namespace
}  // namespace kvwexel
