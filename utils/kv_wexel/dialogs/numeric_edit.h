// The single-line edit of the dialogs' decimal fields: it asks the model's
// rules (edit_rules.h) about every key and paste and carries out the answer.
#pragma once

#include <QtWidgets/QLineEdit>

#include <functional>

#include "kv_wexel/dialogs/model/edit_rules.h"
#include "kv_wexel/dialogs/model/spin_rules.h"

namespace kvwexel {

class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    // An edit set up as the dialog's model says.
    NumericEdit(const NumericFieldSetup& setup, QWidget* parent = nullptr);

    // Reads the separator and sign of every instance from the user's
    // locale; once, at start-up.
    static void ReadLocaleCharacters();

    // Pastes the clipboard's text by the paste rules.
    void PasteNumber();

    // The warning sound; tests record it instead.
    std::function<void()> beep;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    NumericRules Rules() const;
    EditState State() const;
    void PasteText(const QString& clipboard);

    NumericFieldSetup setup_;
};

// An edit of the integer fields: it asks the model's rule about every
// character typed.
class DigitsEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DigitsEdit(QWidget* parent = nullptr);

    // The warning sound for a refused character; tests record it instead.
    std::function<void()> beep;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// An edit's text and selection as the model's rules take them.
EditState EditStateOf(const QLineEdit& edit);

}  // namespace kvwexel
