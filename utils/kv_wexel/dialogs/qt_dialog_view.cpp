#include "kv_wexel/dialogs/qt_dialog_view.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>

namespace kvwexel {

QWidget* QtDialogView::control(ControlId id) const {
    auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void QtDialogView::addTooltips(std::span<const Tooltip> tooltips) {
    for (const Tooltip& tooltip : tooltips) {
        if (QWidget* widget = control(tooltip.control)) {
            widget->setToolTip(QString::fromUtf8(tooltip.text));
        }
    }
}

std::string QtDialogView::text(ControlId control) const {
    auto* edit = qobject_cast<QLineEdit*>(this->control(control));
    return edit ? edit->text().toStdString() : std::string();
}

void QtDialogView::setText(ControlId control, const std::string& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(this->control(control))) {
        const QSignalBlocker blocker(edit);
        edit->setText(QString::fromStdString(text));
    }
}

bool QtDialogView::isChecked(ControlId control) const {
    auto* button = qobject_cast<QAbstractButton*>(this->control(control));
    return button && button->isChecked();
}

// Qt does not let a button of an exclusive group be cleared while the
// buttons exclude each other.
void QtDialogView::setChecked(ControlId control, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(this->control(control))) {
        const QSignalBlocker blocker(button);
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(checked);
        button->setAutoExclusive(exclusive);
    }
}

void QtDialogView::setEnabled(ControlId control, bool enabled) {
    if (QWidget* widget = this->control(control)) {
        widget->setEnabled(enabled);
    }
}

void QtDialogView::focusRefused(ControlId control) {
    QWidget* widget = this->control(control);
    if (!widget) {
        return;
    }
    widget->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->selectAll();
    }
}

void QtDialogView::endDialog(bool accepted) {
    if (accepted) {
        dialog_.accept();
    } else {
        dialog_.reject();
    }
}

}  // namespace kvwexel
