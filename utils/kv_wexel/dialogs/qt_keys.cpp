/*
 * Sorts a key press into the classes the edits' rules work with and extracts the text it types.
 * The event overload of EditKeyOf unpacks a QKeyEvent, and where the platform's scan codes are not
 * known to match the constants here it passes 0 in their place. The overload it calls then tests
 * from the most specific to the most general: keypad, digit row by code, digits by symbol,
 * letters, punctuation, keys that type nothing. What passes them all counts as another character.
 * No state is kept, so a result depends on the event and the platform alone.
 */
#include "kv_wexel/dialogs/qt_keys.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>

#include <algorithm>
#include <iterator>

namespace kvwexel {
namespace {

// X11 and Wayland key codes of the digit row, "1" to "9" then "0".
constexpr quint32 kFirstDigitRowKeycode = 10;
// Inclusive, so ten codes in all; 0, passed when the codes are unknown, lies outside the range and
// matches no digit.
constexpr quint32 kLastDigitRowKeycode = 19;

// The digit row's shifted symbols on the US layout.
constexpr int kShiftedDigits[] = {Qt::Key_ParenRight, Qt::Key_Exclam,   Qt::Key_At,          Qt::Key_NumberSign,
                                  Qt::Key_Dollar,     Qt::Key_Percent,  Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                  Qt::Key_Asterisk,   Qt::Key_ParenLeft};

// Keys that type nothing: they delete, move, switch modes or belong to the
// window and the desktop.
constexpr int kNonTypingKeys[] = {
    Qt::Key_Backspace,  Qt::Key_Tab,         Qt::Key_Backtab,
    Qt::Key_Clear,      Qt::Key_Return,      Qt::Key_Enter,
    Qt::Key_Shift,      Qt::Key_Control,     Qt::Key_Alt,
    Qt::Key_AltGr,      Qt::Key_Pause,       Qt::Key_CapsLock,
    Qt::Key_Hangul,     Qt::Key_Kanji,       Qt::Key_Hangul_Hanja,
    Qt::Key_Henkan,     Qt::Key_Muhenkan,    Qt::Key_Mode_switch,
    Qt::Key_Escape,     Qt::Key_PageUp,      Qt::Key_PageDown,
    Qt::Key_End,        Qt::Key_Home,        Qt::Key_Left,
    Qt::Key_Up,         Qt::Key_Right,       Qt::Key_Down,
    Qt::Key_Select,     Qt::Key_Printer,     Qt::Key_Execute,
    Qt::Key_Print,      Qt::Key_SysReq,      Qt::Key_Insert,
    Qt::Key_Delete,     Qt::Key_Help,        Qt::Key_Meta,
    Qt::Key_Super_L,    Qt::Key_Super_R,     Qt::Key_Menu,
    Qt::Key_Sleep,      Qt::Key_NumLock,     Qt::Key_ScrollLock,
    Qt::Key_Back,       Qt::Key_Forward,     Qt::Key_Refresh,
    Qt::Key_Stop,       Qt::Key_Search,      Qt::Key_Favorites,
    Qt::Key_HomePage,   Qt::Key_VolumeMute,  Qt::Key_VolumeDown,
    Qt::Key_VolumeUp,   Qt::Key_MediaNext,   Qt::Key_MediaPrevious,
    Qt::Key_MediaStop,  Qt::Key_MediaPlay,   Qt::Key_MediaTogglePlayPause,
    Qt::Key_LaunchMail, Qt::Key_LaunchMedia, Qt::Key_Launch0,
    Qt::Key_Launch1,
};

template <std::size_t N>
bool IsOneOf(int key, const int (&keys)[N]) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

}  // namespace

// The first match wins, so the order matters. Shift+1 on a US layout under X11 arrives as
// Key_Exclam with code 10 and is a Digit by its code; with code 0 it is found in kShiftedDigits
// instead.
EditKey EditKeyOf(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode) {
    // Qt gives keypad keys the same key values as the main block and tells them apart by this
    // modifier alone, so they are sorted first: Key_Comma is a DecimalPoint here but a Comma
    // further down.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return EditKey::Digit;
        switch (qtKey) {
            case Qt::Key_Period:
            case Qt::Key_Comma:
                return EditKey::DecimalPoint;  // it prints the locale's separator
            case Qt::Key_Minus:
                return EditKey::Minus;
            case Qt::Key_Plus:
            case Qt::Key_Asterisk:
            case Qt::Key_Slash:
                return EditKey::OtherCharacter;
            default:
                // Keypad Home, for instance, goes on to the tests below and ends as NonTyping.
                break;  // with num lock off: the keys' own
        }
    } else if (nativeScanCode >= kFirstDigitRowKeycode && nativeScanCode <= kLastDigitRowKeycode) {
        // A French layout's unshifted first key gives Key_Ampersand, yet its code 10 makes it a
        // Digit. Control is not looked at before this, so Ctrl+1 is a Digit too and no shortcut.
        return EditKey::Digit;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || IsOneOf(qtKey, kShiftedDigits)) return EditKey::Digit;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        if (!(modifiers & Qt::ControlModifier)) return EditKey::OtherCharacter;
        switch (qtKey) {
            case Qt::Key_C:
                return EditKey::Copy;
            case Qt::Key_X:
                return EditKey::Cut;
            case Qt::Key_V:
                return EditKey::Paste;
            default:
                return EditKey::OtherShortcut;
        }
    }
    // The pairs share a key on the US layout: underscore is shifted minus, greater is shifted
    // period, less is shifted comma.
    switch (qtKey) {
        case Qt::Key_Space:
            return EditKey::Space;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return EditKey::Minus;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return EditKey::DecimalPoint;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return EditKey::Comma;
        default:
            break;
    }
    // The last test before the catch-all: a key that types nothing has to be in this range or in
    // kNonTypingKeys, or it is taken for a character.
    if ((qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) || IsOneOf(qtKey, kNonTypingKeys)) return EditKey::NonTyping;
    return EditKey::OtherCharacter;
}

EditKey EditKeyOf(const QKeyEvent& event) {
    // Only the X11 and Wayland platforms report the key codes above.
    const QString platform = QGuiApplication::platformName();
    // Elsewhere the same numbers can mean other keys; on Windows scan code 16 is the Q key, which
    // would pass for a digit.
    const bool keycodesKnown = platform == QLatin1String("xcb") || platform == QLatin1String("wayland");
    return EditKeyOf(event.key(), event.modifiers(), keycodesKnown ? event.nativeScanCode() : 0);
}

std::string TypedText(const QKeyEvent& event) {
    const QString typed = event.text();
    // The empty test has to come first, as front() needs at least one character. Backspace carries
    // a control character as its text and so types nothing.
    if (typed.isEmpty() || !typed.front().isPrint() || (event.modifiers() & Qt::ControlModifier)) return {};
    return typed.toStdString();
}

}  // namespace kvwexel
