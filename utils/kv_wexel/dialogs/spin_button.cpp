#include "kv_wexel/dialogs/spin_button.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

#include "kv_wexel/dialogs/model/number_text.h"

namespace kvwexel {
namespace {

QToolButton* MakeArrow(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    return button;
}

}  // namespace

SpinButton::SpinButton(QLineEdit* buddy, Mode mode, QWidget* parent)
    : QWidget(parent), buddy_(buddy), mode_(mode) {
    up_ = MakeArrow(Qt::UpArrow, this);
    down_ = MakeArrow(Qt::DownArrow, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
    buddy_->installEventFilter(this);
    setFixedHeight(buddy_->sizeHint().height());
    setFixedWidth(std::max(16, buddy_->sizeHint().height() * 3 / 4));
}

SpinButton::SpinButton(QLineEdit* buddy, const SpinSetup& setup, QWidget* parent)
    : SpinButton(buddy, setup.kind == SpinKind::SetsBuddyNumber ? Mode::SetsBuddyNumber : Mode::ReportsSteps,
                 parent) {
    if (mode_ == Mode::SetsBuddyNumber) {
        setRange(setup.low, setup.high);
    }
}

void SpinButton::setRange(int low, int high) {
    low_ = low;
    high_ = high;
    position_ = std::clamp(position_, low_, high_);
}

void SpinButton::stepBy(int delta) {
    if (mode_ == Mode::SetsBuddyNumber) {
        setBuddyNumber(delta);
    }
    emit stepped(delta < 0 ? -1 : 1);
}

// Starts from the buddy's number when it is one within the range, else from
// the spin's own position; stops at the ends of the range.
void SpinButton::setBuddyNumber(int delta) {
    const std::optional<std::int32_t> shown = ParseIntegerText(buddy_->text().toStdString());
    if (shown && *shown >= low_ && *shown <= high_) {
        position_ = *shown;
    }
    const int next = std::clamp(position_ + (delta < 0 ? -1 : 1), low_, high_);
    if (next != position_) {
        position_ = next;
        buddy_->setText(QString::number(next));
    }
}

bool SpinButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kvwexel
