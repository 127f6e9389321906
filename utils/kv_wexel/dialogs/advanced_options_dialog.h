// The "Advanced Compile Options" dialog in Qt: it creates the controls,
// shows what the dialog's model asks through its view and passes the
// controls' events to the model.
#pragma once

#include <QtWidgets/QDialog>

#include <initializer_list>

#include "kv_wexel/dialogs/qt_dialog_view.h"

class QGridLayout;
class QGroupBox;

namespace kvwexel {

class AdvancedOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit AdvancedOptionsDialog(QWidget* parent = nullptr);

    // The controls by their template ids, for the model.
    QtDialogView& View() { return view_; }

    // Opens centred on the owner, within its screen's work area (the model's
    // rule); call before the dialog is shown.
    void PlaceOver(const QWidget& owner);

private:
    struct Row;
    void CreateGroups();
    QGroupBox* SharedGroup();
    QGroupBox* QbspGroup();
    QGroupBox* QvisGroup();
    QGroupBox* QradGroup();
    QGroupBox* ArghradGroup();
    void AddChecks(QGridLayout* grid, int& row, std::initializer_list<ControlId> boxes);
    void AddNumberRow(QGridLayout* grid, int& row, const Row& spec);

    QtDialogView view_;
};

}  // namespace kvwexel
