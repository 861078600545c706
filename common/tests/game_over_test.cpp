// The game-over hand-over, on a stand-in main window with its own timer.
#include "common/game_over.h"

#include "platform/forms/forms.h"
#include "testsupport/window_test.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <climits>

using scorekeep::Game;
using scorekeep::GameActions;
using scorekeep::GameOverHandOver;
using scorekeep::GameResult;
using scorekeep::GMEND;
namespace forms = platform::forms;

namespace {

// A game's main window: a running timer, and a log of the steps the tests look for.
class StandInWindow : public QWidget {
public:
    explicit StandInWindow(QStringList* log) : log_(log) {
        setObjectName("StandIn");
        setAttribute(Qt::WA_DeleteOnClose);
        timer.start(1000);
    }

    QTimer timer;
    GameOverHandOver gameOver{this};

protected:
    void closeEvent(QCloseEvent* event) override {
        log_->append("unload");
        QWidget::closeEvent(event);
    }

private:
    QStringList* log_;
};

const QString kOverflow = QString::fromUtf8("実行時エラー '6':\n\nオーバーフローしました。");

void DeleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class GameOverTest : public QObject, protected testsupport::WindowTest {
    Q_OBJECT

private slots:
    void init() {
        InitWindowTest();
        // The end of the program is logged in order with the window's own steps.
        forms::SetEndProgramHandler([this] { log_.append("end"); });
        log_.clear();
        window_ = new StandInWindow(&log_);
        window_->show();
    }

    void cleanup() { CleanupWindowTest(); }

    // Stopped, disabled with the close box refused, and one dialog however often the game ends.
    void showStopsDisablesAndOpensOneDialog() {
        int stops = 0;
        const auto stop = [&] {
            ++stops;
            window_->timer.stop();
        };
        window_->gameOver.Show(context(), stop, GameResult{}, actions());
        QCOMPARE(stops, 1);
        QVERIFY(!window_->timer.isActive());
        QVERIFY(!window_->isEnabled());
        GMEND* dialog = window_->gameOver.dialog();
        QVERIFY(dialog != nullptr);
        QVERIFY(dialog->isVisible());
        QVERIFY(!window_->close());
        QVERIFY(window_->isVisible());

        window_->timer.start(1000);
        window_->gameOver.Show(context(), stop, GameResult{}, actions());
        QCOMPARE(stops, 2);
        QVERIFY(!window_->timer.isActive());
        QCOMPARE(window_->gameOver.dialog(), dialog);
        QCOMPARE(dialogCount(), 1);
        QVERIFY(log_.isEmpty());
    }

    // A retry that keeps the window gives it back its input, and the next game over its own
    // fresh dialog.
    void resumeKeepsTheWindowForTheNextGame() {
        GameActions keep;
        keep.retry = [this] {
            log_.append("retry");
            window_->gameOver.Resume();
        };
        window_->gameOver.Show(context(), {}, GameResult{}, keep);
        QPointer<GMEND> first = window_->gameOver.dialog();
        QTest::mouseClick(first->controls().widget("Command2"), Qt::LeftButton);
        DeleteClosedWindows();
        QVERIFY(first.isNull());
        QVERIFY(window_->isEnabled());
        QVERIFY(window_->gameOver.dialog() == nullptr);
        QCOMPARE(log_, QStringList{"retry"});

        window_->gameOver.Show(context(), {}, GameResult{}, keep);
        QVERIFY(window_->gameOver.dialog() != nullptr);
        QVERIFY(!window_->isEnabled());
        QCOMPARE(dialogCount(), 1);
    }

    // The old window unloads before the game resets what outlives it, and only then does the
    // fresh window open; the dialog goes last.
    void reopenUnloadsResetsThenOpens() {
        QPointer<StandInWindow> old = window_;
        GameActions reopen;
        reopen.retry = window_->gameOver.ReopenWindow([this] { log_.append("reset"); },
                                                      [this] { log_.append("open"); });
        reopen.quit = window_->gameOver.UnloadWindow(false);
        window_->gameOver.Show(context(), {}, GameResult{}, reopen);
        QPointer<GMEND> dialog = window_->gameOver.dialog();
        QTest::mouseClick(dialog->controls().widget("Command2"), Qt::LeftButton);
        DeleteClosedWindows();
        QCOMPARE(log_, (QStringList{"unload", "reset", "open"}));
        QVERIFY(old.isNull());
        QVERIFY(dialog.isNull());
    }

    void unloadWindow_data() {
        QTest::addColumn<bool>("thenEnd");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("unload only") << false << QStringList{"unload"};
        QTest::newRow("unload then end") << true << QStringList{"unload", "end"};
    }
    void unloadWindow() {
        QFETCH(bool, thenEnd);
        QFETCH(QStringList, steps);
        QPointer<StandInWindow> old = window_;
        GameActions quit;
        quit.quit = window_->gameOver.UnloadWindow(thenEnd);
        window_->gameOver.Show(context(), {}, GameResult{}, quit);
        QPointer<GMEND> dialog = window_->gameOver.dialog();
        QTest::mouseClick(dialog->controls().widget("Command1"), Qt::LeftButton);
        DeleteClosedWindows();
        QCOMPARE(log_, steps);
        QVERIFY(old.isNull());
        QVERIFY(dialog.isNull());
    }

    // An action made for a window that has gone meanwhile runs the rest of its steps.
    void actionsOutliveTheirWindow() {
        const std::function<void()> reopen = window_->gameOver.ReopenWindow(
            [this] { log_.append("reset"); }, [this] { log_.append("open"); });
        const std::function<void()> quit = window_->gameOver.UnloadWindow(true);
        forms::Unload(window_);
        DeleteClosedWindows();
        log_.clear();
        reopen();
        quit();
        QCOMPARE(log_, (QStringList{"reset", "open", "end"}));
    }

    // The result the dialog cannot show ends the program the same way, and no dialog is left.
    void overflowWhileHandingOverEndsTheProgram() {
        GameResult result;
        result.rankedValue = INT_MIN;
        result.waitTicked = true;
        window_->gameOver.Show(context(), {}, result, actions());
        QCOMPARE(messages(), QStringList{kOverflow});
        QCOMPARE(log_, QStringList{"end"});
        QVERIFY(window_->gameOver.dialog() == nullptr);
        QCOMPARE(dialogCount(), 0);
    }

private:
    scorekeep::ScoreContext context() const {
        return {.game = Game::Kelvo, .scoreFolder = programFolder(), .rankingUrl = {}};
    }
    GameActions actions() {
        return {[this] { log_.append("retry"); }, [this] { log_.append("quit"); }};
    }
    static int dialogCount() {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            count += w->objectName() == "GMEND" && w->isVisible() ? 1 : 0;
        }
        return count;
    }

    StandInWindow* window_ = nullptr;
    QStringList log_;
};

VARN_WINDOW_TEST_MAIN(GameOverTest)
#include "game_over_test.moc"
