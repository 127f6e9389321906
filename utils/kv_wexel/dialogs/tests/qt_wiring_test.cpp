// The Qt view's wiring of both dialogs, control by control: what a user does
// to a control reaches the model as the event the table names, and what the
// model asks of the view shows in the control; then what only Qt does (the
// tab order, Enter and the default button, the focus on a refused value).
// The rules themselves are the model's and are tested there.
#include <QtTest/QtTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <string>
#include <vector>

#include "kv_wexel/dialogs/advanced_options_dialog.h"
#include "kv_wexel/dialogs/main_window.h"
#include "kv_wexel/dialogs/spin_button.h"

using namespace kvwexel;

namespace {

// Stands in for the model. The three kinds of event go as text into one list, so a comparison also
// checks the order between kinds: a down step on the threads spin gives "text 1027", then "spin
// 1034 -1".
struct RecordingEvents : DialogEvents {
    std::vector<std::string> calls;
    void TextChanged(ControlId edit) override { calls.push_back("text " + std::to_string(edit)); }
    void Clicked(ControlId button) override { calls.push_back("click " + std::to_string(button)); }
    void SpinStepped(ControlId spin, int delta) override {
        calls.push_back("spin " + std::to_string(spin) + " " + std::to_string(delta));
    }
};

// KeyDown: the down arrow key in an edit, which steps its spin.
enum class Gesture { TypeDigit, Click, ArrowUp, ArrowDown, KeyDown };

// One row of a wiring table: a gesture on a control and the full list of events it must cause.
struct Wire {
    // The control the gesture is made on, which need not be the one reported: the down key in
    // IDC_THREADS is reported by its spin, 1034.
    ControlId control;
    Gesture gesture;
    std::vector<std::string> calls;  // what reaches the model, in order
};

// Main window: every control that reports something.
const Wire kMainWindowWires[] = {
    {IDC_GAME_DIR, Gesture::TypeDigit, {"text 1021"}},
    {IDC_MOD_DIR, Gesture::TypeDigit, {"text 1025"}},
    {IDC_MAPS_DIR, Gesture::TypeDigit, {"text 1022"}},
    {IDC_MAP_FILE, Gesture::TypeDigit, {"text 1012"}},
    {IDC_MAP_FOLDER, Gesture::TypeDigit, {"text 1017"}},
    {IDC_THREADS, Gesture::TypeDigit, {"text 1027"}},
    {IDC_SURFACE_CHOP, Gesture::TypeDigit, {"text 1032"}},
    {IDC_RAD_SCALE, Gesture::TypeDigit, {"text 1013"}},
    {IDC_RAD_BOUNCES, Gesture::TypeDigit, {"text 1014"}},
    {kOkButton, Gesture::Click, {"click 1"}},
    {kCancelButton, Gesture::Click, {"click 2"}},
    {IDC_BROWSE_GAME_DIR, Gesture::Click, {"click 1023"}},
    {IDC_BROWSE_MOD_DIR, Gesture::Click, {"click 1026"}},
    {IDC_BROWSE_MAPS_DIR, Gesture::Click, {"click 1024"}},
    {IDC_CONFIGURE_AND_COPY, Gesture::Click, {"click 1117"}},
    {IDC_BROWSE_MAP_FILE, Gesture::Click, {"click 1001"}},
    {IDC_FULL_ARGHRAD, Gesture::Click, {"click 1002"}},
    {IDC_FULL_QRAD3, Gesture::Click, {"click 1003"}},
    {IDC_FAST_ARGHRAD, Gesture::Click, {"click 1004"}},
    {IDC_FAST_QRAD3, Gesture::Click, {"click 1005"}},
    {IDC_RELIGHT_ARGHRAD, Gesture::Click, {"click 1006"}},
    {IDC_RELIGHT_QRAD3, Gesture::Click, {"click 1007"}},
    {IDC_ENTITIES_ONLY, Gesture::Click, {"click 1008"}},
    {IDC_LEAK_TEST, Gesture::Click, {"click 1016"}},
    {IDC_ADVANCED_OPTIONS, Gesture::Click, {"click 1107"}},
    {IDC_START, Gesture::Click, {"click 1009"}},
    {IDC_BROWSE_MAP_FOLDER, Gesture::Click, {"click 1018"}},
    {IDC_OPEN_IN_EXPLORER, Gesture::Click, {"click 1019"}},
    {IDC_MAKE_WALS, Gesture::Click, {"click 1020"}},
    // The spins that set their buddy's number change its text first.
    {IDC_THREADS_SPIN, Gesture::ArrowUp, {"text 1027", "spin 1034 1"}},
    {IDC_THREADS, Gesture::KeyDown, {"text 1027", "spin 1034 -1"}},
    {IDC_SURFACE_CHOP_SPIN, Gesture::ArrowDown, {"spin 1035 -1"}},
    {IDC_SURFACE_CHOP, Gesture::KeyDown, {"spin 1035 -1"}},
    {IDC_RAD_SCALE_SPIN, Gesture::ArrowUp, {"spin 1036 1"}},
    {IDC_RAD_BOUNCES_SPIN, Gesture::ArrowUp, {"text 1014", "spin 1037 1"}},
};

// The advanced dialog: a sample of each kind, and every spin.
const Wire kAdvancedWires[] = {
    {IDC_ADV_THREADS, Gesture::TypeDigit, {"text 1108"}},
    {IDC_ADV_RAD_CHOP, Gesture::TypeDigit, {"text 1115"}},
    {IDC_ADV_RAD_SCALE, Gesture::TypeDigit, {"text 1071"}},
    {IDC_ADV_RAD_RADMIN, Gesture::TypeDigit, {"text 1103"}},
    {IDC_ADV_VERBOSE, Gesture::Click, {"click 1041"}},
    {IDC_ADV_NO_WELD, Gesture::Click, {"click 1047"}},
    {IDC_ADV_VIS_NO_SORT, Gesture::Click, {"click 1045"}},
    {IDC_ADV_RAD_ONLY_BOUNCE, Gesture::Click, {"click 1084"}},
    {IDC_ADV_BUGGED_COLORS, Gesture::Click, {"click 1085"}},
    {kOkButton, Gesture::Click, {"click 1"}},
    {kCancelButton, Gesture::Click, {"click 2"}},
    {IDC_ADV_RESET_DEFAULTS, Gesture::Click, {"click 1106"}},
    {IDC_ADV_THREADS_SPIN, Gesture::ArrowUp, {"text 1108", "spin 1109 1"}},
    {IDC_ADV_SURFACE_CHOP_SPIN, Gesture::ArrowUp, {"spin 1114 1"}},
    {IDC_ADV_RAD_BOUNCES_SPIN, Gesture::ArrowUp, {"text 1072", "spin 1073 1"}},
    {IDC_ADV_RAD_CHOP_SPIN, Gesture::ArrowDown, {"spin 1116 -1"}},
    {IDC_ADV_RAD_SCALE_SPIN, Gesture::ArrowUp, {"spin 1074 1"}},
    {IDC_ADV_RAD_SURF_SCALE_SPIN, Gesture::ArrowUp, {"spin 1076 1"}},
    {IDC_ADV_RAD_ENT_SCALE_SPIN, Gesture::ArrowUp, {"spin 1078 1"}},
    {IDC_ADV_RAD_AMBIENT_SPIN, Gesture::ArrowUp, {"spin 1096 1"}},
    {IDC_ADV_RAD_MAXLIGHT_SPIN, Gesture::ArrowUp, {"spin 1098 1"}},
    {IDC_ADV_RAD_CHOP_SKY_SPIN, Gesture::ArrowUp, {"spin 1087 1"}},
    {IDC_ADV_RAD_CHOP_WARP_SPIN, Gesture::ArrowUp, {"spin 1089 1"}},
    {IDC_ADV_RAD_CHOP_LIGHT_SPIN, Gesture::ArrowUp, {"spin 1091 1"}},
    {IDC_ADV_RAD_CHOP_CURVE_SPIN, Gesture::ArrowUp, {"spin 1093 1"}},
    {IDC_ADV_RAD_AMBIENT_ABS_SPIN, Gesture::ArrowUp, {"text 1099", "spin 1100 1"}},
    {IDC_ADV_RAD_MAXLIGHT_ABS_SPIN, Gesture::ArrowUp, {"text 1101", "spin 1102 1"}},
    {IDC_ADV_RAD_RADMIN, Gesture::KeyDown, {"spin 1105 -1"}},
};

// Carries out one gesture through simulated mouse and key events, so it takes the path a user's
// input takes. The casts for the arrows are unchecked: a row with ArrowUp or ArrowDown must name a
// spin.
void Perform(QtDialogView& view, const Wire& wire) {
    QWidget* control = view.Control(wire.control);
    // On failure this returns from Perform alone; the caller then goes on to compare the calls.
    QVERIFY2(control, std::to_string(wire.control).c_str());
    switch (wire.gesture) {
        case Gesture::TypeDigit:
            control->setFocus();
            // One key is one change of text, so the edits' rows expect a single text event.
            QTest::keyClick(control, Qt::Key_1);
            break;
        case Gesture::Click:
            // On a check box or radio button: on its mark, at the left.
            QTest::mouseClick(
                control, Qt::LeftButton, {},
                qobject_cast<QPushButton*>(control) ? control->rect().center() : QPoint(3, control->height() / 2));
            break;
        case Gesture::ArrowUp:
            // The arrows are child buttons of the spin, so the click has to go to the child and
            // not to the spin itself.
            QTest::mouseClick(static_cast<SpinButton*>(control)->UpButton(), Qt::LeftButton);
            break;
        case Gesture::ArrowDown:
            QTest::mouseClick(static_cast<SpinButton*>(control)->DownButton(), Qt::LeftButton);
            break;
        case Gesture::KeyDown:
            control->setFocus();
            // The key goes to the edit, not the spin: this checks that the edit passes the arrow
            // on to its spin.
            QTest::keyClick(control, Qt::Key_Down);
            break;
    }
}

// Runs a whole table against one dialog, with a recorder attached in place of the model. The array
// is taken by reference so that N is deduced and the loop covers the whole table.
template <std::size_t N>
void CheckWires(QDialog& dialog, QtDialogView& view, const Wire (&wires)[N]) {
    RecordingEvents events;
    view.Attach(events);
    dialog.show();
    // The simulated clicks depend on positions inside the controls, so the window has to be shown
    // and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const Wire& wire : wires) {
        // Within the spins' ranges, so that a step changes the number.
        for (ControlId edit : {IDC_THREADS, IDC_RAD_BOUNCES, IDC_ADV_THREADS, IDC_ADV_RAD_BOUNCES,
                               IDC_ADV_RAD_AMBIENT_ABS, IDC_ADV_RAD_MAXLIGHT_ABS}) {
            // Set again before each wire, because earlier wires have typed or stepped: from 5 an
            // up step and a down step both have room. The list serves both dialogs, and Control
            // gives null for an edit the dialog at hand does not have.
            if (view.Control(edit)) view.SetText(edit, "5");
        }
        // Cleared after the texts are set and just before the gesture, so the list holds what this
        // wire caused and nothing from the one before.
        events.calls.clear();
        Perform(view, wire);
        std::string got;
        // Makes the failure readable, for example "[text 1027][spin 1034 -1]"; it stays empty if
        // nothing was reported.
        for (const std::string& call : events.calls) got += "[" + call + "]";
        // The lists must be equal, so an extra, repeated or misplaced event fails as well as a
        // missing one. The first wrong wire ends the check, and the rows after it are not tried.
        QVERIFY2(events.calls == wire.calls, ("control " + std::to_string(wire.control) + ": " + got).c_str());
    }
}

}  // namespace

class QtWiringTest : public QObject {
    Q_OBJECT

private slots:
    void TheMainWindowsControlsReachTheModel() {
        MainWindow window;
        CheckWires(window, window.View(), kMainWindowWires);
    }

    void TheAdvancedDialogsControlsReachTheModel() {
        AdvancedOptionsDialog dialog;
        CheckWires(dialog, dialog.View(), kAdvancedWires);
    }

    // What the model asks shows in the controls and is never reported back.
    void TheModelsRequestsShowInTheControls() {
        MainWindow window;
        RecordingEvents events;
        QtDialogView& view = window.View();
        view.Attach(events);
        window.show();
        // Waits for the window to be active and not just exposed, because
        // QApplication::focusWidget, read below, is tied to the active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The three escaped bytes are the euro sign, U+20AC, in UTF-8. The view takes and returns
        // UTF-8 while the control holds a QString, so the next two checks cover the conversion
        // both ways.
        view.SetText(IDC_GAME_DIR, "C:\\Korvane \xE2\x82\xAC");
        QCOMPARE(static_cast<QLineEdit*>(view.Control(IDC_GAME_DIR))->text(), QString::fromUtf8("C:\\Korvane \u20AC"));
        QCOMPARE(view.Text(IDC_GAME_DIR), std::string("C:\\Korvane \xE2\x82\xAC"));
        view.SetChecked(IDC_FULL_ARGHRAD, true);
        view.SetChecked(IDC_FAST_QRAD3, true);  // the model clears the others itself
        QVERIFY(view.IsChecked(IDC_FAST_QRAD3));
        // Unchecking has to work as a request of its own, since it is the model that clears the
        // other buttons.
        view.SetChecked(IDC_FULL_ARGHRAD, false);
        QVERIFY(!static_cast<QAbstractButton*>(view.Control(IDC_FULL_ARGHRAD))->isChecked());
        view.SetEnabled(IDC_START, false);
        QVERIFY(!view.Control(IDC_START)->isEnabled());
        view.SetEnabled(IDC_START, true);
        QVERIFY(view.Control(IDC_START)->isEnabled());
        // The text must not be empty here, or the check of the selection below would have nothing
        // to find.
        view.SetText(IDC_THREADS, "0");
        // Must both move the focus to the edit and select its whole text, so that the user's next
        // key replaces the refused value.
        view.FocusRefused(IDC_THREADS);
        QCOMPARE(QApplication::focusWidget(), view.Control(IDC_THREADS));
        QCOMPARE(static_cast<QLineEdit*>(view.Control(IDC_THREADS))->selectedText(), QStringLiteral("0"));
        // Covers all the requests made so far. QLineEdit emits textChanged for setText too, so a
        // view that passed that signal straight on would fail here.
        QCOMPARE(events.calls, std::vector<std::string>{});
        QCOMPARE(view.Control(IDC_GAME_DIR)->toolTip(),
                 QStringLiteral("The path to Korvane's data folder, e.g. C:\\Korvane\\data"));
        // In the model's lines: the path whole, the second sentence on its own line.
        QCOMPARE(view.Control(IDC_MOD_DIR)->toolTip(),
                 QStringLiteral("The path to the Korvane mod folder (optional), e.g. C:\\Korvane\\mymod\n"
                                "Compiled maps and textures will be copied here instead of Korvane's data folder."));
        QCOMPARE(window.windowTitle(), QStringLiteral("KV Wexel"));
        // True must map to Accepted; the result is read from the dialog itself, which was opened
        // with show and has no modal loop to return it.
        view.EndDialog(true);
        QCOMPARE(window.result(), int(QDialog::Accepted));
    }

    // The two dialogs have different default buttons, so both are tried, each with its own
    // recorder. The list must hold exactly the one click: Enter may not report a change of text or
    // a second button.
    void EnterInAFieldClicksTheDefaultButton() {
        MainWindow window;
        RecordingEvents events;
        window.View().Attach(events);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.View().Control(IDC_GAME_DIR)->setFocus();
        QTest::keyClick(window.View().Control(IDC_GAME_DIR), Qt::Key_Return);
        QCOMPARE(events.calls, std::vector<std::string>{"click 1001"});  // the map file's "Browse..."
        // Enter must be reported as a click and nothing more: QDialog's own accept would have
        // hidden the window.
        QVERIFY(window.isVisible());

        AdvancedOptionsDialog dialog;
        RecordingEvents advanced;
        dialog.View().Attach(advanced);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.View().Control(IDC_ADV_RAD_CHOP)->setFocus();
        QTest::keyClick(dialog.View().Control(IDC_ADV_RAD_CHOP), Qt::Key_Return);
        QCOMPARE(advanced.calls, std::vector<std::string>{"click 1"});  // OK
    }

    // Walks Qt's focus chain from the OK button and compares each stop with the expected control.
    // The chain also holds widgets that cannot take the focus, such as labels, and these are
    // stepped over.
    void TheTabOrderFollowsTheTemplates() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The start of the main window's order, from OK to the first compile choice; what follows
        // IDC_FULL_ARGHRAD is not compared.
        const ControlId expected[] = {kOkButton,           kCancelButton,       IDC_GAME_DIR,
                                      IDC_BROWSE_GAME_DIR, IDC_MOD_DIR,         IDC_BROWSE_MOD_DIR,
                                      IDC_MAPS_DIR,        IDC_BROWSE_MAPS_DIR, IDC_CONFIGURE_AND_COPY,
                                      IDC_MAP_FILE,        IDC_BROWSE_MAP_FILE, IDC_FULL_ARGHRAD};
        QWidget* widget = window.View().Control(kOkButton);
        for (ControlId id : expected) {
            QCOMPARE(widget, window.View().Control(id));
            // Steps at least once, to leave the control just compared, then on past widgets with
            // NoFocus. If an expected control had NoFocus itself, it would be skipped and the next
            // comparison would fail.
            do {
                widget = widget->nextInFocusChain();
            } while (widget->focusPolicy() == Qt::NoFocus);
        }

        // "Bugged Colors" stands last in the advanced dialog's template.
        AdvancedOptionsDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The focus chain is a ring, so what follows the last control is the first one: finding
        // the threads edit after "Bugged Colors" checks both ends of the order.
        QWidget* next = dialog.View().Control(IDC_ADV_BUGGED_COLORS)->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus) next = next->nextInFocusChain();
        QCOMPARE(next, dialog.View().Control(IDC_ADV_THREADS));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Advanced Compile Options"));
    }
};

// Makes the QApplication before any dialog is built, and runs the slots in the order they are
// declared.
QTEST_MAIN(QtWiringTest)
#include "qt_wiring_test.moc"
