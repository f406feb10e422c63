#pragma once

#include "Application.h"

#include <QObject>

class QTimer;

// A timer with the rules the program is written for: an interval of 0 never ticks; setting
// the interval it already has leaves the running period alone, a different one restarts it;
// setting an interval never enables a disabled timer; enabling starts a fresh period.
class TTimer : public QObject {
public:
    explicit TTimer(QObject* owner, int interval = 1000, bool enabled = true);

    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);

    TNotifyEvent OnTimer;

private:
    void Restart();

    QTimer* timer_;
    int interval_;
    bool enabled_;
};
