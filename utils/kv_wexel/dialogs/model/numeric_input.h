// The input rules of the numeric edit as plain functions over its text,
// selection and key, so they can be checked without a window. Texts are
// UTF-16 and positions count its code units, as in the edit controls.
#pragma once

#include <optional>
#include <string>

namespace kvwexel {

struct NumericRules {
    bool bAllowNegative = true;
    int nMaxDecimals = 6;  // 0 allows no separator
    char16_t chDecimalSeparator = u'.';
    char16_t chNegativeSign = u'-';
};

// The edit's selection from start to end; equal when nothing is selected,
// the caret then standing at start.
struct Selection {
    int start = 0;
    int end = 0;
};

enum class KeyDecision {
    Pass,     // the key goes on to the edit
    Refuse,   // dropped with the warning sound
    Swallow,  // dropped silently
};

// Decides on a key-down by its virtual-key code.
KeyDecision FilterNumericKey(const std::u16string& text, Selection selection, int virtualKey,
                             bool controlDown, const NumericRules& rules);

// The leading number of a clipboard text: an optional sign, then digits and
// at most one separator.
std::u16string FilterClipboardText(const std::u16string& clipboard, const NumericRules& rules);

struct PasteResult {
    std::u16string text;
    int caret = 0;
};

// The edit after pasting the clipboard text, or nothing when the paste is
// refused (warning sound, no change).
std::optional<PasteResult> PasteNumber(const std::u16string& text, Selection selection,
                                       const std::u16string& clipboard, const NumericRules& rules);

// The separator and sign of the user's locale: a setting of more than one
// character keeps the defaults "." and "-".
NumericRules RulesOfLocale(const std::u16string& decimalPoint, const std::u16string& negativeSign);

// The separator and sign every numeric edit uses: fixed once at start-up,
// before any window exists (the defaults where no locale says otherwise).
struct NumericCharacters {
    char16_t chDecimalSeparator = u'.';
    char16_t chNegativeSign = u'-';
};
NumericCharacters& SharedNumericCharacters();

// The rules of an edit with the shared characters.
NumericRules NumericEditRules(bool allowNegative, int maxDecimals);

}  // namespace kvwexel
