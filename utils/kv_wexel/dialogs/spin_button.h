// An up-down pair of arrow buttons beside an edit (its buddy). It either
// sets the buddy's number within a range, or only reports its steps and
// leaves the value to its owner. The arrow keys in the buddy step it too.
#pragma once

#include <QtWidgets/QWidget>

#include "kv_wexel/dialogs/model/spin_rules.h"

class QLineEdit;
class QToolButton;

namespace kvwexel {

class SpinButton : public QWidget {
    Q_OBJECT
public:
    enum class Mode { SetsBuddyNumber, ReportsSteps };

    SpinButton(QLineEdit* buddy, Mode mode, QWidget* parent = nullptr);

    // A spin set up as the dialog's model says.
    SpinButton(QLineEdit* buddy, const SpinSetup& setup, QWidget* parent = nullptr);

    // The range of a spin that sets its buddy's number.
    void setRange(int low, int high);

    // One step up (delta > 0) or down, as a click on an arrow does.
    void stepBy(int delta);

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    // After every step, whatever the range: +1 up, -1 down.
    void stepped(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBuddyNumber(int delta);

    QLineEdit* buddy_;
    Mode mode_;
    QToolButton* up_;
    QToolButton* down_;
    int low_ = 0;
    int high_ = 100;
    int position_ = 0;
};

}  // namespace kvwexel
