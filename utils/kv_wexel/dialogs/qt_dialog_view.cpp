/*
 * Lets a dialog model read and change Qt widgets through control ids, and reports the user's
 * actions back to it. Calls from the model look the widget up and cast it to the kind they need;
 * an unknown id or another kind of widget is ignored or reads as empty or unchecked. Attach links
 * the widgets' signals to the model's events, while the setters block signals so that the model
 * does not hear its own changes.
 */
#include "kv_wexel/dialogs/qt_dialog_view.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>

#include "kv_wexel/dialogs/model/presentation.h"
#include "kv_wexel/dialogs/spin_button.h"

namespace kvwexel {

QWidget* QtDialogView::Control(ControlId id) const {
    auto found = controls_.find(id);
    // Callers rely on null for an unknown id, and qobject_cast passes a null on as null.
    return found == controls_.end() ? nullptr : found->second;
}

void QtDialogView::AddTooltips(std::span<const Tooltip> tooltips) {
    for (const Tooltip& tooltip : tooltips) {
        if (QWidget* widget = Control(tooltip.control)) {
            widget->setToolTip(QString::fromStdString(TooltipLines(tooltip.text)));
        }
    }
}

std::string QtDialogView::Text(ControlId control) const {
    auto* edit = qobject_cast<QLineEdit*>(this->Control(control));
    return edit ? edit->text().toStdString() : std::string();
}

void QtDialogView::SetText(ControlId control, const std::string& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(this->Control(control))) {
        // Holds back the edit's signals until the end of this block, so the new text is not
        // reported as typing.
        const QSignalBlocker blocker(edit);
        edit->setText(QString::fromStdString(text));
    }
}

bool QtDialogView::IsChecked(ControlId control) const {
    auto* button = qobject_cast<QAbstractButton*>(this->Control(control));
    return button && button->isChecked();
}

// Qt does not let a button of an exclusive group be cleared while the
// buttons exclude each other.
void QtDialogView::SetChecked(ControlId control, bool checked) {
    if (auto* button = qobject_cast<QAbstractButton*>(this->Control(control))) {
        const QSignalBlocker blocker(button);
        // The setting is saved and put back, since the view does not know whether the button had
        // it. While it is off, checking a button does not clear its neighbours, so the model must
        // clear them itself.
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(checked);
        button->setAutoExclusive(exclusive);
    }
}

void QtDialogView::SetEnabled(ControlId control, bool enabled) {
    if (QWidget* widget = this->Control(control)) {
        widget->setEnabled(enabled);
    }
}

void QtDialogView::FocusRefused(ControlId control) {
    QWidget* widget = this->Control(control);
    if (!widget) {
        return;
    }
    widget->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // With the whole text selected, the user's next key replaces the refused entry.
        edit->selectAll();
    }
}

// Each kind of control reports what the user did to it: QLineEdit's
// textChanged is silent while the model sets a text (SetText blocks it).
void QtDialogView::Attach(DialogEvents& events) {
    // Only controls already in the map are connected, and a second call would report each action
    // twice. The handlers keep a reference to events, which must outlive the widgets' signals;
    // passing the widget as context drops a connection when that widget is destroyed.
    for (const auto& [id, control] : controls_) {
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QObject::connect(edit, &QLineEdit::textChanged, edit, [&events, id = id] { events.TextChanged(id); });
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            // clicked, unlike toggled, is not emitted by setChecked, so it stands for a user's
            // action.
            QObject::connect(button, &QAbstractButton::clicked, button, [&events, id = id] { events.Clicked(id); });
        } else if (auto* spin = qobject_cast<SpinButton*>(control)) {
            QObject::connect(spin, &SpinButton::Stepped, spin,
                             [&events, id = id](int delta) { events.SpinStepped(id, delta); });
        }
    }
}

void QtDialogView::EndDialog(bool accepted) {
    if (accepted) {
        dialog_.accept();
    } else {
        dialog_.reject();
    }
}

}  // namespace kvwexel
