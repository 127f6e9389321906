/*
 * Decides whether a key or a paste may change a decimal field, working only on the text, the
 * selection and the rules passed in. A key is sorted by its code into digit, separator, minus or
 * other, and the first three have a filter of their own. A paste is reduced to its leading number,
 * checked against the sign and separator already present, joined in and cut to the allowed
 * decimals. No state is kept between calls, so the caller must pass the edit as it is before the
 * change.
 */
#include "kv_wexel/dialogs/numeric_input.h"

#include "kv_wexel/dialogs/virtual_keys.h"

#include <algorithm>

namespace kvwexel {
namespace {

bool IsDigitKey(int key) {
    // Main-row digit codes equal the ASCII characters; the keypad has its own run of ten.
    return (key >= '0' && key <= '9') || (key >= vk::Numpad0 && key <= vk::Numpad0 + 9);
}

bool IsDecimalKey(int key) { return key == vk::Decimal || key == vk::OemPeriod; }

bool IsMinusKey(int key) { return key == vk::Subtract || key == vk::OemMinus; }

// Keys that edit, move or do nothing to the text: they always go on.
bool IsPassingOtherKey(int key) {
    // These ranges also hold Space (32) and the main-row digits, so the caller must deal with
    // those first. Letters (65 to 90) and the punctuation keys from 186 on are outside and end up
    // swallowed.
    return (key >= 1 && key <= 64) || (key >= 91 && key <= 95) || (key >= 112 && key <= 185) ||
           (key >= 229 && key <= 254);
}

bool StartsWith(const QString& text, QChar c) { return !text.isEmpty() && text.front() == c; }

// Nothing may be typed in front of a leading sign.
KeyDecision InFrontOfSign(const QString& text, Selection selection, const NumericRules& rules) {
    // Only a bare caret at the very front is refused. A selection starting at 0 replaces the sign,
    // so typing over it is allowed.
    if (selection.start == 0 && StartsWith(text, rules.chNegativeSign) && selection.end == 0) {
        return KeyDecision::Refuse;
    }
    return KeyDecision::Pass;
}

KeyDecision FilterDigit(const QString& text, Selection selection, const NumericRules& rules) {
    if (text.isEmpty()) {
        return KeyDecision::Pass;
    }
    const qsizetype separator = text.indexOf(rules.chDecimalSeparator);
    // A digit is refused when the decimals are full and the caret stands behind the separator.
    // With two decimals allowed, "1.25" takes no digit at caret 2, as 4 - 1 - 1 = 2, but does take
    // one at caret 1, before the separator. A selection passes because the digit replaces part of
    // the text.
    if (separator >= 0 && separator < selection.start && selection.start == selection.end &&
        text.size() - separator - 1 >= rules.nMaxDecimals) {
        return KeyDecision::Refuse;
    }
    return InFrontOfSign(text, selection, rules);
}

KeyDecision FilterDecimal(const QString& text, Selection selection, const NumericRules& rules) {
    if (text.isEmpty()) {
        return KeyDecision::Pass;
    }
    if (rules.nMaxDecimals == 0) {
        return KeyDecision::Refuse;
    }
    const qsizetype separator = text.indexOf(rules.chDecimalSeparator);
    if (separator >= 0 && selection.start == selection.end && separator != selection.start) {
        return KeyDecision::Refuse;
    }
    return InFrontOfSign(text, selection, rules);
}

KeyDecision FilterMinus(const QString& text, Selection selection, const NumericRules& rules) {
    if (!rules.bAllowNegative) {
        return KeyDecision::Refuse;
    }
    if (text.isEmpty()) {
        return KeyDecision::Pass;
    }
    // A sign belongs at the front, so the caret or selection must start at 0.
    if (selection.start != 0) {
        return KeyDecision::Refuse;
    }
    if (!StartsWith(text, rules.chDecimalSeparator) && !StartsWith(text, rules.chNegativeSign)) {
        return KeyDecision::Pass;
    }
    // Text that starts with a sign or separator takes a minus only if the selection replaces that
    // first character: "-5" with the sign selected passes, with a bare caret it is refused.
    return selection.end != 0 ? KeyDecision::Pass : KeyDecision::Refuse;
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

KeyDecision FilterNumericKey(const QString& text, Selection selection, int virtualKey,
                             bool controlDown, const NumericRules& rules) {
    // Must come first: C, X and V are letters and would be swallowed below, which would disable
    // copy, cut and paste.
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
    // Must precede the last test, whose first range includes Space and would let it pass.
    if (virtualKey == vk::Space) {
        return KeyDecision::Refuse;
    }
    return IsPassingOtherKey(virtualKey) ? KeyDecision::Pass : KeyDecision::Swallow;
}

// Reading stops at the first character that does not fit and keeps what came before: " -12.5.7kg"
// gives "-12.5" when negatives and decimals are allowed.
QString FilterClipboardText(const QString& clipboard, const NumericRules& rules) {
    qsizetype at = 0;
    while (at < clipboard.size() && (clipboard[at] == u' ' || clipboard[at] == u'\t')) {
        ++at;
    }
    QString kept;
    if (at < clipboard.size() && clipboard[at] == rules.chNegativeSign) {
        if (!rules.bAllowNegative) {
            // An empty result makes PasteNumber refuse the paste; dropping just the sign would
            // silently turn -5 into 5.
            return QString();
        }
        kept += rules.chNegativeSign;
        ++at;
    }
    bool separatorKept = false;
    for (; at < clipboard.size(); ++at) {
        const QChar c = clipboard[at];
        if (IsAsciiDigit(c)) {
            kept += c;
        } else if (c == rules.chDecimalSeparator && !separatorKept && rules.nMaxDecimals != 0) {
            kept += c;
            separatorKept = true;
        } else {
            break;
        }
    }
    return kept;
}

std::optional<PasteResult> PasteNumber(const QString& text, Selection selection,
                                       const QString& clipboard, const NumericRules& rules) {
    QString pasted = FilterClipboardText(clipboard, rules);
    if (pasted.isEmpty()) {
        return std::nullopt;
    }
    // A pasted sign may only land at the front, and nothing may be put in front of an existing
    // sign.
    if (StartsWith(pasted, rules.chNegativeSign) && selection.start != 0) {
        return std::nullopt;
    }
    if (StartsWith(text, rules.chNegativeSign) && selection.start == 0 && selection.end == 0) {
        return std::nullopt;
    }
    const qsizetype ownSeparator = text.indexOf(rules.chDecimalSeparator);
    const qsizetype pastedSeparator = pasted.indexOf(rules.chDecimalSeparator);
    // A separator that stays in the text before the selection or beyond its end wins over the
    // pasted one: "2.7" pasted at the end of "1.5" is cut to "2" and gives "1.52".
    if (rules.nMaxDecimals != 0 && ownSeparator >= 0 && pastedSeparator >= 0 &&
        (ownSeparator < selection.start || ownSeparator > selection.end)) {
        pasted.truncate(pastedSeparator);
    }
    PasteResult result;
    result.text = text.left(selection.start) + pasted + text.mid(selection.end);
    result.caret = selection.start + static_cast<int>(pasted.size());
    const qsizetype separator = result.text.indexOf(rules.chDecimalSeparator);
    // Surplus decimals are cut from the end of the joined text, not from the pasted part. With two
    // allowed, "3456" pasted at caret 2 of "1.2" gives "1.34562", cut to "1.34"; the caret, 6 by
    // then, is pulled back to 4 below.
    if (separator >= 0 && result.text.size() - separator - 1 > rules.nMaxDecimals) {
        result.text.truncate(separator + 1 + rules.nMaxDecimals);
    }
    result.caret = std::min(result.caret, static_cast<int>(result.text.size()));
    return result;
}

NumericRules RulesOfLocale(const QString& decimalPoint, const QString& negativeSign) {
    // Only the two characters come from the locale; the sign permission and the number of decimals
    // keep their defaults for the caller to set.
    NumericRules rules;
    if (decimalPoint.size() == 1) {
        rules.chDecimalSeparator = decimalPoint.front();
    }
    if (negativeSign.size() == 1) {
        rules.chNegativeSign = negativeSign.front();
    }
    return rules;
}

}  // namespace kvwexel
