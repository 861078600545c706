// What escapes an event handler, a slot or a timer becomes the run-time error message and the
// end of the program, whatever kind of exception it is and whichever way the event came.
#include "platform/forms/application.h"

#include "platform/core/checked.h"
#include "platform/forms/forms.h"

#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <new>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#define VARN_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARN_LEAK_CHECKS 1
#endif
#endif
#ifdef VARN_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Qt's widget code is built without exceptions, so one that unwinds through it leaves that
// event's objects behind. The program ends right after such an error; in the test, the leak
// check passes over what that one delivery leaves.
class QtFramesLeak {
public:
    QtFramesLeak() {
#ifdef VARN_LEAK_CHECKS
        __lsan_disable();
#endif
    }
    ~QtFramesLeak() {
#ifdef VARN_LEAK_CHECKS
        __lsan_enable();
#endif
    }
    QtFramesLeak(const QtFramesLeak&) = delete;
    QtFramesLeak& operator=(const QtFramesLeak&) = delete;
};

using Throw = std::function<void()>;

// A receiver whose handler for the user event throws what it is told to.
class Thrower : public QObject {
public:
    Throw toThrow;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            toThrow();
        }
        return QObject::event(event);
    }
};

}  // namespace

Q_DECLARE_METATYPE(Throw)

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void anExceptionFromAnyHandlerEndsInTheMessage_data();
    void anExceptionFromAnyHandlerEndsInTheMessage();
    void aLoadThatThrowsIsReportedToo();
    void aGuardedStepStopsAtAnOverflowOverItsWindow_data();
    void aGuardedStepStopsAtAnOverflowOverItsWindow();

private:
    QStringList messages_;
    QList<QWidget*> over_;
    int ends_ = 0;
};

void ApplicationTest::init() {
    messages_.clear();
    over_.clear();
    ends_ = 0;
    platform::forms::SetMessageBoxHandler(
        [this](QWidget* over, const QString& text, const QString&) {
            messages_ << text;
            over_ << over;
        });
    platform::forms::SetEndProgramHandler([this] { ++ends_; });
}

void ApplicationTest::cleanup() {
    platform::forms::SetMessageBoxHandler({});
    platform::forms::SetEndProgramHandler({});
}

void ApplicationTest::anExceptionFromAnyHandlerEndsInTheMessage_data() {
    QTest::addColumn<Throw>("toThrow");
    QTest::addColumn<QString>("message");
    const QString memory = QStringLiteral("実行時エラー '7':\n\nメモリが不足しています。");
    const QString internal = QStringLiteral("実行時エラー '51':\n\n内部エラーです。");
    QTest::newRow("memory ran out") << Throw([] { throw std::bad_alloc(); }) << memory;
    QTest::newRow("an array too long")
        << Throw([] { throw std::bad_array_new_length(); }) << memory;
    QTest::newRow("an overflow") << Throw([] { throw platform::OverflowError("overflow"); })
                                 << QStringLiteral("実行時エラー '6':\n\nオーバーフローしました。");
    QTest::newRow("a standard error") << Throw([] { throw std::runtime_error("x"); }) << internal;
    QTest::newRow("not even an exception class") << Throw([] { throw 7; }) << internal;
}

void ApplicationTest::anExceptionFromAnyHandlerEndsInTheMessage() {
    QFETCH(Throw, toThrow);
    QFETCH(QString, message);

    Thrower thrower;
    thrower.toThrow = toThrow;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] {
        timer.stop();
        toThrow();
    });

    const std::function<void()> ways[] = {
        [&] {
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&thrower, &event);
        },
        [&] {
            QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
            QCoreApplication::sendPostedEvents(&thrower, QEvent::User);
        },
        [&] {
            QMetaObject::invokeMethod(
                this, [&] { toThrow(); }, Qt::QueuedConnection);
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        },
        [&] {
            const QtFramesLeak leak;
            QPushButton button;
            connect(&button, &QPushButton::clicked, this, [&] { toThrow(); });
            button.show();
            QTest::mouseClick(&button, Qt::LeftButton);
        },
        [&] {
            timer.start(0);
            QTRY_COMPARE(messages_.size(), 1);
        },
    };
    int way = 0;
    for (const auto& deliver : ways) {
        messages_.clear();
        ends_ = 0;
        deliver();
        QVERIFY2(messages_ == QStringList{message}, qPrintable(QString::number(way)));
        QCOMPARE(ends_, 1);
        ++way;
    }
}

void ApplicationTest::aLoadThatThrowsIsReportedToo() {
    QVERIFY(platform::forms::RunGuarded([] {}));
    QVERIFY(messages_.isEmpty());
    QVERIFY(!platform::forms::RunGuarded([] { throw std::bad_alloc(); }));
    QCOMPARE(messages_,
             QStringList{QStringLiteral("実行時エラー '7':\n\nメモリが不足しています。")});
    QCOMPARE(ends_, 1);
}

void ApplicationTest::aGuardedStepStopsAtAnOverflowOverItsWindow_data() {
    QTest::addColumn<bool>("overflows");
    QTest::newRow("a step that keeps its widths") << false;
    QTest::newRow("a counter past its width") << true;
}

// A game's click, key or tick: the step goes no further than the overflow, the message stands
// over the game's window, and the program ends.
void ApplicationTest::aGuardedStepStopsAtAnOverflowOverItsWindow() {
    QFETCH(bool, overflows);
    QWidget window;
    std::int16_t counter = 32766;
    QStringList log;
    const bool ran = platform::forms::RunGuarded(
        [&] {
            counter = platform::CheckedAdd(counter, overflows ? 2 : 1);
            log << "after";
        },
        &window);
    QCOMPARE(ran, !overflows);
    QCOMPARE(log, overflows ? QStringList{} : QStringList{"after"});
    QCOMPARE(messages_,
             overflows
                 ? QStringList{QStringLiteral("実行時エラー '6':\n\nオーバーフローしました。")}
                 : QStringList{});
    QCOMPARE(over_, overflows ? QList<QWidget*>{&window} : QList<QWidget*>{});
    QCOMPARE(ends_, overflows ? 1 : 0);
}

int main(int argc, char** argv) {
    platform::forms::Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
