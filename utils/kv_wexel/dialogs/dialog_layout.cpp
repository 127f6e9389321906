/*
 * Turns widths in dialog units into pixels and builds the small rows and buttons that the dialogs
 * share.
 */
#include "kv_wexel/dialogs/dialog_layout.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include "kv_wexel/dialogs/spin_button.h"

namespace kvwexel {

int DialogUnitsWide(const QWidget* widget, int units) {
    const QFontMetrics metrics = widget->fontMetrics();
    // The average of the letters, as dialog units are measured.
    const int average =
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) /
        2;
    // Multiplying before dividing loses less to rounding. An alphabet 364 pixels wide gives (14 +
    // 1) / 2 = 7, and 32 units then give 224 / 4 = 56.
    return units * average / 4;
}

QHBoxLayout* EditWithSpin(QLineEdit* edit, int editUnits, SpinButton* spin) {
    edit->setFixedWidth(DialogUnitsWide(edit, editUnits) + 8);
    // Has no parent yet; the caller must add it to a layout, which takes it over.
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(edit);
    row->addWidget(spin);
    return row;
}

QHBoxLayout* Centred(QWidget* widget) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(widget);
    row->addStretch();
    return row;
}

QPushButton* MakeButton(const QString& text, QWidget* parent) { return new QPushButton(text, parent); }

}  // namespace kvwexel
