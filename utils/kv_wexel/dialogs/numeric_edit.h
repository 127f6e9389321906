// The single-line edit of the dialogs' decimal fields: only decimal numbers
// can be typed or pasted (rules in numeric_input.h).
#pragma once

#include <QtWidgets/QLineEdit>

#include <cstdint>
#include <functional>

#include "kv_wexel/dialogs/model/numeric_input.h"
#include "kv_wexel/dialogs/model/spin_rules.h"

namespace kvwexel {

class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericEdit(QWidget* parent = nullptr);

    bool bAllowNegative = true;
    std::int8_t nMaxDecimals = 6;

    // Reads the separator and sign of every instance from the user's
    // locale; once, at start-up.
    static void ReadLocaleCharacters();

    // The typing limit, sign and decimals the dialog's model gives the field.
    void setUp(const NumericFieldSetup& setup);

    // The most characters that typing may leave in the field. Unlike
    // QLineEdit's maximum length it never cuts a text that is set or pasted.
    void setTypingLimit(int characters) { typingLimit_ = characters; }

    // Pastes the clipboard's text by the paste rules.
    void pasteNumber();

    // The warning sound; tests record it instead.
    std::function<void()> beep;

    NumericRules rules() const;
    Selection selection() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pasteText(const QString& clipboard);
    bool exceedsTypingLimit(const QKeyEvent& event) const;

    int typingLimit_ = 0;  // 0: no limit
};

}  // namespace kvwexel
