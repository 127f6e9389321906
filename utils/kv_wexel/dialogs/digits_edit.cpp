#include "kv_wexel/dialogs/digits_edit.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

namespace kvwexel {

DigitsEdit::DigitsEdit(QWidget* parent) : QLineEdit(parent), beep([] { QApplication::beep(); }) {}

void DigitsEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool typesCharacter = !typed.isEmpty() && typed.front().isPrint() &&
                                !(event->modifiers() & Qt::ControlModifier);
    if (typesCharacter && !(typed.front() >= u'0' && typed.front() <= u'9')) {
        beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace kvwexel
