// The "Advanced Compile Options" dialog in Qt: it creates the controls and
// passes their events to the dialog's model, which edits the 48 compile
// options of a copy of the record; the main window takes them back after OK.
#pragma once

#include <QtWidgets/QDialog>

#include <map>
#include <string>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/qt_dialog_view.h"

class QGridLayout;
class QGroupBox;
class QLineEdit;

namespace kvwexel {

class SpinButton;
class UserInterface;

class AdvancedOptionsDialog : public QDialog {
    Q_OBJECT
public:
    AdvancedOptionsDialog(const CompileSettings& values, bool fastMode, UserInterface& ui,
                          QWidget* parent = nullptr);

    const CompileSettings& values() const { return model_.values(); }

    // A control by its field name ("nRadChop", "bNoWeld", ...), or by the
    // name of a button ("OK", "Cancel", "ResetDefaults").
    QWidget* control(const std::string& name) const;
    SpinButton* spin(const std::string& fieldName) const;

private:
    struct Row;
    void createGroups();
    QGroupBox* sharedGroup();
    QGroupBox* qbspGroup();
    QGroupBox* qvisGroup();
    QGroupBox* qradGroup();
    QGroupBox* arghradGroup();
    void addChecks(QGridLayout* grid, int& row, std::initializer_list<const char*> fields);
    void addNumberRow(QGridLayout* grid, int& row, const Row& spec);
    void connectHandlers();

    QtDialogView view_;
    AdvancedOptionsModel model_;
    std::map<std::string, QWidget*> controls_;
    std::map<std::string, SpinButton*> spins_;
};

}  // namespace kvwexel
