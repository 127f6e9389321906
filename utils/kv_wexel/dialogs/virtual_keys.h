// The one place where Qt's key events are read: the Windows virtual-key
// codes the numeric edit decides on, and whether a key types a character.
#pragma once

#include <QtCore/Qt>

#include "kv_wexel/dialogs/model/virtual_key_codes.h"

class QKeyEvent;

namespace kvwexel {

// The virtual-key code of a key. Codes are named after the key, not the
// character: the digit row gives '0'..'9' also when shifted (on X11 its key
// codes are the same on every layout; elsewhere the US layout's shifted
// symbols stand for them), and the keypad gives its own codes. Keys without
// a code give 0.
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode);
int VirtualKeyOf(const QKeyEvent& event);

// True when the key types a printable character into an edit: its text
// starts with one and Control is not held.
bool TypesCharacter(const QKeyEvent& event);

}  // namespace kvwexel
