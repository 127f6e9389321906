// The "Advanced Compile Options" dialog: edits the 48 compile options of a
// copy of the record; the main window takes them back after OK.
#pragma once

#include <QtWidgets/QDialog>

#include <map>
#include <string>

#include "kv_wexel/core/compile_settings.h"
#include "kv_wexel/dialogs/data_exchange.h"

class QGridLayout;
class QGroupBox;
class QLineEdit;

namespace kvwexel {

class SpinButton;
class UserInterface;

// The record with the compile options of options: everything but the
// folders, the map file, the texture folder and the compile type.
CompileSettings WithCompileOptions(const CompileSettings& record, const CompileSettings& options);

// The record with its compile options at their defaults; the patch size
// follows the fast-mode rule of the compile types.
CompileSettings WithDefaultOptions(const CompileSettings& record, bool fastMode);

class AdvancedOptionsDialog : public QDialog {
    Q_OBJECT
public:
    AdvancedOptionsDialog(const CompileSettings& values, bool fastMode, UserInterface& ui,
                          QWidget* parent = nullptr);

    const CompileSettings& values() const { return values_; }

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
    void bindControls();
    void connectDecimalHandlers();
    void stepInteger(const char* field, int delta, std::int32_t step, std::int32_t low, std::int32_t high);
    void stepDecimal(const char* field, int delta, float step, float low, float high);
    void onDecimalChanged(const char* field);
    void onResetDefaults();
    void onOk();

    CompileSettings values_;
    bool bFastMode_;
    DataExchange exchange_;
    std::map<std::string, QWidget*> controls_;
    std::map<std::string, SpinButton*> spins_;
};

}  // namespace kvwexel
