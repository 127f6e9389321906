// The numeric edit, the digits edit and the spin button as a user meets them.
#include <QtGui/QClipboard>
#include <QtTest/QtTest>

#include <QtWidgets/QToolButton>

#include "kv_wexel/dialogs/numeric_edit.h"
#include "kv_wexel/dialogs/spin_button.h"

using namespace kvwexel;

namespace {

// The sign of steps picks the button and its size the number of clicks: -1 is one click down, 3 is
// three clicks up, and 0 clicks nothing.
void Spin(SpinButton* spin, int steps) {
    for (int i = 0; i < std::abs(steps); ++i) {
        QTest::mouseClick(steps < 0 ? spin->DownButton() : spin->UpButton(), Qt::LeftButton);
    }
}

// A decimal field as the dialogs set them up: no minus sign, 6 decimals.
struct NumericField {
    NumericEdit edit;
    int beeps = 0;

    // A typing limit of 0 sets no limit: the tests that pass it type a digit into an 8-character
    // text and get 9 characters. The callback counts in this very object, so each test reads its
    // own beeps.
    explicit NumericField(int typingLimit = 4) : edit({1, typingLimit, false, 6}) {
        edit.beep = [this] { ++beeps; };
        edit.show();
    }
    // The caret is set last because setText moves it to the end of the new text.
    void Set(const char* text, int caret) {
        edit.setText(QString::fromLatin1(text));
        edit.setCursorPosition(caret);
    }
    // Pastes through Ctrl+V rather than by a direct call, so the edit's key handling is tested
    // along with its paste rules.
    void Paste(const char* clipboard) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(clipboard));
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    }
};

}  // namespace

class WidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void TheNumericEditTypesOnlyNumbers() {
        NumericField f(0);
        QTest::keyClicks(&f.edit, QStringLiteral("1a.5+"));
        QCOMPARE(f.edit.text(), QStringLiteral("1.5"));
        QCOMPARE(f.beeps, 0);  // letters and plus are dropped silently
        // A second decimal separator, a space and the minus of either the main keys or the keypad
        // are refused with one beep each, which makes the 4 below.
        QTest::keyClick(&f.edit, Qt::Key_Period);
        QTest::keyClick(&f.edit, Qt::Key_Space);
        QTest::keyClick(&f.edit, Qt::Key_Minus);
        QTest::keyClick(&f.edit, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(f.edit.text(), QStringLiteral("1.5"));
        QCOMPARE(f.beeps, 4);
        // A keypad digit has a virtual-key code of its own, yet it has to count as a digit like
        // the digit row's.
        QTest::keyClick(&f.edit, Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(f.edit.text(), QStringLiteral("1.55"));
    }

    // The comma key types the decimal separator where the period key would
    // pass, and is refused where it would be.
    void TheNumericEditTakesACommaAsTheDecimalSeparator() {
        NumericField f;
        QTest::keyClicks(&f.edit, QStringLiteral("0,75"));
        QCOMPARE(f.edit.text(), QStringLiteral("0.75"));
        QCOMPARE(f.beeps, 0);
        // "0.75" already holds a separator, so this comma is refused with a beep.
        QTest::keyClick(&f.edit, Qt::Key_Comma);
        QCOMPARE(f.edit.text(), QStringLiteral("0.75"));
        QCOMPARE(f.beeps, 1);
        // Four characters without a separator: the number rules would let the comma through, so
        // only the typing limit stops it, and the beep count stays at 1.
        f.Set("1255", 4);
        QTest::keyClick(&f.edit, Qt::Key_Comma);  // the typing limit of 4 holds, silently
        QCOMPARE(f.edit.text(), QStringLiteral("1255"));
        QCOMPARE(f.beeps, 1);
    }

    void TheNumericEditLimitsDecimalsAndTyping() {
        NumericField f(0);
        f.Set("1.234567", 8);
        QTest::keyClick(&f.edit, Qt::Key_8);
        QCOMPARE(f.edit.text(), QStringLiteral("1.234567"));
        QCOMPARE(f.beeps, 1);
        // With the caret before the point the digit joins the whole part. The decimals stay at
        // six, so the same key that was just refused is now taken.
        f.edit.setCursorPosition(1);
        QTest::keyClick(&f.edit, Qt::Key_8);
        QCOMPARE(f.edit.text(), QStringLiteral("18.234567"));

        NumericField limited(4);
        limited.Set("0.0999998", 9);  // a shown value is not cut by the typing limit
        QCOMPARE(limited.edit.text(), QStringLiteral("0.0999998"));
        limited.Set("", 0);
        QTest::keyClicks(&limited.edit, QStringLiteral("12345"));
        QCOMPARE(limited.edit.text(), QStringLiteral("1234"));
    }

    void TheNumericEditPastesByItsRules() {
        NumericField f;
        // Leading spaces are skipped and the paste ends at the first character that cannot belong
        // to the number.
        f.Paste("  12.345abc");
        QCOMPARE(f.edit.text(), QStringLiteral("12.345"));
        f.Set("3.5", 3);
        // The "0" goes in after "3.5", then the point would be a second separator and ends the
        // paste there. The caret stands behind what was inserted, at 4.
        f.Paste("0.75");
        QCOMPARE(f.edit.text(), QStringLiteral("3.50"));
        QCOMPARE(f.edit.cursorPosition(), 4);
        f.Set("", 0);
        f.Paste("123456");  // past the typing limit of 4
        QCOMPARE(f.edit.text(), QStringLiteral("123456"));
        f.Set("", 0);
        // Seven decimals are cut to the six allowed, without a beep.
        f.Paste("9.1234567");
        QCOMPARE(f.edit.text(), QStringLiteral("9.123456"));
        QCOMPARE(f.beeps, 0);
        f.Set("", 0);
        // Nothing of either text can be pasted: the field takes no negative number, and "abc" does
        // not start with one. Each refusal beeps once and leaves the text empty.
        f.Paste("-5");
        f.Paste("abc");
        QCOMPARE(f.edit.text(), QString());
        QCOMPARE(f.beeps, 2);
        // Shift+Insert pastes too.
        QGuiApplication::clipboard()->setText(QStringLiteral("7"));
        QTest::keyClick(&f.edit, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(f.edit.text(), QStringLiteral("7"));
    }

    void AShiftedDigitKeyIsADigitKey() {
        NumericField f(0);
        f.Set("1.234567", 8);
        // Shift+1 on the digit row: refused as the seventh decimal digit.
        QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"));
        // The event carries no native key code, so the digit has to be found from Key_Exclam
        // itself. The beep is what proves it: a key taken for another character would leave the
        // same text, but silently.
        QApplication::sendEvent(&f.edit, &shifted);
        QCOMPARE(f.beeps, 1);
        QCOMPARE(f.edit.text(), QStringLiteral("1.234567"));
    }

    void TheDigitsEditRefusesOtherCharacters() {
        DigitsEdit edit;
        int beeps = 0;
        edit.beep = [&] { ++beeps; };
        // The letter, the space and the minus beep once each; the numeric edit drops a letter
        // silently.
        QTest::keyClicks(&edit, QStringLiteral("1x2 -3"));
        QCOMPARE(edit.text(), QStringLiteral("123"));
        QCOMPARE(beeps, 3);
    }

    void ASpinThatSetsItsBuddyStartsFromTheShownNumber() {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* spin = new SpinButton(edit, {2, 1, SpinKind::SetsBuddyNumber, 0, 16, 0}, &window);
        int reports = 0;
        QObject::connect(spin, &SpinButton::Stepped, [&] { ++reports; });
        edit->setText(QStringLiteral("15"));
        // The first click goes from 15 to the upper limit of 16; the other two change nothing but
        // are still reported.
        Spin(spin, 3);
        QCOMPARE(edit->text(), QStringLiteral("16"));
        edit->setText(QStringLiteral("99"));  // out of range: from the spin's own position
        // 99 is not taken as a start, so the step goes from the spin's last position, 16, to 15.
        Spin(spin, -1);
        QCOMPARE(edit->text(), QStringLiteral("15"));
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->text(), QStringLiteral("16"));
        // Three clicks up, one click down and one arrow key: every step reports, whether or not
        // the number changed.
        QCOMPARE(reports, 5);
    }

    void ASpinThatReportsLeavesItsBuddyAlone() {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* spin = new SpinButton(edit, {2, 1, SpinKind::ReportsSteps, 0, 49, 0}, &window);
        std::vector<int> reports;
        QObject::connect(spin, &SpinButton::Stepped, [&](int delta) { reports.push_back(delta); });
        edit->setText(QStringLiteral("7"));
        // Only the deltas go out; working out a new text is left to whoever listens to Stepped.
        Spin(spin, 2);
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(edit->text(), QStringLiteral("7"));
        QCOMPARE(reports, (std::vector<int>{1, 1, -1}));
        QVERIFY(spin->UpButton()->autoRepeat());
    }
};

// QTEST_MAIN supplies the main that runs the private slots as tests. The moc file has to be
// included here because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
