/*
 * Stacks two arrow buttons beside an edit and turns clicks, and the Up and Down keys caught from
 * that edit, into steps. Both ways end in StepBy, which updates the number where the setup asks
 * for it and then emits Stepped.
 */
#include "kv_wexel/dialogs/spin_button.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace kvwexel {
namespace {

QToolButton* MakeArrow(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Keeps the focus where it was, such as in the edit, while the arrows are clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    return button;
}

}  // namespace

SpinButton::SpinButton(QLineEdit* buddy, const SpinSetup& setup, QWidget* parent)
    : QWidget(parent), buddy_(buddy), setup_(setup), position_(setup.position) {
    up_ = MakeArrow(Qt::UpArrow, this);
    down_ = MakeArrow(Qt::DownArrow, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
    connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
    buddy_->installEventFilter(this);
    setFixedHeight(buddy_->sizeHint().height());
    // Three quarters of the height, but at least 16: a height of 24 gives 18, one of 20 gives 15
    // and is raised to 16.
    setFixedWidth(std::max(16, buddy_->sizeHint().height() * 3 / 4));
}

void SpinButton::StepBy(int delta) {
    if (setup_.kind == SpinKind::SetsBuddyNumber) {
        const BuddyStep step = StepBuddyNumber(setup_, position_, buddy_->text().toStdString(), delta);
        position_ = step.position;
        // setText does not raise textEdited, so listeners to that signal learn of the step through
        // Stepped, emitted once the new text is in place.
        if (step.show) buddy_->setText(QString::number(step.position));
    }
    emit Stepped(delta < 0 ? -1 : 1);
}

bool SpinButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            StepBy(key == Qt::Key_Up ? 1 : -1);
            // Swallows the key so the edit does not handle it as well; with the spin disabled the
            // key goes through.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kvwexel
