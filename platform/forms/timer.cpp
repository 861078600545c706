// The windows' timer, set by its interval alone.
#include "platform/forms/timer.h"

namespace platform::forms {

Timer::Timer(QObject* parent, Qt::TimerType type) : QTimer(parent) {
    setTimerType(type);
}

void Timer::setTickInterval(int milliseconds) {
    if (milliseconds <= 0) {
        stop();
        return;
    }
    if (isActive() && interval() == milliseconds) {
        return;
    }
    start(milliseconds);
}

}  // namespace platform::forms
