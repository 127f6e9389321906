// The advanced compile options dialog driven as a user drives it.
#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include "kv_wexel/core/tests/recording_ui.h"
#include "kv_wexel/dialogs/advanced_options_dialog.h"
#include "kv_wexel/dialogs/tests/dialog_harness.h"

using namespace kvwexel;
using namespace kvwexel_test;

namespace {

// One shown dialog with the recorder of its messages. The recorder is declared first, so it exists
// before the dialog is built and is destroyed after it.
struct DialogHarness {
    RecordingUi ui;
    std::unique_ptr<AdvancedOptionsDialog> dialog;

    explicit DialogHarness(const CompileSettings& values = {}, bool fastMode = false) {
        dialog = std::make_unique<AdvancedOptionsDialog>(values, fastMode, ui);
        dialog->show();
        // The tests check the focus widget, which needs an active window.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    }
    // The cast is unchecked: the field has to name a line edit.
    QLineEdit* edit(const char* field) const { return static_cast<QLineEdit*>(dialog->control(field)); }
    QAbstractButton* button(const char* name) const { return static_cast<QAbstractButton*>(dialog->control(name)); }
    // Clicks the field's spin, downward for a negative count, and returns the text then shown. The
    // clicks add up over calls on the same harness.
    QString stepped(const char* field, int steps) {
        Spin(dialog->spin(field), steps);
        return edit(field)->text();
    }
    // Empty when nothing was reported, so a comparison fails instead of reading the back of an
    // empty vector.
    std::string lastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
};

}  // namespace

class AdvancedDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Values go in through the constructor and come back through OK. The stored 5 checks its box,
    // and since a checked box is read back as 1, the flag leaves as 1. The float 0.25 is exact in
    // binary, so both its text and its value compare equal.
    void showsTheValuesCopiedIn() {
        CompileSettings values;
        values.nRadChop = 512;
        values.fRadAmbient = 0.25f;
        values.bNoWeld = 1;
        values.bVerbose = 5;  // a stored 5 still counts as true
        DialogHarness h(values);
        QCOMPARE(h.dialog->windowTitle(), QStringLiteral("Advanced Compile Options"));
        QCOMPARE(h.edit("nRadChop")->text(), QStringLiteral("512"));
        QCOMPARE(h.edit("fRadAmbient")->text(), QStringLiteral("0.25"));
        QVERIFY(static_cast<QCheckBox*>(h.dialog->control("bNoWeld"))->isChecked());
        QVERIFY(static_cast<QCheckBox*>(h.dialog->control("bVerbose"))->isChecked());
        QVERIFY(!static_cast<QCheckBox*>(h.dialog->control("bNoCSG"))->isChecked());
        Click(h.button("OK"));
        QCOMPARE(h.dialog->values().bVerbose, 1);
        QCOMPARE(h.dialog->values().fRadAmbient, 0.25f);
    }

    // Steps that would pass a bound stop on it: 250 less 16 would be 234 and becomes 240, while
    // 250 plus 16 gives 266. The large counts run into the upper bounds, such as 300 steps that
    // end at 255. Repeated lines on one field continue from the value the line before left:
    // fRadAmbient is first held at 0, then rises by three hundredths.
    void theSpinsStepTheirValuesWithinTheirBounds() {
        CompileSettings values;
        values.nSurfaceChop = 250;
        values.nRadChopWarp = 1000;
        DialogHarness h(values);
        QCOMPARE(h.stepped("nSurfaceChop", -1), QStringLiteral("240"));
        // Puts 250 back, as the step before left 240, from which a step up would give 256.
        h.edit("nSurfaceChop")->setText(QStringLiteral("250"));
        QCOMPARE(h.stepped("nSurfaceChop", 1), QStringLiteral("266"));
        QCOMPARE(h.stepped("nRadChopSky", -1), QStringLiteral("0"));
        QCOMPARE(h.stepped("nRadChopSky", 1), QStringLiteral("32"));
        QCOMPARE(h.stepped("nRadChopWarp", 1), QStringLiteral("1024"));
        QCOMPARE(h.stepped("nRadChop", -4), QStringLiteral("32"));
        QCOMPARE(h.stepped("fRadAmbient", -1), QStringLiteral("0"));
        QCOMPARE(h.stepped("fRadAmbient", 3), QStringLiteral("0.03"));
        QCOMPARE(h.stepped("fRadMaxlight", 250), QStringLiteral("2"));
        QCOMPARE(h.stepped("fRadRadmin", 2), QStringLiteral("0.002"));
        QCOMPARE(h.stepped("nRadMaxlightAbs", 300), QStringLiteral("255"));
        QCOMPARE(h.stepped("nRadAmbientAbs", -1), QStringLiteral("0"));
        QVERIFY(h.ui.messages.empty());
    }

    // Seventeen steps of 0.05 take the scale from 1 to 0.15. The rounding errors of single
    // precision add up, so the next shows 0.0999998 instead of 0.1, and the one after, just under
    // 0.05, is raised to the minimum.
    void theLightingScaleStepsDownToItsMinimum() {
        DialogHarness h;
        QString shown;
        for (int i = 0; i < 17; ++i) {
            shown = h.stepped("fRadScale", -1);
        }
        QCOMPARE(shown, QStringLiteral("0.15"));
        QCOMPARE(h.stepped("fRadScale", -1), QStringLiteral("0.0999998"));
        QCOMPARE(h.stepped("fRadScale", -1), QStringLiteral("0.05"));
        QCOMPARE(h.stepped("fRadScale", -1), QStringLiteral("0.05"));
    }

    // The minimum of 0.05 binds the spin and not the typing: a typed 0 is taken and even accepted
    // by OK. From 0 a step up lands on 0.05 by adding, and a step down lands there because it is
    // raised to the minimum.
    void aTypedZeroScaleIsKeptUntilTheNextStep() {
        DialogHarness h;
        Retype(h.edit("fRadScale"), QStringLiteral("0"));
        QCOMPARE(h.dialog->values().fRadScale, 0.0f);
        QCOMPARE(h.stepped("fRadScale", 1), QStringLiteral("0.05"));
        Retype(h.edit("fRadScale"), QStringLiteral("0"));
        QCOMPARE(h.stepped("fRadScale", -1), QStringLiteral("0.05"));
        Retype(h.edit("fRadScale"), QStringLiteral("0"));
        Click(h.button("OK"));
        QCOMPARE(h.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(h.dialog->values().fRadScale, 0.0f);
    }

    // OK gives the first message. After that each character typed in the decimal field commits the
    // dialog again and meets the zero threads, so "2" and "5" bring the count to three. The
    // decimal itself is still taken, as 25.
    void zeroThreadsStayRefusedWhileOtherDecimalsAreTyped() {
        DialogHarness h;
        Retype(h.edit("nCompileThreads"), QStringLiteral("0"));
        Click(h.button("OK"));
        QCOMPARE(h.lastMessage(), std::string("Please enter an integer between 1 and 64."));
        QVERIFY(h.dialog->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(h.edit("nCompileThreads")));
        Retype(h.edit("fRadEntScale"), QStringLiteral("2"));
        // Keys are sent to the edit named here wherever the focus is, so the 5 lands behind the 2.
        QTest::keyClicks(h.edit("fRadEntScale"), QStringLiteral("5"));
        QCOMPARE(h.ui.messages.size(), std::size_t(3));
        QCOMPARE(h.lastMessage(), std::string("Please enter an integer between 1 and 64."));
        QCOMPARE(h.dialog->values().fRadEntScale, 25.0f);
    }

    // 2000 lies above the upper bound of all four fields. A fresh dialog per case keeps one
    // refusal from showing up in the next.
    void refusedIntegersNameTheirBounds() {
        const std::pair<const char*, const char*> cases[] = {
            {"nRadBounces", "Please enter an integer between 0 and 16."},
            {"nRadChop", "Please enter an integer between 32 and 1024."},
            {"nRadAmbientAbs", "Please enter an integer between 0 and 128."},
            {"nSurfaceChop", "Please enter an integer between 240 and 1024."},
        };
        for (const auto& [field, message] : cases) {
            DialogHarness h;
            Retype(h.edit(field), QStringLiteral("2000"));
            Click(h.button("OK"));
            QCOMPARE(h.lastMessage(), std::string(message));
            // Rejected is also the result of a dialog that has not ended, so this checks that OK
            // did not accept it.
            QCOMPARE(h.dialog->result(), int(QDialog::Rejected));
        }
    }

    // The patch size nRadChop becomes 1024 in fast mode and 128 otherwise, and shows in its edit
    // before OK. The other options return to their defaults, threads from 16 to 4 for instance,
    // while GameDir and the compile type are no options and have to survive the reset.
    void resetDefaultsFollowsTheFastMode() {
        CompileSettings values;
        values.GameDir = "C:\\Korvane\\data";
        values.nCompileType = FastQrad3;
        values.nCompileThreads = 16;
        values.bNoWeld = 1;
        values.fRadScale = 3.0f;
        values.nRadChopSky = 64;
        for (bool fast : {true, false}) {
            DialogHarness h(values, fast);
            Click(h.button("ResetDefaults"));
            QCOMPARE(h.edit("nRadChop")->text(), fast ? QStringLiteral("1024") : QStringLiteral("128"));
            QCOMPARE(h.edit("nCompileThreads")->text(), QStringLiteral("4"));
            Click(h.button("OK"));
            CompileSettings expected = WithDefaultOptions(values, fast);
            QCOMPARE(h.dialog->values().nCompileThreads, 4);
            QCOMPARE(h.dialog->values().bNoWeld, 0);
            QCOMPARE(h.dialog->values().fRadScale, 1.0f);
            QCOMPARE(h.dialog->values().nRadChopSky, 0);
            QCOMPARE(h.dialog->values().nRadChop, expected.nRadChop);
            QCOMPARE(h.dialog->values().GameDir, values.GameDir);
            QCOMPARE(h.dialog->values().nCompileType, std::int32_t(FastQrad3));
        }
    }

    void buggedColorsIsLastInTheTabOrder() {
        DialogHarness h;
        QWidget* last = h.dialog->control("bBuggedColors");
        // The focus chain is a ring, so the widget after the last is the first. Widgets that
        // refuse the focus, such as the spins' arrows, are stepped over, or they would be taken
        // for the next stop.
        QWidget* next = last->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus) {
            next = next->nextInFocusChain();
        }
        QCOMPARE(next, h.dialog->control("nCompileThreads"));
        QVERIFY(static_cast<QPushButton*>(h.dialog->control("OK"))->isDefault());
    }
};

// Supplies main(), which creates the application and runs the private slots as tests. The .moc has
// to be included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(AdvancedDialogTest)
#include "advanced_dialog_test.moc"
