// An up-down pair of arrow buttons beside an edit (its buddy), set up as the
// dialog's model says: a spin that sets its buddy's number steps it by the
// model's rule (spin_rules.h); every spin reports its steps. The arrow keys
// in the buddy step it too.
#pragma once

#include <QtWidgets/QWidget>

#include "kv_wexel/dialogs/model/spin_rules.h"

class QLineEdit;
class QToolButton;

namespace kvwexel {

class SpinButton : public QWidget {
    Q_OBJECT
public:
    SpinButton(QLineEdit* buddy, const SpinSetup& setup, QWidget* parent = nullptr);

    // One step up (delta > 0) or down, as a click on an arrow does.
    void StepBy(int delta);

    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

signals:
    // After every step, whatever the range: +1 up, -1 down.
    void Stepped(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* buddy_;
    SpinSetup setup_;
    QToolButton* up_;
    QToolButton* down_;
    int position_;
};

}  // namespace kvwexel
