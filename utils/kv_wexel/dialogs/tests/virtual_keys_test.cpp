// Qt's key events as the Windows virtual-key codes the numeric edit decides on.
#include <gtest/gtest.h>

#include "kv_wexel/dialogs/virtual_keys.h"

namespace kvwexel {
namespace {

// One row: a key press as Qt describes it and the virtual-key code VirtualKeyOf must give for it.
struct KeyCase {
    const char* what;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // Zero where the Qt key is enough. On the digit row the code decides whatever the layout
    // types: 11 must give '2' and 19 must give '0'. The keypad's 84 must not be taken for a digit
    // of that row.
    quint32 scanCode;
    // Digits and letters are their own character codes, such as '7' and 'Q', and 0 means that the
    // key has no code.
    int expected;
};

TEST(VirtualKeys, NameTheKeyNotTheCharacter) {
    const auto none = Qt::NoModifier;
    // Separates keys that share a Qt key: Key_Minus is Subtract with it and OemMinus without it.
    const auto keypad = Qt::KeypadModifier;
    const KeyCase cases[] = {
        {"digit", Qt::Key_7, none, 0, '7'},
        {"shifted digit, US symbol", Qt::Key_Exclam, Qt::ShiftModifier, 0, '1'},
        {"shifted zero, US symbol", Qt::Key_ParenRight, Qt::ShiftModifier, 0, '0'},
        {"digit row by key code, any layout", Qt::Key_Eacute, none, 11, '2'},
        {"digit row zero by key code", Qt::Key_Agrave, Qt::ShiftModifier, 19, '0'},
        {"keypad digit", Qt::Key_5, keypad, 84, vk::Numpad0 + 5},
        {"keypad decimal", Qt::Key_Period, keypad, 0, vk::Decimal},
        {"keypad decimal of a comma locale", Qt::Key_Comma, keypad, 0, vk::Decimal},
        {"keypad minus", Qt::Key_Minus, keypad, 0, vk::Subtract},
        {"keypad plus", Qt::Key_Plus, keypad, 0, vk::Add},
        {"keypad home without num lock", Qt::Key_Home, keypad, 0, vk::Home},
        {"period", Qt::Key_Period, none, 0, vk::OemPeriod},
        {"minus", Qt::Key_Minus, none, 0, vk::OemMinus},
        {"underscore is the minus key", Qt::Key_Underscore, Qt::ShiftModifier, 0, vk::OemMinus},
        {"comma", Qt::Key_Comma, none, 0, vk::OemComma},
        {"letter", Qt::Key_Q, none, 0, 'Q'},
        {"control letter", Qt::Key_V, Qt::ControlModifier, 0, 'V'},
        {"space", Qt::Key_Space, none, 0, vk::Space},
        {"backspace", Qt::Key_Backspace, none, 0, vk::Back},
        {"enter", Qt::Key_Return, none, 0, vk::Return},
        {"F12", Qt::Key_F12, none, 0, vk::F1 + 11},
        {"a key without a code", Qt::Key_Eacute, none, 0, 0},
    };
    for (const KeyCase& c : cases) {
        // The label tells which row failed, and the loop goes on to the remaining rows.
        EXPECT_EQ(VirtualKeyOf(c.qtKey, c.modifiers, c.scanCode), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace kvwexel
