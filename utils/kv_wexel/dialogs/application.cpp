#include "kv_wexel/dialogs/application.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <clocale>

#include "kv_wexel/dialogs/choosers.h"
#include "kv_wexel/dialogs/main_window.h"
#include "kv_wexel/dialogs/numeric_edit.h"
#include "kv_wexel/dialogs/qt_user_interface.h"
#include "kv_wexel/platform/store_file.h"
#include "kv_wexel/setting_values.h"
#include "sys/fs.h"

namespace kvwexel {
namespace {

void ShowStartError(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QString::fromStdString(text));
    box.exec();
}

// The first assignment that cannot be applied, with why; empty when all can.
std::string CheckAssignments(const std::vector<std::string>& assignments) {
    CompileSettings scratch;
    for (const std::string& assignment : assignments) {
        if (std::string problem = ApplySetting(scratch, assignment); !problem.empty()) {
            return problem;
        }
    }
    return {};
}

}  // namespace

std::optional<WindowArguments> ParseWindowArguments(const std::vector<std::string>& args) {
    WindowArguments arguments;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 == args.size()) {
            return std::nullopt;
        }
        if (args[i] == "--settings") {
            arguments.settingsFile = args[i + 1];
        } else if (args[i] == "--set") {
            arguments.assignments.push_back(args[i + 1]);
        } else {
            return std::nullopt;
        }
    }
    return arguments;
}

int RunMainWindow(MainWindow& window, const std::function<Outcome(const CompileSettings&)>& save) {
    window.saveOnOk = save;
    return window.exec();
}

int RunKvWexelWindow(const WindowArguments& arguments) {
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
    if (toolDir.size() > kMaxToolDirLength) {
        ShowStartError("The working folder is longer than " + std::to_string(kMaxToolDirLength) +
                       " characters:\n" + toolDir);
        return 1;
    }
    if (std::string problem = CheckAssignments(arguments.assignments); !problem.empty()) {
        ShowStartError(problem);
        return 2;
    }
    StoreFile store(arguments.settingsFile.value_or(DefaultStorePath()));

    QtUserInterface ui;
    QtChoosers choosers;
    MainWindow window(ui, choosers);
    ui.setOwner(&window);
    store.BeginReading();  // the file is read once for all the values
    window.initialise(store, toolDir, [&arguments](CompileSettings& settings) {
        for (const std::string& assignment : arguments.assignments) {
            ApplySetting(settings, assignment);
        }
    });
    store.EndReading();
    RunMainWindow(window, [&store](const CompileSettings& settings) { return SaveSettingsToFile(store, settings); });
    return 0;
}

}  // namespace kvwexel
