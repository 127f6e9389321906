// The input rules of the numeric edit as plain functions over its text,
// selection and key, so they can be checked without a window.
#pragma once

#include <QtCore/QChar>
#include <QtCore/QString>

#include <optional>

namespace kvwexel {

struct NumericRules {
    bool bAllowNegative = true;
    int nMaxDecimals = 6;  // 0 allows no separator
    QChar chDecimalSeparator = u'.';
    QChar chNegativeSign = u'-';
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
KeyDecision FilterNumericKey(const QString& text, Selection selection, int virtualKey,
                             bool controlDown, const NumericRules& rules);

// The leading number of a clipboard text: an optional sign, then digits and
// at most one separator.
QString FilterClipboardText(const QString& clipboard, const NumericRules& rules);

struct PasteResult {
    QString text;
    int caret = 0;
};

// The edit after pasting the clipboard text, or nothing when the paste is
// refused (warning sound, no change).
std::optional<PasteResult> PasteNumber(const QString& text, Selection selection,
                                       const QString& clipboard, const NumericRules& rules);

// The separator and sign of the user's locale: a setting of more than one
// character keeps the defaults "." and "-".
NumericRules RulesOfLocale(const QString& decimalPoint, const QString& negativeSign);

}  // namespace kvwexel
