/*
 * Turns Qt key events into Windows virtual-key codes and tells whether a key types a character.
 * The event overload of VirtualKeyOf gathers the key, the modifiers and, where its numbering is
 * known, the native key code, and hands them to the other overload. That one tries the most
 * specific source first: the keypad, the digit row's key codes, the runs of digits, letters and
 * function keys, and last a table of single keys. The first match wins, so the order decides keys
 * that could match twice.
 */
#include "kv_wexel/dialogs/virtual_keys.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>

#include <unordered_map>

namespace kvwexel {
namespace {

// X11 and Wayland key codes of the digit row, "1" to "9" then "0": the
// same on every layout, so a shifted digit stays a digit.
constexpr quint32 kFirstDigitRowKeycode = 10;
// "0" comes after "9" on the row, so this last code does not follow the counting of the others.
constexpr quint32 kLastDigitRowKeycode = 19;

// Gives a keypad key's own code, or 0 to let the caller go on with its general steps. Key_5
// becomes Numpad0 + 5, while Enter has no entry here and gets its code from the table.
int KeypadKey(int qtKey) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return vk::Numpad0 + (qtKey - Qt::Key_0);
    }
    switch (qtKey) {
    case Qt::Key_Period:
    case Qt::Key_Comma: return vk::Decimal;  // the keypad's decimal key prints the locale's separator
    case Qt::Key_Minus: return vk::Subtract;
    case Qt::Key_Plus: return vk::Add;
    case Qt::Key_Asterisk: return vk::Multiply;
    case Qt::Key_Slash: return vk::Divide;
    default: return 0;  // with num lock off: the keys' own codes
    }
}

// Built once, on the first call, and shared from then on. List a Qt key only once: the map keeps
// the first entry and silently ignores a later one. Asterisk and plus stand here for the main
// keys; on the keypad KeypadKey has already answered for them.
const std::unordered_map<int, int>& KeyTable() {
    static const std::unordered_map<int, int> table = {
        // The digit row's shifted symbols on the US layout.
        {Qt::Key_ParenRight, '0'}, {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'},
        {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'}, {Qt::Key_Percent, '5'},
        {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},
        {Qt::Key_ParenLeft, '9'},
        {Qt::Key_Space, vk::Space},
        {Qt::Key_Backspace, vk::Back}, {Qt::Key_Tab, vk::Tab}, {Qt::Key_Backtab, vk::Tab},
        {Qt::Key_Clear, vk::Clear}, {Qt::Key_Return, vk::Return}, {Qt::Key_Enter, vk::Return},
        {Qt::Key_Shift, vk::Shift}, {Qt::Key_Control, vk::Control}, {Qt::Key_Alt, vk::Menu},
        {Qt::Key_AltGr, vk::Menu}, {Qt::Key_Pause, vk::Pause}, {Qt::Key_CapsLock, vk::Capital},
        {Qt::Key_Hangul, 0x15}, {Qt::Key_Kanji, 0x19}, {Qt::Key_Hangul_Hanja, 0x19},
        {Qt::Key_Henkan, 0x1C}, {Qt::Key_Muhenkan, 0x1D}, {Qt::Key_Mode_switch, 0x1F},
        {Qt::Key_Escape, vk::Escape}, {Qt::Key_PageUp, vk::Prior}, {Qt::Key_PageDown, vk::Next},
        {Qt::Key_End, vk::End}, {Qt::Key_Home, vk::Home}, {Qt::Key_Left, vk::Left},
        {Qt::Key_Up, vk::Up}, {Qt::Key_Right, vk::Right}, {Qt::Key_Down, vk::Down},
        {Qt::Key_Select, vk::Select}, {Qt::Key_Printer, vk::Print}, {Qt::Key_Execute, vk::Execute},
        {Qt::Key_Print, vk::Snapshot}, {Qt::Key_SysReq, vk::Snapshot}, {Qt::Key_Insert, vk::Insert},
        {Qt::Key_Delete, vk::Delete}, {Qt::Key_Help, vk::Help},
        {Qt::Key_Meta, vk::LeftWin}, {Qt::Key_Super_L, vk::LeftWin}, {Qt::Key_Super_R, vk::RightWin},
        {Qt::Key_Menu, vk::Apps}, {Qt::Key_Sleep, vk::Sleep},
        {Qt::Key_NumLock, vk::NumLock}, {Qt::Key_ScrollLock, vk::ScrollLock},
        {Qt::Key_Back, 0xA6}, {Qt::Key_Forward, 0xA7}, {Qt::Key_Refresh, 0xA8},
        {Qt::Key_Stop, 0xA9}, {Qt::Key_Search, 0xAA}, {Qt::Key_Favorites, 0xAB},
        {Qt::Key_HomePage, 0xAC},
        {Qt::Key_VolumeMute, vk::VolumeMute}, {Qt::Key_VolumeDown, vk::VolumeDown},
        {Qt::Key_VolumeUp, vk::VolumeUp}, {Qt::Key_MediaNext, vk::MediaNext},
        {Qt::Key_MediaPrevious, vk::MediaPrevious}, {Qt::Key_MediaStop, vk::MediaStop},
        {Qt::Key_MediaPlay, vk::MediaPlay}, {Qt::Key_MediaTogglePlayPause, vk::MediaPlay},
        {Qt::Key_LaunchMail, vk::LaunchMail}, {Qt::Key_LaunchMedia, vk::LaunchMedia},
        {Qt::Key_Launch0, vk::LaunchApp1}, {Qt::Key_Launch1, vk::LaunchApp2},
        // Punctuation keys, unshifted and shifted on the US layout.
        {Qt::Key_Semicolon, vk::Oem1}, {Qt::Key_Colon, vk::Oem1},
        {Qt::Key_Equal, vk::OemPlus}, {Qt::Key_Plus, vk::OemPlus},
        {Qt::Key_Comma, vk::OemComma}, {Qt::Key_Less, vk::OemComma},
        {Qt::Key_Minus, vk::OemMinus}, {Qt::Key_Underscore, vk::OemMinus},
        {Qt::Key_Period, vk::OemPeriod}, {Qt::Key_Greater, vk::OemPeriod},
        {Qt::Key_Slash, vk::Oem2}, {Qt::Key_Question, vk::Oem2},
        {Qt::Key_QuoteLeft, vk::Oem3}, {Qt::Key_AsciiTilde, vk::Oem3},
        {Qt::Key_BracketLeft, vk::Oem4}, {Qt::Key_BraceLeft, vk::Oem4},
        {Qt::Key_Backslash, vk::Oem5}, {Qt::Key_Bar, vk::Oem5},
        {Qt::Key_BracketRight, vk::Oem6}, {Qt::Key_BraceRight, vk::Oem6},
        {Qt::Key_Apostrophe, vk::Oem7}, {Qt::Key_QuoteDbl, vk::Oem7},
    };
    return table;
}

}  // namespace

// Keep the order of the steps: the table knows minus only as OemMinus, so the keypad's Subtract
// has to be found before it.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
    if (modifiers & Qt::KeypadModifier) {
        if (int code = KeypadKey(qtKey)) {
            return code;
        }
    } else if (nativeScanCode >= kFirstDigitRowKeycode && nativeScanCode <= kLastDigitRowKeycode) {
        // Code 10 gives '1' and 18 gives '9', but 19 would give ':', the character after '9', so
        // it is handled apart. Deciding by key code also beats the table on other layouts: the
        // French "1" key types an ampersand, which the table would turn into '7'.
        return nativeScanCode == kLastDigitRowKeycode
                   ? '0'
                   : '1' + static_cast<int>(nativeScanCode - kFirstDigitRowKeycode);
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return '0' + (qtKey - Qt::Key_0);
    }
    // Qt numbers the letters in a row, as the virtual-key codes do, so the offset carries over: C
    // is LetterA + 2.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return vk::LetterA + (qtKey - Qt::Key_A);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return vk::F1 + (qtKey - Qt::Key_F1);
    }
    const auto& table = KeyTable();
    auto found = table.find(qtKey);
    return found == table.end() ? 0 : found->second;
}

int VirtualKeyOf(const QKeyEvent& event) {
    // Only the X11 and Wayland platforms report the key codes above.
    const QString platform = QGuiApplication::platformName();
    // Elsewhere the same numbers mean other keys; on Windows scan code 10 is the "9" key and would
    // be read as '1'. Passing 0 lies outside the digit row's range and so skips that step.
    const bool keycodesKnown = platform == QLatin1String("xcb") || platform == QLatin1String("wayland");
    return VirtualKeyOf(event.key(), event.modifiers(), keycodesKnown ? event.nativeScanCode() : 0);
}

bool TypesCharacter(const QKeyEvent& event) {
    const QString typed = event.text();
    // The emptiness test has to come first, as front() needs a character; arrow keys have no text.
    // Backspace does carry one, but a control character, which isPrint turns down.
    return !typed.isEmpty() && typed.front().isPrint() && !(event.modifiers() & Qt::ControlModifier);
}

}  // namespace kvwexel
