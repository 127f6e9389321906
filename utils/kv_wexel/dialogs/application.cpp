#include "kv_wexel/dialogs/application.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <clocale>

#include "kv_wexel/dialogs/advanced_options_dialog.h"
#include "kv_wexel/dialogs/main_window.h"
#include "kv_wexel/dialogs/model/advanced_options_model.h"
#include "kv_wexel/dialogs/model/main_window_model.h"
#include "kv_wexel/dialogs/numeric_edit.h"

namespace kvwexel {
namespace {

// The advanced dialog over its model, on a copy of the record's options;
// its values when it ended with OK.
std::optional<CompileSettings> RunAdvancedDialog(QWidget* owner, UserInterface& ui, const CompileSettings& values,
                                                 bool fastMode) {
    AdvancedOptionsDialog dialog(owner);
    if (owner) dialog.PlaceOver(*owner);
    AdvancedOptionsModel model(values, fastMode, dialog.View(), ui);
    dialog.View().Attach(model);
    model.ShowValues();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return model.Values();
}

}  // namespace

QtWindowSystem::QtWindowSystem() : ui_(ownUi_), choosers_(ownChoosers_), own_(true) {}

QtWindowSystem::QtWindowSystem(UserInterface& ui, PathChoosers& choosers) : ui_(ui), choosers_(choosers), own_(false) {}

void QtWindowSystem::ShowStartError(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QString::fromStdString(text));
    box.exec();
}

void QtWindowSystem::RunMainWindow(const CompileSettings& loaded, std::function<Outcome(const CompileSettings&)> save) {
    MainWindow window;
    MainWindowModel model(window.View(), ui_, choosers_, [&](const CompileSettings& values, bool fastMode) {
        return RunAdvancedDialog(&window, ui_, values, fastMode);
    });
    window.View().Attach(model);
    model.ShowDefaults();
    if (own_) {
        ownUi_.SetOwner(&window);
        ownChoosers_.SetOwner(&window);
    }
    model.Initialise(loaded);
    model.saveOnOk = std::move(save);
    window.exec();
}

int RunKvWexelWindow(const RunArguments& arguments) {
    // The window takes no option of Qt's own (those make a command line), so
    // the application is given only the program's name.
    static char programName[] = "kv_wexel";
    static char* qtArgv[] = {programName, nullptr};
    int qtArgc = 1;
    QApplication application(qtArgc, qtArgv);
    // Qt takes the user's locale for the C library too; the scripts and the
    // fields need "." as the decimal point.
    std::setlocale(LC_NUMERIC, "C");
    NumericEdit::ReadLocaleCharacters();
    QtWindowSystem system;
    return RunWindow(arguments, system);
}

}  // namespace kvwexel
