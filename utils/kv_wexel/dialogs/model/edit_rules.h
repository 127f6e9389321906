// The typing and paste rules of the dialogs' edits, over the edit's text and
// selection in UTF-8 and the user's keys in the views' common terms: each
// view sorts its own keys into EditKey and carries out the decision.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kvwexel {

// A key pressed in an edit, by what it is rather than by the character it
// types: a shifted digit key is a digit key.
enum class EditKey {
    Digit,           // 0 to 9 of the main keyboard or of the keypad
    DecimalPoint,    // the period key or the keypad's decimal key
    Comma,           // the comma key of the main keyboard
    Minus,           // the minus key or the keypad's minus
    Space,           // the space bar
    OtherCharacter,  // any other key that types: letters, other punctuation, the keypad's * + /
    Copy,            // Control+C
    Cut,             // Control+X
    Paste,           // Control+V
    OtherShortcut,   // Control with any other letter
    NonTyping,       // types nothing: deletes, moves the caret or the selection, or is the window's
                     // (Tab, Enter, Escape, the function keys, the modifiers)
};

enum class KeyDecision {
    Pass,           // the key goes on to the edit
    Refuse,         // dropped with the warning sound
    Swallow,        // dropped silently
    TypeSeparator,  // dropped, and the edit gets the decimal separator instead, as typed
};

// An edit's text and its selection from start to end, as byte positions in
// the text; equal when nothing is selected, the caret then standing at start.
struct EditState {
    std::string text;
    std::size_t start = 0;
    std::size_t end = 0;
};

// The numeric edit of the decimal fields: decimal numbers only.
struct NumericRules {
    bool allowNegative = true;
    int maxDecimals = 6;  // 0 allows no separator
    std::string decimalSeparator = ".";
    std::string negativeSign = "-";
};

// Decides on a key-down before the edit sees it. The comma key is taken as
// the decimal key: where that one would pass, it types the decimal separator
// (so "0,75" typed reads 0.75 rather than losing its comma).
KeyDecision FilterNumericKey(const EditState& edit, EditKey key, const NumericRules& rules);

// The leading number of a clipboard text: an optional sign, then digits and
// at most one separator.
std::string FilterClipboardText(std::string_view clipboard, const NumericRules& rules);

struct PasteResult {
    std::string text;
    std::size_t caret = 0;  // a byte position in text
};

// The edit after pasting the clipboard text, or nothing when the paste is
// refused (warning sound, no change). The edit's typing limit does not cut
// a pasted text.
std::optional<PasteResult> PasteNumber(const EditState& edit, std::string_view clipboard, const NumericRules& rules);

// The integer fields take only digits from the keyboard (a pasted text is
// not filtered): a key that types anything else is refused. typed: the text
// the key types, empty for a key that types nothing.
KeyDecision FilterDigitsKey(std::string_view typed);

// Whether typing the text would leave more than typingLimit characters in
// the edit (0: no limit); such a key is swallowed.
bool ExceedsTypingLimit(const EditState& edit, std::string_view typed, int typingLimit);

// The separator and sign every numeric edit uses: fixed once at start-up,
// before any window exists, from the user's locale. A setting of more than
// one character keeps the defaults "." and "-".
struct NumericCharacters {
    std::string decimalSeparator = ".";
    std::string negativeSign = "-";
};
NumericCharacters CharactersOfLocale(std::string_view decimalPoint, std::string_view negativeSign);
NumericCharacters& SharedNumericCharacters();

// The rules of an edit with the shared characters.
NumericRules NumericEditRules(bool allowNegative, int maxDecimals);

}  // namespace kvwexel
