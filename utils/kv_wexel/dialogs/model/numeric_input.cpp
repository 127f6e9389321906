/*
 * Decides which keys a numeric edit takes and what a paste leaves in it. FilterNumericKey sorts a
 * key into digit, separator, minus or other and lets the matching filter judge it against the text
 * and selection before the edit changes. PasteNumber first reduces the clipboard to its leading
 * number, then checks it against the text, splices it in and trims the decimals. Both take their
 * separator and sign from a NumericRules value, which NumericEditRules fills from the one shared
 * set of characters.
 */
#include "kv_wexel/dialogs/model/numeric_input.h"

#include <algorithm>

#include "kv_wexel/dialogs/model/virtual_key_codes.h"

namespace kvwexel {
namespace {

constexpr std::size_t npos = std::u16string::npos;

// The virtual-key codes of the digit row equal the characters '0' to '9', so they can be compared
// directly.
bool IsDigitKey(int key) {
    return (key >= '0' && key <= '9') || (key >= vk::Numpad0 && key <= vk::Numpad0 + 9);
}

bool IsDecimalKey(int key) { return key == vk::Decimal || key == vk::OemPeriod; }

bool IsMinusKey(int key) { return key == vk::Subtract || key == vk::OemMinus; }

// Keys that edit, move or do nothing to the text: they always go on.
bool IsPassingOtherKey(int key) {
    // The ranges include keys that FilterNumericKey must settle earlier, such as the digit row and
    // the space bar within 1 to 64. The letters, 65 to 90, are in no range and so are swallowed.
    return (key >= 1 && key <= 64) || (key >= 91 && key <= 95) || (key >= 112 && key <= 185) ||
           (key >= 229 && key <= 254);
}

bool StartsWith(const std::u16string& text, char16_t c) { return !text.empty() && text.front() == c; }

// Nothing may be typed in front of a leading sign.
KeyDecision InFrontOfSign(const std::u16string& text, Selection selection, const NumericRules& rules) {
    // In "-5" a caret at 0 is refused, while a selection from 0 to 1 passes because the typed key
    // replaces the sign.
    if (selection.start == 0 && StartsWith(text, rules.chNegativeSign) && selection.end == 0) {
        return KeyDecision::Refuse;
    }
    return KeyDecision::Pass;
}

KeyDecision FilterDigit(const std::u16string& text, Selection selection, const NumericRules& rules) {
    if (text.empty()) {
        return KeyDecision::Pass;
    }
    const std::size_t separator = text.find(rules.chDecimalSeparator);
    // Only a bare caret behind the separator is limited, since a selection is replaced by the
    // digit. With six decimals allowed, "1.234567" refuses a digit at caret 4 but takes one at
    // caret 1, where the whole part grows.
    if (separator != std::u16string::npos && static_cast<int>(separator) < selection.start && selection.start == selection.end &&
        static_cast<int>(text.size() - separator - 1) >= rules.nMaxDecimals) {
        return KeyDecision::Refuse;
    }
    return InFrontOfSign(text, selection, rules);
}

KeyDecision FilterDecimal(const std::u16string& text, Selection selection, const NumericRules& rules) {
    if (text.empty()) {
        return KeyDecision::Pass;
    }
    if (rules.nMaxDecimals == 0) {
        return KeyDecision::Refuse;
    }
    const std::size_t separator = text.find(rules.chDecimalSeparator);
    // In "1.5" the separator stands at 1, so a second one typed with the caret at 3 is refused.
    if (separator != std::u16string::npos && selection.start == selection.end &&
        static_cast<int>(separator) != selection.start) {
        return KeyDecision::Refuse;
    }
    return InFrontOfSign(text, selection, rules);
}

KeyDecision FilterMinus(const std::u16string& text, Selection selection, const NumericRules& rules) {
    if (!rules.bAllowNegative) {
        return KeyDecision::Refuse;
    }
    if (text.empty()) {
        return KeyDecision::Pass;
    }
    // A sign can only come first, so a caret or selection that begins further in is refused
    // whatever the text holds.
    if (selection.start != 0) {
        return KeyDecision::Refuse;
    }
    if (!StartsWith(text, rules.chDecimalSeparator) && !StartsWith(text, rules.chNegativeSign)) {
        return KeyDecision::Pass;
    }
    // A text that already begins with a sign takes a minus only when the selection covers that
    // sign and so replaces it.
    return selection.end != 0 ? KeyDecision::Pass : KeyDecision::Refuse;
}

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

KeyDecision FilterNumericKey(const std::u16string& text, Selection selection, int virtualKey,
                             bool controlDown, const NumericRules& rules) {
    // Tested first, because without it C, X and V would end as swallowed letters.
    if (controlDown && (virtualKey == 'C' || virtualKey == 'X' || virtualKey == 'V')) {
        return KeyDecision::Pass;
    }
    if (IsDigitKey(virtualKey)) {
        return FilterDigit(text, selection, rules);
    }
    if (IsDecimalKey(virtualKey)) {
        return FilterDecimal(text, selection, rules);
    }
    if (IsMinusKey(virtualKey)) {
        return FilterMinus(text, selection, rules);
    }
    if (virtualKey == vk::Space) {
        return KeyDecision::Refuse;
    }
    return IsPassingOtherKey(virtualKey) ? KeyDecision::Pass : KeyDecision::Swallow;
}

std::u16string FilterClipboardText(const std::u16string& clipboard, const NumericRules& rules) {
    std::size_t at = 0;
    while (at < clipboard.size() && (clipboard[at] == u' ' || clipboard[at] == u'\t')) {
        ++at;
    }
    std::u16string kept;
    if (at < clipboard.size() && clipboard[at] == rules.chNegativeSign) {
        // The whole text is dropped rather than just its sign, so "-5" does not turn into 5 in an
        // edit without negatives.
        if (!rules.bAllowNegative) {
            return {};
        }
        kept += rules.chNegativeSign;
        ++at;
    }
    bool separatorKept = false;
    for (; at < clipboard.size(); ++at) {
        const char16_t c = clipboard[at];
        if (IsAsciiDigit(c)) {
            // Decimals are not counted here; PasteNumber cuts them once the pasted part stands in
            // the full text.
            kept += c;
        } else if (c == rules.chDecimalSeparator && !separatorKept && rules.nMaxDecimals != 0) {
            kept += c;
            separatorKept = true;
        } else {
            // The first character that does not fit ends the number: "12 mm" gives "12", and
            // "1.2.3" gives "1.2".
            break;
        }
    }
    return kept;
}

std::optional<PasteResult> PasteNumber(const std::u16string& text, Selection selection,
                                       const std::u16string& clipboard, const NumericRules& rules) {
    std::u16string pasted = FilterClipboardText(clipboard, rules);
    if (pasted.empty()) {
        return std::nullopt;
    }
    // A signed number can only go to the very start of the text.
    if (StartsWith(pasted, rules.chNegativeSign) && selection.start != 0) {
        return std::nullopt;
    }
    if (StartsWith(text, rules.chNegativeSign) && selection.start == 0 && selection.end == 0) {
        return std::nullopt;
    }
    const std::size_t ownSeparator = text.find(rules.chDecimalSeparator);
    const std::size_t pastedSeparator = pasted.find(rules.chDecimalSeparator);
    // When the text keeps its own separator outside the selection, only the whole part of the
    // pasted number goes in: "2.7" pasted at the end of "1.5" gives "1.52".
    if (rules.nMaxDecimals != 0 && ownSeparator != npos && pastedSeparator != npos &&
        (static_cast<int>(ownSeparator) < selection.start || static_cast<int>(ownSeparator) > selection.end)) {
        pasted.resize(pastedSeparator);
    }
    // Positions are forced into the text, and end to no less than start, because substr throws
    // when it starts beyond the end.
    const auto start = static_cast<std::size_t>(std::clamp(selection.start, 0, static_cast<int>(text.size())));
    const auto end = static_cast<std::size_t>(std::clamp(selection.end, static_cast<int>(start),
                                                         static_cast<int>(text.size())));
    PasteResult result;
    result.text = text.substr(0, start) + pasted + text.substr(end);
    result.caret = static_cast<int>(start + pasted.size());
    const std::size_t separator = result.text.find(rules.chDecimalSeparator);
    // Decimals are counted on the joined text, so digits behind the insertion can fall off too.
    // With two allowed, "678" pasted at the end of "1.5" gives "1.5678", which is cut to "1.56".
    if (separator != npos && result.text.size() - separator - 1 > static_cast<std::size_t>(rules.nMaxDecimals)) {
        result.text.resize(separator + 1 + static_cast<std::size_t>(rules.nMaxDecimals));
    }
    // The cut may have removed the place behind the pasted part; in that example the caret moves
    // from 6 back to 4.
    result.caret = std::min(result.caret, static_cast<int>(result.text.size()));
    return result;
}

NumericRules RulesOfLocale(const std::u16string& decimalPoint, const std::u16string& negativeSign) {
    // An empty setting keeps the default character as well, since only a length of exactly one is
    // taken.
    NumericRules rules;
    if (decimalPoint.size() == 1) {
        rules.chDecimalSeparator = decimalPoint.front();
    }
    if (negativeSign.size() == 1) {
        rules.chNegativeSign = negativeSign.front();
    }
    return rules;
}

NumericCharacters& SharedNumericCharacters() {
    // Handed out by reference, so a change reaches each later NumericEditRules call; rules already
    // built hold copies and keep their characters.
    static NumericCharacters characters;
    return characters;
}

NumericRules NumericEditRules(bool allowNegative, int maxDecimals) {
    NumericRules rules;
    rules.bAllowNegative = allowNegative;
    rules.nMaxDecimals = maxDecimals;
    rules.chDecimalSeparator = SharedNumericCharacters().chDecimalSeparator;
    rules.chNegativeSign = SharedNumericCharacters().chNegativeSign;
    return rules;
}

}  // namespace kvwexel
