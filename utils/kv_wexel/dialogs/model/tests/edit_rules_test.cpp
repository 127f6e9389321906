// The numeric edit's key filter and paste, the integer fields' digits and
// the typing limit, case by case.
#include "kv_wexel/dialogs/model/edit_rules.h"

#include <gtest/gtest.h>

namespace kvwexel {
namespace {

// Sets just the two limits the cases vary. The separator and the sign keep the defaults of
// NumericRules, which the tables below take to be "." and "-". A maxDecimals of 0 makes a
// whole-number field.
NumericRules Rules(bool allowNegative, int maxDecimals = 6) {
    NumericRules rules;
    rules.allowNegative = allowNegative;
    rules.maxDecimals = maxDecimals;
    return rules;
}

// Gives a decision as a word, so that a failed row prints "refuse" instead of a number. A new
// decision needs its own case here: two unnamed ones would both read "?" and compare equal.
const char* Name(KeyDecision decision) {
    switch (decision) {
        case KeyDecision::Pass:
            return "pass";
        case KeyDecision::Refuse:
            return "refuse";
        case KeyDecision::Swallow:
            return "swallow";
        case KeyDecision::TypeSeparator:
            return "type the separator";
    }
    return "?";
}

struct KeyCase {
    const char* what;
    // The text, then the start and end of the selection as offsets into it. Equal offsets are a
    // bare caret, and {"1.234567", 3, 4} selects the 3.
    EditState edit;
    EditKey key;
    NumericRules rules;
    KeyDecision expected;
};

TEST(NumericKeyFilter, DecidesByKeyTextAndSelection) {
    const NumericRules positive = Rules(false);
    const NumericRules signed_ = Rules(true);
    const NumericRules whole = Rules(true, 0);
    const KeyDecision pass = KeyDecision::Pass, refuse = KeyDecision::Refuse, swallow = KeyDecision::Swallow,
                      separator = KeyDecision::TypeSeparator;
    using K = EditKey;
    // The decimal limit depends on where the digit lands. In "1.234567" a digit at 8 would be the
    // seventh decimal, at 1 it joins the whole part, and over the selected 3 it replaces one of
    // the six. Selections count in the same way for signs: "-5" takes no digit at 0, but does when
    // the sign itself is selected and so replaced.
    const KeyCase cases[] = {
        {"digit into an empty field", {"", 0, 0}, K::Digit, positive, pass},
        {"seventh decimal at the end", {"1.234567", 8, 8}, K::Digit, positive, refuse},
        {"digit before the separator", {"1.234567", 1, 1}, K::Digit, positive, pass},
        {"digit over a selected decimal", {"1.234567", 3, 4}, K::Digit, positive, pass},
        {"sixth decimal", {"1.23456", 7, 7}, K::Digit, positive, pass},
        {"digit in front of the sign", {"-5", 0, 0}, K::Digit, signed_, refuse},
        {"digit over the selected sign", {"-5", 0, 1}, K::Digit, signed_, pass},
        {"digit after the sign", {"-5", 1, 1}, K::Digit, signed_, pass},
        {"period into an empty field", {"", 0, 0}, K::DecimalPoint, positive, pass},
        {"second period at the end", {"1.5", 3, 3}, K::DecimalPoint, positive, refuse},
        {"period just before the separator", {"1.5", 1, 1}, K::DecimalPoint, positive, pass},
        {"period over a selection", {"1.5", 2, 3}, K::DecimalPoint, positive, pass},
        {"period in a whole-number field", {"1", 1, 1}, K::DecimalPoint, whole, refuse},
        {"period in front of the sign", {"-5", 0, 0}, K::DecimalPoint, signed_, refuse},
        {"period after a number", {"15", 2, 2}, K::DecimalPoint, positive, pass},
        {"comma after a number", {"0", 1, 1}, K::Comma, positive, separator},
        {"comma into an empty field", {"", 0, 0}, K::Comma, positive, separator},
        {"comma over a selection", {"1.5", 2, 3}, K::Comma, positive, separator},
        {"comma after the separator", {"0.7", 3, 3}, K::Comma, positive, refuse},
        {"comma in a whole-number field", {"1", 1, 1}, K::Comma, whole, refuse},
        {"comma in front of the sign", {"-5", 0, 0}, K::Comma, signed_, refuse},
        {"minus refused when negatives are", {"", 0, 0}, K::Minus, positive, refuse},
        {"minus refused in front of a number too", {"5", 0, 0}, K::Minus, positive, refuse},
        {"minus into an empty field", {"", 0, 0}, K::Minus, signed_, pass},
        {"minus after the start", {"5", 1, 1}, K::Minus, signed_, refuse},
        {"minus in front of a number", {"5", 0, 0}, K::Minus, signed_, pass},
        {"minus in front of the separator", {".5", 0, 0}, K::Minus, signed_, refuse},
        {"minus over the selected separator", {".5", 0, 1}, K::Minus, signed_, pass},
        {"second minus", {"-5", 0, 0}, K::Minus, signed_, refuse},
        {"space sounds the warning", {"1", 1, 1}, K::Space, positive, refuse},
        {"letters, other punctuation, keypad plus", {"1", 1, 1}, K::OtherCharacter, positive, swallow},
        {"Control with another letter", {"1", 1, 1}, K::OtherShortcut, positive, swallow},
        {"Control+C", {"1", 0, 1}, K::Copy, positive, pass},
        {"Control+X", {"1", 0, 1}, K::Cut, positive, pass},
        {"Control+V", {"1", 1, 1}, K::Paste, positive, pass},
        {"deleting, moving, function keys", {"1", 1, 1}, K::NonTyping, positive, pass},
    };
    for (const KeyCase& c : cases) {
        // Goes on after a failed row, and c.what names that row in the output, since the line
        // number is the same for the whole table.
        EXPECT_STREQ(Name(FilterNumericKey(c.edit, c.key, c.rules)), Name(c.expected)) << c.what;
    }
}

struct PasteCase {
    const char* what;
    EditState edit;
    const char* clipboard;
    NumericRules rules;
    const char* expected;  // nullptr: refused
    // Where the caret stands in the new text, right behind what was inserted: "2" pasted into "15"
    // at 1 gives "125" with the caret at 2. It is not read for a refused paste.
    std::size_t caret;
};

TEST(NumericPaste, FiltersAndInsertsTheLeadingNumber) {
    const NumericRules positive = Rules(false);
    const NumericRules signed_ = Rules(true);
    // What stays of the field decides what is taken. "0.75" behind "3.5" meets a separator that
    // stays, so it shrinks to "0" and gives "3.50". Over the selected separator it keeps its own:
    // "3", "0.75" and "5" make "30.755", with the caret at 1 + 4 = 5. A sign that cannot stand at
    // the caret refuses the whole paste; "-3" is not reduced to "3".
    const PasteCase cases[] = {
        {"blanks and trailing letters", {"", 0, 0}, "  12.345abc", positive, "12.345", 6},
        {"tab before the number", {"", 0, 0}, "\t7", positive, "7", 1},
        {"second separator ends it", {"", 0, 0}, "1.2.3", positive, "1.2", 3},
        {"no number", {"", 0, 0}, "abc", positive, nullptr, 0},
        {"empty clipboard", {"5", 1, 1}, "", positive, nullptr, 0},
        {"negative refused", {"", 0, 0}, "-5", positive, nullptr, 0},
        {"fraction dropped behind a separator", {"3.5", 3, 3}, "0.75", positive, "3.50", 4},
        {"fraction kept over the selected separator", {"3.5", 1, 2}, "0.75", positive, "30.755", 5},
        {"not cut by the typing limit", {"", 0, 0}, "123456", positive, "123456", 6},
        {"cut to six decimals", {"", 0, 0}, "9.1234567", positive, "9.123456", 8},
        {"inserted in the middle", {"15", 1, 1}, "2", positive, "125", 2},
        {"replaces the selection", {"1234", 1, 3}, "9", positive, "194", 2},
        {"sign kept at the start", {"", 0, 0}, " -2.5", signed_, "-2.5", 4},
        {"sign not after the start", {"5", 1, 1}, "-3", signed_, nullptr, 0},
        {"nothing in front of a sign", {"-5", 0, 0}, "3", signed_, nullptr, 0},
        {"over a selected sign", {"-5", 0, 2}, "7", signed_, "7", 1},
        {"no separator in a whole-number field", {"", 0, 0}, "1.5", Rules(false, 0), "1", 1},
    };
    for (const PasteCase& c : cases) {
        const auto pasted = PasteNumber(c.edit, c.clipboard, c.rules);
        if (!c.expected) {
            // The text behind << is evaluated when the expectation fails, which is when pasted
            // does hold a value to print.
            EXPECT_FALSE(pasted) << c.what << ": " << pasted->text;
            continue;
        }
        // ASSERT rather than EXPECT, because the next lines read through pasted.
        ASSERT_TRUE(pasted) << c.what;
        EXPECT_EQ(pasted->text, c.expected) << c.what;
        EXPECT_EQ(pasted->caret, c.caret) << c.what;
    }
}

// A separator or sign of more than one byte: positions are bytes, decimals
// are characters.
TEST(NumericPaste, FollowsTheLocaleCharacters) {
    NumericRules rules = Rules(true);
    rules.decimalSeparator = "\xD9\xAB";  // U+066B, the Arabic decimal separator
    rules.negativeSign = "\xE2\x88\x92";  // U+2212
    // The literals are split after the escapes because a hex escape takes in every hex digit that
    // follows, so the 5 would become part of it. The point ends the number here, as the separator
    // is now U+066B.
    EXPECT_EQ(FilterClipboardText("1\xD9\xAB"
                                  "5.5",
                                  rules),
              "1\xD9\xAB"
              "5");
    EXPECT_EQ(FilterClipboardText("\xE2\x88\x92"
                                  "3",
                                  rules),
              "\xE2\x88\x92"
              "3");
    const std::string text =
        "1\xD9\xAB"
        "23456";
    // The text is 1 + 2 + 5 = 8 bytes but has five decimals, so a sixth digit passes. With "7"
    // added the caret is at 9 and six decimals are there, so the next one is refused.
    EXPECT_EQ(FilterNumericKey({text, text.size(), text.size()}, EditKey::Digit, rules), KeyDecision::Pass);
    EXPECT_EQ(FilterNumericKey({text + "7", text.size() + 1, text.size() + 1}, EditKey::Digit, rules),
              KeyDecision::Refuse);
    const auto pasted = PasteNumber({"", 0, 0},
                                    "9\xD9\xAB"
                                    "12345678",
                                    rules);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->text,
              "9\xD9\xAB"
              "123456");
    // Eight decimals are cut to six, and the caret counts bytes: 1 + 2 + 6 = 9, not the eight
    // characters.
    EXPECT_EQ(pasted->caret, pasted->text.size());
    const NumericRules comma = [] {
        NumericRules r;
        r.decimalSeparator = ",";
        return r;
    }();
    // With a comma as the separator, the point is a foreign character that ends the number.
    EXPECT_EQ(FilterClipboardText("1.5", comma), "1");
    EXPECT_EQ(FilterNumericKey({"1,5", 3, 3}, EditKey::DecimalPoint, comma), KeyDecision::Refuse);
}

TEST(NumericLocale, KeepsTheDefaultsForLongerSettings) {
    const NumericCharacters longer = CharactersOfLocale("\xD9\xAB\xD9\xAB", "");
    EXPECT_EQ(longer.decimalSeparator, ".");
    EXPECT_EQ(longer.negativeSign, "-");
    // A setting is taken when it is one UTF-16 unit long, however many bytes that needs. This
    // single character needs a surrogate pair and is turned down, while the three-byte U+2212
    // below is one unit and is taken.
    const NumericCharacters beyondOneUnit = CharactersOfLocale("\xF0\x9F\x98\x80", "-");  // two UTF-16 units
    EXPECT_EQ(beyondOneUnit.decimalSeparator, ".");
    const NumericCharacters german = CharactersOfLocale(",", "\xE2\x88\x92");
    EXPECT_EQ(german.decimalSeparator, ",");
    EXPECT_EQ(german.negativeSign, "\xE2\x88\x92");
}

TEST(IntegerFields, TakeOnlyDigitsFromTheKeyboard) {
    EXPECT_EQ(FilterDigitsKey("7"), KeyDecision::Pass);
    EXPECT_EQ(FilterDigitsKey(""), KeyDecision::Pass);  // a key that types nothing
    // The minus is refused as well, since these fields take no sign. The last entry is one
    // accented letter of two bytes.
    for (const char* typed : {"x", " ", "-", "\xC3\xA9"})
        EXPECT_EQ(FilterDigitsKey(typed), KeyDecision::Refuse) << typed;
}

TEST(TypingLimit, CountsTheCharactersThatStay) {
    // What counts is the length after the key: the characters outside the selection plus the typed
    // ones. Here 3 + 1 = 4 just fits, the next line makes 5, and a fully selected text leaves 0 +
    // 1.
    EXPECT_FALSE(ExceedsTypingLimit({"123", 3, 3}, "4", 4));
    EXPECT_TRUE(ExceedsTypingLimit({"1234", 4, 4}, "5", 4));
    EXPECT_FALSE(ExceedsTypingLimit({"1234", 0, 4}, "5", 4));  // replaces the selection
    EXPECT_FALSE(ExceedsTypingLimit({"1234", 4, 4}, "", 4));   // types nothing
    // Nine characters are over the limit already, as after a spin step that shows such a value,
    // yet a key that types nothing is not held back.
    EXPECT_FALSE(ExceedsTypingLimit({"0.0999998", 9, 9}, "", 4));
    EXPECT_FALSE(ExceedsTypingLimit({"123456", 6, 6}, "7", 0));  // no limit
    // Five bytes but four characters, with the caret given in bytes. The typed digit would be the
    // fifth character.
    EXPECT_TRUE(ExceedsTypingLimit({"1\xD9\xAB"
                                    "23",
                                    5, 5},
                                   "4", 4));
}

}  // namespace
}  // namespace kvwexel
