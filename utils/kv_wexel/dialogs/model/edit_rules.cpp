/*
 * Decides what a key press or a paste does to an edit's text, without touching a control.
 * Positions are byte offsets into UTF-8 text while limits count characters, so small helpers
 * convert between the two. The key filters judge the text as it stands before the key; a paste
 * instead builds the resulting text and then trims it. NumericEditRules copies the shared
 * separator and sign into the rules it makes, so the user's locale must be stored before that
 * call.
 */
#include "kv_wexel/dialogs/model/edit_rules.h"

#include <algorithm>

#include "sys/unicode.h"

namespace kvwexel {
namespace {

constexpr std::size_t npos = std::string::npos;

// The characters of a UTF-8 text (its bytes other than continuation bytes).
std::size_t Characters(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The byte position count characters after from.
std::size_t AfterCharacters(std::string_view text, std::size_t from, std::size_t count) {
    // The inner loop steps over continuation bytes. For "1é2" with from 0 and count 2, at goes 0,
    // 1, 3; a count beyond the text stops at its size.
    std::size_t at = from;
    for (std::size_t i = 0; i < count && at < text.size(); ++i) {
        do {
            ++at;
        } while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
    }
    return at;
}

// An empty prefix matches nothing; otherwise an empty sign would make any text count as already
// signed.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

// How many characters follow the separator at the byte position.
std::size_t DecimalsAfter(std::string_view text, std::size_t separator, const NumericRules& rules) {
    return Characters(text.substr(separator + rules.decimalSeparator.size()));
}

// Nothing may be typed in front of a leading sign.
KeyDecision InFrontOfSign(const EditState& edit, const NumericRules& rules) {
    // A bare caret at 0 is refused, but a selection from 0 takes the old sign with it, so the key
    // may replace it.
    if (edit.start == 0 && StartsWith(edit.text, rules.negativeSign) && edit.end == 0) return KeyDecision::Refuse;
    return KeyDecision::Pass;
}

KeyDecision FilterDigit(const EditState& edit, const NumericRules& rules) {
    if (edit.text.empty()) return KeyDecision::Pass;
    const std::size_t separator = edit.text.find(rules.decimalSeparator);
    // Limits a digit only where a bare caret stands behind the separator. With maxDecimals 2,
    // "1.25" refuses one at positions 2 to 4 but takes it at 0 or 1; with a selection the digit
    // replaces at least one character.
    if (separator != npos && separator < edit.start && edit.start == edit.end &&
        DecimalsAfter(edit.text, separator, rules) >= static_cast<std::size_t>(rules.maxDecimals)) {
        return KeyDecision::Refuse;
    }
    return InFrontOfSign(edit, rules);
}

KeyDecision FilterDecimal(const EditState& edit, const NumericRules& rules) {
    if (edit.text.empty()) return KeyDecision::Pass;
    if (rules.maxDecimals == 0) return KeyDecision::Refuse;
    const std::size_t separator = edit.text.find(rules.decimalSeparator);
    if (separator != npos && edit.start == edit.end && separator != edit.start) return KeyDecision::Refuse;
    return InFrontOfSign(edit, rules);
}

KeyDecision FilterMinus(const EditState& edit, const NumericRules& rules) {
    if (!rules.allowNegative) return KeyDecision::Refuse;
    if (edit.text.empty()) return KeyDecision::Pass;
    if (edit.start != 0) return KeyDecision::Refuse;
    // In front of a digit the sign passes. A text that starts with a sign or separator needs a
    // selection to replace: "-5" with its first byte selected passes, with a bare caret at 0 it is
    // refused.
    if (!StartsWith(edit.text, rules.decimalSeparator) && !StartsWith(edit.text, rules.negativeSign)) {
        return KeyDecision::Pass;
    }
    return edit.end != 0 ? KeyDecision::Pass : KeyDecision::Refuse;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A locale setting of exactly one character of the Basic Multilingual Plane
// (the system's query has room for one UTF-16 unit).
std::optional<std::string> OneCharacter(std::string_view setting) {
    std::size_t at = 0;
    const std::optional<char32_t> code = sys::NextCodePoint(setting, at);
    // After one code point the position has to be at the end; bytes left over mean a longer
    // setting, and CharactersOfLocale then keeps its default.
    if (!code || *code > 0xFFFF || at != setting.size()) return std::nullopt;
    return std::string(setting);
}

}  // namespace

KeyDecision FilterNumericKey(const EditState& edit, EditKey key, const NumericRules& rules) {
    switch (key) {
        case EditKey::Digit:
            return FilterDigit(edit, rules);
        case EditKey::DecimalPoint:
            return FilterDecimal(edit, rules);
        case EditKey::Comma: {
            const KeyDecision decision = FilterDecimal(edit, rules);
            return decision == KeyDecision::Pass ? KeyDecision::TypeSeparator : decision;
        }
        case EditKey::Minus:
            return FilterMinus(edit, rules);
        case EditKey::Space:
            return KeyDecision::Refuse;
        case EditKey::Copy:
        case EditKey::Cut:
        case EditKey::Paste:
        case EditKey::NonTyping:
            return KeyDecision::Pass;
        case EditKey::OtherCharacter:
        case EditKey::OtherShortcut:
            break;
    }
    return KeyDecision::Swallow;
}

std::string FilterClipboardText(std::string_view clipboard, const NumericRules& rules) {
    std::size_t at = 0;
    while (at < clipboard.size() && (clipboard[at] == ' ' || clipboard[at] == '\t')) ++at;
    std::string kept;
    if (StartsWith(clipboard.substr(at), rules.negativeSign)) {
        // A negative number is dropped whole where none is allowed: "-5" gives nothing, not 5.
        if (!rules.allowNegative) return {};
        kept += rules.negativeSign;
        at += rules.negativeSign.size();
    }
    bool separatorKept = false;
    // Copying ends at the first byte that is neither a digit nor an allowed first separator:
    // "12.5.3" gives "12.5", and with maxDecimals 0 "3.7" gives "3".
    while (at < clipboard.size()) {
        if (IsAsciiDigit(clipboard[at])) {
            kept += clipboard[at++];
        } else if (StartsWith(clipboard.substr(at), rules.decimalSeparator) && !separatorKept &&
                   rules.maxDecimals != 0) {
            kept += rules.decimalSeparator;
            at += rules.decimalSeparator.size();
            separatorKept = true;
        } else {
            break;
        }
    }
    return kept;
}

std::optional<PasteResult> PasteNumber(const EditState& edit, std::string_view clipboard, const NumericRules& rules) {
    std::string pasted = FilterClipboardText(clipboard, rules);
    if (pasted.empty()) return std::nullopt;
    if (StartsWith(pasted, rules.negativeSign) && edit.start != 0) return std::nullopt;
    if (StartsWith(edit.text, rules.negativeSign) && edit.start == 0 && edit.end == 0) return std::nullopt;
    const std::size_t ownSeparator = edit.text.find(rules.decimalSeparator);
    const std::size_t pastedSeparator = pasted.find(rules.decimalSeparator);
    // With the edit's own separator before the selection or past its end, the pasted number keeps
    // just its whole part: "1.5" with the caret at 3 and "2.7" pasted becomes "1.52".
    if (rules.maxDecimals != 0 && ownSeparator != npos && pastedSeparator != npos &&
        (ownSeparator < edit.start || ownSeparator > edit.end)) {
        pasted.resize(pastedSeparator);
    }
    // substr throws for a start beyond the text, so both positions are brought into it; an end
    // before start counts as no selection.
    const std::size_t start = std::min(edit.start, edit.text.size());
    const std::size_t end = std::clamp(edit.end, start, edit.text.size());
    PasteResult result;
    result.text = edit.text.substr(0, start) + pasted + edit.text.substr(end);
    result.caret = start + pasted.size();
    // Surplus decimals fall off the end of the whole text, not off the pasted part: with
    // maxDecimals 2, "7" pasted at 2 into "1.25" makes "1.725", cut to "1.72". The caret is pulled
    // back below in case the cut went past it.
    const std::size_t separator = result.text.find(rules.decimalSeparator);
    if (separator != npos &&
        DecimalsAfter(result.text, separator, rules) > static_cast<std::size_t>(rules.maxDecimals)) {
        result.text.resize(AfterCharacters(result.text, separator + rules.decimalSeparator.size(),
                                           static_cast<std::size_t>(rules.maxDecimals)));
    }
    result.caret = std::min(result.caret, result.text.size());
    return result;
}

KeyDecision FilterDigitsKey(std::string_view typed) {
    return typed.empty() || IsAsciiDigit(typed.front()) ? KeyDecision::Pass : KeyDecision::Refuse;
}

bool ExceedsTypingLimit(const EditState& edit, std::string_view typed, int typingLimit) {
    if (typingLimit <= 0 || typed.empty()) return false;
    const std::size_t start = std::min(edit.start, edit.text.size());
    const std::size_t end = std::clamp(edit.end, start, edit.text.size());
    // Selected characters don't count, as typing replaces them. With a limit of 4, a digit typed
    // into "1024" makes 5 and exceeds it; with "02" selected it makes 3 and fits.
    const std::size_t kept = Characters(edit.text) - Characters(std::string_view(edit.text).substr(start, end - start));
    return kept + Characters(typed) > static_cast<std::size_t>(typingLimit);
}

NumericCharacters CharactersOfLocale(std::string_view decimalPoint, std::string_view negativeSign) {
    NumericCharacters characters;
    if (std::optional<std::string> separator = OneCharacter(decimalPoint)) characters.decimalSeparator = *separator;
    if (std::optional<std::string> sign = OneCharacter(negativeSign)) characters.negativeSign = *sign;
    return characters;
}

// Returned by reference so that start-up can assign to it. Rules already made hold copies and
// don't follow a later change.
NumericCharacters& SharedNumericCharacters() {
    static NumericCharacters characters;
    return characters;
}

NumericRules NumericEditRules(bool allowNegative, int maxDecimals) {
    NumericRules rules;
    rules.allowNegative = allowNegative;
    rules.maxDecimals = maxDecimals;
    rules.decimalSeparator = SharedNumericCharacters().decimalSeparator;
    rules.negativeSign = SharedNumericCharacters().negativeSign;
    return rules;
}

}  // namespace kvwexel
