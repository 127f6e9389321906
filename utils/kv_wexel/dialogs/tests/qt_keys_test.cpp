// Qt's key events as the edits' keys: by the key, not by the character.
#include <gtest/gtest.h>

#include "kv_wexel/dialogs/qt_keys.h"

namespace kvwexel {
namespace {

// One row of the table: a key press as Qt describes it, and the kind of key EditKeyOf must make of
// it. The label in what is printed when the row fails.
struct KeyCase {
    const char* what;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // Zero leaves the decision to the Qt key and modifiers. The code matters where the layout puts
    // a letter on the digit row: Key_Eacute with code 11 must be Digit, while the same key with
    // code 0 is OtherCharacter.
    quint32 scanCode;
    EditKey expected;
};

TEST(QtKeys, NameTheKeyNotTheCharacter) {
    const auto none = Qt::NoModifier;
    // The modifier changes the answer for the same Qt key: Key_Comma is DecimalPoint with it and
    // Comma without it. Key_Home stays NonTyping even with it.
    const auto keypad = Qt::KeypadModifier;
    // Control turns C, X and V into Copy, Cut and Paste and A into OtherShortcut, but Control with
    // 1 must still be a Digit.
    const auto control = Qt::ControlModifier;
    using K = EditKey;
    const KeyCase cases[] = {
        {"digit", Qt::Key_7, none, 0, K::Digit},
        {"shifted digit, US symbol", Qt::Key_Exclam, Qt::ShiftModifier, 0, K::Digit},
        {"shifted zero, US symbol", Qt::Key_ParenRight, Qt::ShiftModifier, 0, K::Digit},
        {"digit row by key code, any layout", Qt::Key_Eacute, none, 11, K::Digit},
        {"digit row zero by key code", Qt::Key_Agrave, Qt::ShiftModifier, 19, K::Digit},
        {"control digit", Qt::Key_1, control, 0, K::Digit},
        {"keypad digit", Qt::Key_5, keypad, 84, K::Digit},
        {"keypad decimal", Qt::Key_Period, keypad, 0, K::DecimalPoint},
        {"keypad decimal of a comma locale", Qt::Key_Comma, keypad, 0, K::DecimalPoint},
        {"keypad minus", Qt::Key_Minus, keypad, 0, K::Minus},
        {"keypad plus", Qt::Key_Plus, keypad, 0, K::OtherCharacter},
        {"keypad multiply", Qt::Key_Asterisk, keypad, 0, K::OtherCharacter},
        {"keypad home without num lock", Qt::Key_Home, keypad, 0, K::NonTyping},
        {"period", Qt::Key_Period, none, 0, K::DecimalPoint},
        {"shifted period, US symbol", Qt::Key_Greater, Qt::ShiftModifier, 0, K::DecimalPoint},
        {"minus", Qt::Key_Minus, none, 0, K::Minus},
        {"underscore is the minus key", Qt::Key_Underscore, Qt::ShiftModifier, 0, K::Minus},
        {"comma", Qt::Key_Comma, none, 0, K::Comma},
        {"shifted comma, US symbol", Qt::Key_Less, Qt::ShiftModifier, 0, K::Comma},
        {"plus", Qt::Key_Plus, none, 0, K::OtherCharacter},
        {"letter", Qt::Key_Q, none, 0, K::OtherCharacter},
        {"control C", Qt::Key_C, control, 0, K::Copy},
        {"control X", Qt::Key_X, control, 0, K::Cut},
        {"control V", Qt::Key_V, control, 0, K::Paste},
        {"control A", Qt::Key_A, control, 0, K::OtherShortcut},
        {"space", Qt::Key_Space, none, 0, K::Space},
        {"backspace", Qt::Key_Backspace, none, 0, K::NonTyping},
        {"delete", Qt::Key_Delete, none, 0, K::NonTyping},
        {"left arrow", Qt::Key_Left, Qt::ShiftModifier, 0, K::NonTyping},
        {"enter", Qt::Key_Return, none, 0, K::NonTyping},
        {"F12", Qt::Key_F12, none, 0, K::NonTyping},
        {"volume up", Qt::Key_VolumeUp, none, 0, K::NonTyping},
        {"a key of another layout", Qt::Key_Eacute, none, 0, K::OtherCharacter},
    };
    // EXPECT_EQ does not end the test, so one run reports all the rows that fail.
    for (const KeyCase& c : cases) {
        EXPECT_EQ(EditKeyOf(c.qtKey, c.modifiers, c.scanCode), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace kvwexel
