// The Qt window as the program runs it: the main window and the advanced
// dialog over their models, on the run's settings file, driven as a user
// drives them while their modal loops run.
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>

#include "kv_wexel/core/tests/recording_ui.h"
#include "kv_wexel/dialogs/advanced_options_dialog.h"
#include "kv_wexel/dialogs/application.h"
#include "kv_wexel/dialogs/main_window.h"
#include "kv_wexel/dialogs/model/presentation.h"
#include "kv_wexel/dialogs/model/tests/recording_view.h"
#include "kv_wexel/platform/run_store.h"

using namespace kvwexel;

namespace {

// Finds the dialog whose modal loop is running. The cast gives null both when no modal widget is
// open and when it is of another class; qFatal then aborts the run, as there is no view to return
// a reference to.
template <class Dialog>
QtDialogView& ViewOfModal() {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) qFatal("no such dialog is open");
    return dialog->View();
}

// Sends real key events, so the text passes through the edit's own key handling, which setText
// would bypass. The selection makes the first key replace the old text. The cast is unchecked: id
// must name a line edit.
void Retype(QtDialogView& view, ControlId id, const QString& text) {
    auto* edit = static_cast<QLineEdit*>(view.Control(id));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void Click(QtDialogView& view, ControlId id) {
    QTest::mouseClick(static_cast<QAbstractButton*>(view.Control(id)), Qt::LeftButton);
}

// QRect's right and bottom are the last pixels inside, hence the added 1: a QRect at 10, 20 of
// size 100 by 50 has right 109 and bottom 69, and becomes {10, 20, 110, 70}.
ScreenRect ScreenRectOf(const QRect& rect) { return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

// Where the model's rule puts the dialog over the window that opened it.
void CheckCentredOnItsOwner(const QWidget& dialog) {
    // The dialog must have a parent, since the pointer is used unchecked.
    const QWidget& owner = *dialog.parentWidget();
    const ScreenRect expected = CentredOn(ScreenRectOf(owner.geometry()), dialog.width(), dialog.height(),
                                          ScreenRectOf(owner.screen()->availableGeometry()));
    QCOMPARE(ScreenRectOf(dialog.geometry()), expected);
}

// The surroundings of one test: a temporary folder, deleted with this object, and recorders in
// place of message boxes and choosers. Several calls of Window on one Run share the same settings
// file.
struct Run {
    QTemporaryDir folder;
    // Built from folder, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string file = folder.filePath(QStringLiteral("run.reg")).toStdString();
    kvwexel_test::RecordingUi ui;
    kvwexel_test::RecordedChoosers choosers;

    // Runs the window; the steps run once its modal loop runs.
    int Window(std::vector<std::string> assignments, std::function<void()> steps) {
        // Queued before RunWindow because that call blocks in the modal loop, and the timer fires
        // once the loop handles events. The steps must close the window themselves, or Window does
        // not return.
        QTimer::singleShot(0, std::move(steps));
        QtWindowSystem system(ui, choosers);
        RunArguments arguments;
        arguments.settingsFile = file;
        arguments.assignments = std::move(assignments);
        return RunWindow(arguments, system);
    }
    // Reads the file through a newly opened store into new settings, so the tests see what was
    // really written and not what the window held in memory.
    CompileSettings Stored() const {
        CompileSettings stored;
        OpenRunStore(file)->Load(stored);
        return stored;
    }
};

}  // namespace

class QtWindowTest : public QObject {
    Q_OBJECT

private slots:
    void OkSavesWhatTheWindowShowsAndCancelSavesNothing() {
        Run run;
        QCOMPARE(run.Window({"GameDir=C:\\Korvane\\data"},
                            [] {
                                QtDialogView& view = ViewOfModal<MainWindow>();
                                QCOMPARE(view.Text(IDC_GAME_DIR), std::string("C:\\Korvane\\data"));
                                Retype(view, IDC_RAD_SCALE, QStringLiteral("2.5"));
                                Click(view, kCancelButton);
                            }),
                 0);
        // Neither the assignment nor the typed 2.5 may create the file when the window is
        // cancelled. This must be checked before the second run, which does write it.
        QVERIFY(!QFile::exists(QString::fromStdString(run.file)));
        QCOMPARE(run.Window({"GameDir=C:\\Korvane\\data"},
                            [] {
                                QtDialogView& view = ViewOfModal<MainWindow>();
                                Retype(view, IDC_RAD_SCALE, QStringLiteral("2.5"));
                                Click(view, kOkButton);
                            }),
                 0);
        QCOMPARE(run.Stored().fRadScale, 2.5f);
        QCOMPARE(run.Stored().GameDir, std::string("C:\\Korvane\\data"));
        QVERIFY(run.ui.messages.empty());
    }

    void TheAdvancedDialogRunsOverItsModelAndOkBringsItsValuesBack() {
        Run run;
        QCOMPARE(run.Window({"nCompileType=3"},
                            [] {
                                // Queued before the click on the advanced button below, because
                                // that click does not return until the dialog is closed. These
                                // inner steps run in the dialog's own loop and end it with OK.
                                QTimer::singleShot(0, [] {
                                    QtDialogView& advanced = ViewOfModal<AdvancedOptionsDialog>();
                                    CheckCentredOnItsOwner(*QApplication::activeModalWidget());
                                    Click(advanced, IDC_ADV_RESET_DEFAULTS);  // fast mode: 1024
                                    QCOMPARE(advanced.Text(IDC_ADV_RAD_CHOP), std::string("1024"));
                                    Retype(advanced, IDC_ADV_THREADS, QStringLiteral("12"));
                                    Click(advanced, kOkButton);
                                });
                                QtDialogView& view = ViewOfModal<MainWindow>();
                                Click(view, IDC_ADVANCED_OPTIONS);
                                // Reached after the dialog has closed: the main window must show
                                // the 12 typed there before anything is saved.
                                QCOMPARE(view.Text(IDC_THREADS), std::string("12"));
                                Click(view, kOkButton);
                            }),
                 0);
        // The two stored values came different ways: 12 was typed in the dialog, 1024 was set by
        // its reset button.
        QCOMPARE(run.Stored().nCompileThreads, 12);
        QCOMPARE(run.Stored().nRadChop, 1024);
    }
};

// Creates the QApplication the widgets need and runs the private slots as tests. The moc file is
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(QtWindowTest)
#include "qt_window_test.moc"
