// The one place where the Qt view reads its key events: which of the edits'
// keys (edit_rules.h) a Qt key is, and what it types.
#pragma once

#include <QtCore/Qt>

#include <string>

#include "kv_wexel/dialogs/model/edit_rules.h"

class QKeyEvent;

namespace kvwexel {

// A key by what it is, not by the character it types: the digit row is the
// digit keys also when shifted (on X11 and Wayland its key codes are the
// same on every layout; elsewhere the US layout's shifted symbols stand for
// them), and the keypad's keys are its own.
EditKey EditKeyOf(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
EditKey EditKeyOf(const QKeyEvent& event);

// The text the key types into an edit (UTF-8): its text when that starts
// with a printable character and Control is not held, else nothing.
std::string TypedText(const QKeyEvent& event);

}  // namespace kvwexel
