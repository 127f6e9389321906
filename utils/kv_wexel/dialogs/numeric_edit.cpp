#include "kv_wexel/dialogs/numeric_edit.h"

#include <QtCore/QLocale>
#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <memory>

#include "kv_wexel/dialogs/virtual_keys.h"

namespace kvwexel {

void NumericEdit::ReadLocaleCharacters() {
    const QLocale locale = QLocale::system();
    const NumericRules rules =
        RulesOfLocale(locale.decimalPoint().toStdU16String(), locale.negativeSign().toStdU16String());
    SharedNumericCharacters().chDecimalSeparator = rules.chDecimalSeparator;
    SharedNumericCharacters().chNegativeSign = rules.chNegativeSign;
}

void NumericEdit::setUp(const NumericFieldSetup& setup) {
    setTypingLimit(setup.typingLimit);
    bAllowNegative = setup.allowNegative;
    nMaxDecimals = static_cast<std::int8_t>(setup.maxDecimals);
}

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent), beep([] { QApplication::beep(); }) {
    // A dropped text would pass by the rules.
    setAcceptDrops(false);
}

NumericRules NumericEdit::rules() const { return NumericEditRules(bAllowNegative, nMaxDecimals); }

Selection NumericEdit::selection() const {
    if (!hasSelectedText()) {
        return {cursorPosition(), cursorPosition()};
    }
    return {selectionStart(), selectionEnd()};
}

void NumericEdit::keyPressEvent(QKeyEvent* event) {
    const bool controlDown = event->modifiers() & Qt::ControlModifier;
    switch (FilterNumericKey(text().toStdU16String(), selection(), VirtualKeyOf(*event), controlDown, rules())) {
    case KeyDecision::Refuse:
        beep();
        event->accept();
        return;
    case KeyDecision::Swallow:
        event->accept();
        return;
    case KeyDecision::Pass:
        break;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteNumber();
        event->accept();
        return;
    }
    if (exceedsTypingLimit(*event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool NumericEdit::exceedsTypingLimit(const QKeyEvent& event) const {
    if (typingLimit_ <= 0 || !TypesCharacter(event)) {
        return false;
    }
    return text().size() - selectedText().size() + event.text().size() > typingLimit_;
}

void NumericEdit::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The menu's paste goes through the paste rules too.
    if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        paste->disconnect();
        connect(paste, &QAction::triggered, this, &NumericEdit::pasteNumber);
    }
    menu->exec(event->globalPos());
}

void NumericEdit::mouseReleaseEvent(QMouseEvent* event) {
    // X11's middle-click paste of the selection follows the paste rules.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        pasteText(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void NumericEdit::pasteNumber() { pasteText(QGuiApplication::clipboard()->text()); }

void NumericEdit::pasteText(const QString& clipboard) {
    const std::optional<PasteResult> pasted =
        PasteNumber(text().toStdU16String(), selection(), clipboard.toStdU16String(), rules());
    if (!pasted) {
        beep();
        return;
    }
    setText(QString::fromStdU16String(pasted->text));
    setCursorPosition(pasted->caret);
}

}  // namespace kvwexel
