/*
 * Beeps at a typed character that is not a digit and drops it, passing other keys on to QLineEdit.
 */
#include "kv_wexel/dialogs/digits_edit.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

#include "kv_wexel/dialogs/virtual_keys.h"

namespace kvwexel {

DigitsEdit::DigitsEdit(QWidget* parent) : QLineEdit(parent), beep([] { QApplication::beep(); }) {}

void DigitsEdit::keyPressEvent(QKeyEvent* event) {
    if (TypesCharacter(*event)) {
        const QChar typed = event->text().front();
        // Only '0' to '9' pass, so a minus sign is refused too.
        if (typed < u'0' || typed > u'9') {
            beep();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace kvwexel
