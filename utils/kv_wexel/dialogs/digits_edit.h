// An edit that takes only digits from the keyboard (pasted text is not
// filtered), for the integer fields.
#pragma once

#include <QtWidgets/QLineEdit>

#include <functional>

namespace kvwexel {

class DigitsEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DigitsEdit(QWidget* parent = nullptr);

    // The warning sound for a refused character; tests record it instead.
    std::function<void()> beep;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kvwexel
