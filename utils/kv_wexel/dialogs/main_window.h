// The main window of kv_wexel in Qt: the three shared folders, the map
// compile panel and the texture set panel. It creates the controls, shows
// what the window's model asks through its view and passes the controls'
// events to the model.
#pragma once

#include <QtWidgets/QDialog>

#include <array>

#include "kv_wexel/dialogs/qt_dialog_view.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kvwexel {

class DigitsEdit;
class NumericEdit;
class SpinButton;

class MainWindow : public QDialog {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The controls by their template ids, for the model.
    QtDialogView& View() { return view_; }

private:
    void CreateControls();
    void ArrangeControls();
    void RegisterControls();

    QtDialogView view_;

    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLineEdit* gameDir_ = nullptr;
    QPushButton* browseGameDir_ = nullptr;
    QLineEdit* modDir_ = nullptr;
    QPushButton* browseModDir_ = nullptr;
    QLineEdit* mapsDir_ = nullptr;
    QPushButton* browseMapsDir_ = nullptr;
    QPushButton* setup_ = nullptr;
    QLineEdit* mapFile_ = nullptr;
    QPushButton* browseMapFile_ = nullptr;
    std::array<QRadioButton*, 8> compileTypes_{};
    DigitsEdit* threads_ = nullptr;
    SpinButton* threadsSpin_ = nullptr;
    DigitsEdit* surfaceChop_ = nullptr;
    SpinButton* surfaceChopSpin_ = nullptr;
    NumericEdit* radScale_ = nullptr;
    SpinButton* radScaleSpin_ = nullptr;
    DigitsEdit* radBounces_ = nullptr;
    SpinButton* radBouncesSpin_ = nullptr;
    QPushButton* advanced_ = nullptr;
    QPushButton* start_ = nullptr;
    QLineEdit* mapFolder_ = nullptr;
    QPushButton* browseMapFolder_ = nullptr;
    QPushButton* openFolder_ = nullptr;
    QPushButton* makeWals_ = nullptr;
};

}  // namespace kvwexel
