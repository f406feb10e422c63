/*
 * Steps a number held in a line edit, from presses on two painted arrows or from Up and Down keys
 * caught by an event filter on the edit. Each of these ends in Step(), which reads the edit again,
 * adds the delta, clamps and writes back. A mouse press also starts a timer that goes on stepping
 * until the left button is released.
 */
#include "UpDown.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int RepeatDelayMs = 400; // before an arrow held down starts repeating
constexpr int RepeatIntervalMs = 80;

} // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent), repeat_(new QTimer(this)) {
    // A click never takes the focus from the box, so typing goes on where it was.
    setFocusPolicy(Qt::NoFocus);
    connect(repeat_, &QTimer::timeout, this, &TUpDown::Repeat);
}

void TUpDown::SetAssociate(QLineEdit* box) {
    // box_ is a QPointer, so an edit destroyed in the meantime reads as null here.
    if (box_)
        box_->removeEventFilter(this);
    box_ = box;
    if (box_)
        box_->installEventFilter(this);
}

void TUpDown::Step(int delta) {
    if (box_) {
        bool isNumber = false;
        const int typed = box_->text().trimmed().toInt(&isNumber);
        if (isNumber)
            position_ = typed;
    }
    // Added in 64 bits, so a typed number at the int limit cannot overflow before the clamp. With
    // 0..100, a typed 250 stepped down is 249 and becomes 100. std::clamp needs min_ to be no
    // greater than max_.
    position_ = static_cast<int>(
        std::clamp(static_cast<qint64>(position_) + delta, qint64(min_), qint64(max_)));
    if (box_)
        box_->setText(QString::number(position_));
}

QRect TUpDown::ArrowRect(Arrow arrow) const {
    // An odd height gives its spare row to the lower arrow: 21 splits into 10 and 11.
    const int half = height() / 2;
    return arrow == Arrow::Up ? QRect(0, 0, width(), half)
                              : QRect(0, half, width(), height() - half);
}

void TUpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = ArrowRect(Arrow::Up).contains(event->position().toPoint()) ? Arrow::Up : Arrow::Down;
    Step(pressed_ == Arrow::Up ? 1 : -1);
    repeat_->start(RepeatDelayMs);
    update();
}

void TUpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed_ = Arrow::None;
    repeat_->stop();
    update();
}

void TUpDown::Repeat() {
    if (pressed_ == Arrow::None) {
        repeat_->stop();
        return;
    }
    // The first tick came after the long delay; from here on the short interval holds.
    repeat_->setInterval(RepeatIntervalMs);
    Step(pressed_ == Arrow::Up ? 1 : -1);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the box may be half destroyed when its last events come through here.
    if (event->type() == QEvent::KeyPress && watched == box_ && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // Returning true keeps the key from the edit itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (const Arrow arrow : {Arrow::Up, Arrow::Down}) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = ArrowRect(arrow);
        button.state |= pressed_ == arrow ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter, this);

        QStyleOption sign;
        sign.initFrom(this);
        sign.rect = button.rect.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(arrow == Arrow::Up ? QStyle::PE_IndicatorArrowUp
                                                  : QStyle::PE_IndicatorArrowDown,
                               &sign, &painter, this);
    }
}
