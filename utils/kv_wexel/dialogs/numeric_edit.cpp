/*
 * Carries out the model's decisions on keys and pastes inside Qt line edits. A key press is first
 * judged against the text and selection as they stand, then checked for the paste shortcut and the
 * typing limit, and only then handed to QLineEdit. The shortcut, the context menu and the middle
 * click all end in PasteText, so one set of rules covers them. Positions cross between Qt's UTF-16
 * and the model's UTF-8 on the way in and out.
 */
#include "kv_wexel/dialogs/numeric_edit.h"

#include <QtCore/QLocale>
#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <memory>

#include "kv_wexel/dialogs/qt_keys.h"

namespace kvwexel {
namespace {

// The UTF-8 position of a position in the edit's UTF-16 text, and back.
std::size_t Utf8Position(const QString& text, int position) {
    // Counts the bytes of the text before the position: after "é" the UTF-16 position is 1 but the
    // UTF-8 position is 2.
    return static_cast<std::size_t>(text.left(position).toUtf8().size());
}

int Utf16Position(const std::string& text, std::size_t position) {
    return static_cast<int>(QString::fromStdString(text.substr(0, position)).size());
}

}  // namespace

EditState EditStateOf(const QLineEdit& edit) {
    const QString text = edit.text();
    // Without a selection, start and end are both the caret.
    const int start = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const int end = edit.hasSelectedText() ? edit.selectionEnd() : edit.cursorPosition();
    return {text.toStdString(), Utf8Position(text, start), Utf8Position(text, end)};
}

void NumericEdit::ReadLocaleCharacters() {
    const QLocale locale = QLocale::system();
    // Stored in shared characters, not in one edit, which is why this function is static.
    SharedNumericCharacters() =
        CharactersOfLocale(locale.decimalPoint().toStdString(), locale.negativeSign().toStdString());
}

NumericEdit::NumericEdit(const NumericFieldSetup& setup, QWidget* parent)
    : QLineEdit(parent), beep([] { QApplication::beep(); }), setup_(setup) {
    // A dropped text would pass by the rules.
    setAcceptDrops(false);
}

NumericRules NumericEdit::Rules() const { return NumericEditRules(setup_.allowNegative, setup_.maxDecimals); }

EditState NumericEdit::State() const { return EditStateOf(*this); }

void NumericEdit::keyPressEvent(QKeyEvent* event) {
    const EditState state = State();
    switch (FilterNumericKey(state, EditKeyOf(*event), Rules())) {
        case KeyDecision::Refuse:
            beep();
            event->accept();
            return;
        case KeyDecision::Swallow:
            event->accept();
            return;
        // The rules' separator is inserted in place of the key's own character. If it would exceed
        // the typing limit, the key is dropped without a sound.
        case KeyDecision::TypeSeparator:
            if (const std::string separator = Rules().decimalSeparator;
                !ExceedsTypingLimit(state, separator, setup_.typingLimit)) {
                insert(QString::fromStdString(separator));
            }
            event->accept();
            return;
        case KeyDecision::Pass:
            break;
    }
    // Caught before QLineEdit sees the key, since its own paste would insert the clipboard
    // unfiltered.
    if (event->matches(QKeySequence::Paste)) {
        PasteNumber();
        event->accept();
        return;
    }
    if (ExceedsTypingLimit(state, TypedText(*event), setup_.typingLimit)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumericEdit::contextMenuEvent(QContextMenuEvent* event) {
    // createStandardContextMenu leaves ownership to the caller, so the pointer frees the menu
    // after it closes.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The menu's paste goes through the paste rules too.
    if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // Without this, QLineEdit's own paste would run as well as ours.
        paste->disconnect();
        connect(paste, &QAction::triggered, this, &NumericEdit::PasteNumber);
    }
    menu->exec(event->globalPos());
}

void NumericEdit::mouseReleaseEvent(QMouseEvent* event) {
    // X11's middle-click paste of the selection follows the paste rules.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        PasteText(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void NumericEdit::PasteNumber() { PasteText(QGuiApplication::clipboard()->text()); }

void NumericEdit::PasteText(const QString& clipboard) {
    // The qualified name is needed because the member PasteNumber hides the model's function.
    const std::optional<PasteResult> pasted = kvwexel::PasteNumber(State(), clipboard.toStdString(), Rules());
    if (!pasted) {
        beep();
        return;
    }
    // setText moves the caret to the end, so the caret is placed afterwards, converted from its
    // UTF-8 position.
    setText(QString::fromStdString(pasted->text));
    setCursorPosition(Utf16Position(pasted->text, pasted->caret));
}

DigitsEdit::DigitsEdit(QWidget* parent) : QLineEdit(parent), beep([] { QApplication::beep(); }) {}

void DigitsEdit::keyPressEvent(QKeyEvent* event) {
    // Judges the characters the key would type, not its code; a key that is not refused goes on to
    // QLineEdit.
    if (FilterDigitsKey(TypedText(*event)) == KeyDecision::Refuse) {
        beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace kvwexel
