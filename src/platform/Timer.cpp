/*
 * Forwards a QTimer's ticks to OnTimer when it is set. Both setters ignore an unchanged value and
 * otherwise go through Restart.
 */
#include "Timer.h"

#include <QTimer>

TTimer::TTimer(QObject* owner, int interval, bool enabled)
    : QObject(owner), timer_(new QTimer(this)), interval_(interval), enabled_(enabled) {
    // Precise, so a one-second clock never shows the same second twice or skips one.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (OnTimer)
            OnTimer(this);
    });
    Restart();
}

void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    Restart();
}

void TTimer::SetEnabled(bool value) {
    if (value == enabled_)
        return;
    enabled_ = value;
    Restart();
}

// Starting a running QTimer begins a new period: changing 1000 to 5000 puts the next tick 5000 ms
// from now.
void TTimer::Restart() {
    if (enabled_ && interval_ > 0)
        timer_->start(interval_);
    else
        timer_->stop();
}
