// The windows' timer, set by its interval alone.
#pragma once

#include <QTimer>

namespace platform::forms {

// A timer set by its interval alone, as the windows' timers are: 0 stops it, a new interval
// starts a fresh wait of that length, and the interval it already runs at leaves its wait as
// it is, so a handler that sets it on every event cannot hold off the next tick.
class Timer : public QTimer {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr, Qt::TimerType type = Qt::CoarseTimer);

    void setTickInterval(int milliseconds);
    // The interval it runs at; 0 while stopped.
    int tickInterval() const { return isActive() ? interval() : 0; }
};

}  // namespace platform::forms
