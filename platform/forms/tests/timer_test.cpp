// The windows' timer set by its interval: stopping at 0, a fresh wait for a new interval, and the
// wait left alone when the interval it already runs at is set again.
#include "platform/forms/forms.h"

#include <QTest>

namespace forms = platform::forms;

namespace {

// Lets the timer's wait run down below its interval, so that a restart would show.
bool WaitPartWay(const forms::Timer& timer, int below) {
    return QTest::qWaitFor([&] { return timer.remainingTime() < below; }, 5000);
}

}  // namespace

class TimerTest : public QObject {
    Q_OBJECT
private slots:
    void setByItsIntervalAlone() {
        forms::Timer timer(nullptr, Qt::PreciseTimer);
        QCOMPARE(timer.timerType(), Qt::PreciseTimer);
        QVERIFY(!timer.isActive());
        QCOMPARE(timer.tickInterval(), 0);

        timer.setTickInterval(500);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.tickInterval(), 500);
        QVERIFY(!timer.isSingleShot());

        // The same interval again, as a handler sets it on every event: the wait runs on.
        QVERIFY(WaitPartWay(timer, 470));
        const int left = timer.remainingTime();
        timer.setTickInterval(500);
        QVERIFY2(timer.remainingTime() <= left, qPrintable(QString::number(timer.remainingTime())));

        // Another interval starts a fresh wait of that length.
        timer.setTickInterval(450);
        QCOMPARE(timer.tickInterval(), 450);
        QVERIFY2(timer.remainingTime() > 420, qPrintable(QString::number(timer.remainingTime())));

        for (const int stop : {0, -1}) {
            timer.setTickInterval(450);
            timer.setTickInterval(stop);
            QVERIFY(!timer.isActive());
            QCOMPARE(timer.tickInterval(), 0);
        }

        // A stopped timer starts at the interval it last had, as at any other.
        timer.setTickInterval(450);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.tickInterval(), 450);
    }
};

QTEST_MAIN(TimerTest)
#include "timer_test.moc"
