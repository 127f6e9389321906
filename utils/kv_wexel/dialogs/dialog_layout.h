// Small helpers that arrange the dialogs' controls as their templates do,
// sized from the font so every text fits.
#pragma once

#include <QtCore/QString>

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kvwexel {

class SpinButton;

// A width given in dialog units (a quarter of the font's average character
// width each) in pixels.
int DialogUnitsWide(const QWidget* widget, int units);

// An edit of the given width in dialog units with its spin on its right.
QHBoxLayout* EditWithSpin(QLineEdit* edit, int editUnits, SpinButton* spin);

// A row holding one widget in its middle.
QHBoxLayout* Centred(QWidget* widget);

QPushButton* MakeButton(const QString& text, QWidget* parent);

}  // namespace kvwexel
