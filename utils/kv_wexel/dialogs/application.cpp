#include "kv_wexel/dialogs/application.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <clocale>

#include "kv_wexel/core/setting_values.h"
#include "kv_wexel/dialogs/choosers.h"
#include "kv_wexel/dialogs/main_window.h"
#include "kv_wexel/dialogs/numeric_edit.h"
#include "kv_wexel/dialogs/qt_user_interface.h"
#include "kv_wexel/platform/run_store.h"
#include "sys/fs.h"

namespace kvwexel {
namespace {

// A problem found before the window opens, in a box of its own; the text
// starts with a capital as a box's text does.
void ShowStartError(const std::string& problem) {
    QString text = QString::fromStdString(problem);
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text);
    box.exec();
}

}  // namespace

int RunMainWindow(MainWindow& window, const std::function<Outcome(const CompileSettings&)>& save) {
    window.setSaveOnOk(save);
    return window.exec();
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

    const std::string toolDir = sys::CurrentFolder();
    if (std::optional<WindowStartRefusal> refused = CheckWindowStart(arguments, toolDir)) {
        ShowStartError(refused->why);
        return refused->status;
    }
    std::unique_ptr<RunStore> store = OpenRunStore(arguments.settingsFile);

    QtUserInterface ui;
    QtChoosers choosers;
    MainWindow window(ui, choosers);
    ui.setOwner(&window);
    store->ReadValues([&](SettingsStore& values) {
        window.initialise(values, toolDir,
                          [&arguments](CompileSettings& settings) { (void)ApplySettings(settings, arguments.assignments); });
    });
    RunMainWindow(window, [&store](const CompileSettings& settings) { return store->Save(settings); });
    return 0;
}

}  // namespace kvwexel
