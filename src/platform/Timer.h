#pragma once

#include "Application.h"

#include <QObject>

class QTimer;

// The windows' timer. An interval of 0 or less never ticks, so a zero delay in the store
// stops the refresh instead of spinning. Setting the interval it already has leaves the running
// period alone, as the main window sets it again every second while minimised; a different
// one restarts it. Setting an interval never enables a disabled timer; enabling starts a fresh
// period.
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
