// Zindo's main window at the end of a game and beside its dialogs: both kinds of game over, the
// window inert under GMEND, a new game or the end from it, HI-SCORE during play, End, the
// run-time error, and a whole game played on the program's own generator.
#include "zindo/tests/window_fixture.h"

#include "common/hiscore.h"
#include "platform/core/checked.h"

#include <qpa/qwindowsysteminterface.h>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <climits>
#include <vector>

using zindo::ZindoWindow;
using namespace zindo::testing;

namespace {

// The exact text the fixture must collect in `f.messages` when a counter overflows: the error
// line, a blank line, then the description.
const QString kOverflow = Utf8("実行時エラー '6':\n\nオーバーフローしました。");

// Reads a label by its object name. A missing label yields text such as "<no Label2>", so the
// comparison fails with the name in its message instead of crashing on null. The dialog itself
// must not be null.
QString DialogCaption(QWidget* dialog, const char* name) {
    auto* label = dialog->findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(name);
}

// Sends the close through Qt's window-system interface, as a click on the close box would arrive,
// and handles it before returning. The second step runs pending deleteLater() calls, which
// otherwise wait for an event loop; after it, a closed window's QPointer reads null.
void CloseBox(QWidget* window) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window->windowHandle());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Qt Test calls init and cleanup around each test and each data row, so a game, window or message
// list left by one case does not reach the next. The `_data` slots fill the table from which the
// slot of the same name fetches its row.
class ZindoGameOverTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { forms::InstallFontSubstitutes(); }
    void init() { f.SetUp(); }
    void cleanup() { f.TearDown(); }

    void aTargetThroughTheLineShowsTheTickThenOpensTheDialog_data();
    void aTargetThroughTheLineShowsTheTickThenOpensTheDialog();
    void runningOutOfShotsMovesNothingAndOpensTheDialog();
    void theWindowIsInertWhileTheDialogIsUp();
    void aNewGameFromTheDialogIsAFreshWindowWaitingForStart();
    void quittingFromTheDialogEndsTheProgramAtOnce();
    void hiScoreDuringPlayLeavesTheGameRunning();
    void endEndsTheProgramAtOnceInAnyState_data();
    void endEndsTheProgramAtOnceInAnyState();
    void closingTheWindowBesideTheHiScoresKeepsTheProgramUntilTheyClose();
    void aCounterLeavingItsWidthShowsTheRunTimeError_data();
    void aCounterLeavingItsWidthShowsTheRunTimeError();
    void aWholeGameOnTheProgramsGeneratorToTheHiScores();

private:
    // Starts a game and brings it to a tick that sends lanes through the limit line.
    void PlayToTargetThrough(const Tops& before, const Steps& steps);

    WindowFixture f;
};

// Leaves the score at 55 whatever the arguments: the first tick pays 5 and drops the targets to
// 540, the shot at lane 0 pays 540 / 60 * 5 = 45, and the last tick pays 5. The tops are written
// after the shot, so they don't alter its points. They go straight into the model, and the window
// first shows them, already moved by `steps`, after the last tick.
void ZindoGameOverTest::PlayToTargetThrough(const Tops& before, const Steps& steps) {
    f.Load();
    f.PressF5();
    f.Tick({1, 1, 1, 1, 1});
    f.Shoot(0);
    for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
        f.game->targetTop[lane] = before[lane];
    }
    f.Tick(steps);
}

void ZindoGameOverTest::aTargetThroughTheLineShowsTheTickThenOpensTheDialog_data() {
    QTest::addColumn<Tops>("before");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Tops>("after");
    // 5460 + 2 * 60 = 5580 is past the limit of 5520. A fall of one unit would have stopped
    // exactly on the line, still in play.
    QTest::newRow("one lane") << Tops{480, 480, 5460, 480, 480} << Steps{1, 1, 2, 1, 1}
                              << Tops{540, 540, 5580, 540, 540};
    // Lanes 1 and 3 pass in the same tick: one game over, one dialog.
    QTest::newRow("two lanes") << Tops{480, 5520, 480, 4980, 480} << Steps{2, 1, 3, 10, 4}
                               << Tops{600, 5580, 660, 5580, 720};
}

void ZindoGameOverTest::aTargetThroughTheLineShowsTheTickThenOpensTheDialog() {
    QFETCH(Tops, before);
    QFETCH(Steps, steps);
    QFETCH(Tops, after);
    PlayToTargetThrough(before, steps);

    // The tick is on screen: its 5 points, every target moved, the lines black again.
    QCOMPARE(f.Caption("ten(1)"), "55");
    QCOMPARE(f.Caption("ten(0)"), "55");
    QCOMPARE(f.ShownTops(), after);
    // Lane 0 is the one the helper shot, so its line was red until this moving tick cleared the
    // flag.
    QCOMPARE(f.LineColour(0), kBlackLine);
    QCOMPARE(f.Caption("lv"), Utf8("LEVEL　１"));
    QVERIFY(!f.window->isEnabled());
    QVERIFY(!f.window->timer1()->isActive());

    scorekeep::GMEND* dialog = f.GameOverDialog();
    QVERIFY(dialog != nullptr);
    QCOMPARE(f.window->gameOverDialog(), dialog);
    QCOMPARE(f.GameOverDialogs(), 1);
    QCOMPARE(dialog->windowTitle(), Utf8("ＧＡＭＥ　ＯＶＥＲ"));
    QCOMPARE(DialogCaption(dialog, "Label1"), Utf8("げ～むお～ば～"));
    QCOMPARE(DialogCaption(dialog, "Label2"), "55");
    // 55 beats the empty table: the dialog asks for a name, with no name to offer.
    QVERIFY(dialog->findChild<QWidget*>("PNAME")->isVisible());
}

void ZindoGameOverTest::runningOutOfShotsMovesNothingAndOpensTheDialog() {
    f.Load();
    f.PressF5();
    f.Tick({4, 4, 4, 4, 4});
    // Written straight into the model to skip 499 shots; the next shot makes 500, the first count
    // at which a tick ends the game.
    f.game->shots = 499;
    f.Shoot(2);
    QCOMPARE(f.Caption("Label1"), "0");
    // Taken after the shot, so the comparison below shows what the tick alone did to the targets.
    const Tops tops = f.ShownTops();

    // With 500 shots fired this tick takes the OutOfShots path: no bonus, no falls, and the lane
    // flags stay, which is why lane 2 is still red below.
    f.TickStill();

    QCOMPARE(f.Caption("lv"), Utf8("打ち止め"));
    QCOMPARE(f.ShownTops(), tops);
    QCOMPARE(f.Caption("ten(1)"), "5");
    QCOMPARE(f.LineColour(2), kRedLine);
    QVERIFY(!f.window->isEnabled());
    QVERIFY(!f.window->timer1()->isActive());
    scorekeep::GMEND* dialog = f.GameOverDialog();
    QVERIFY(dialog != nullptr);
    // The dialog ranks the score with the shot the window has not shown yet.
    QCOMPARE(DialogCaption(dialog, "Label2"), "65");
    QCOMPARE(f.GameOverDialogs(), 1);
}

// No shooter, caption, key, menu or close box reaches the window while GMEND is up.
void ZindoGameOverTest::theWindowIsInertWhileTheDialogIsUp() {
    PlayToTargetThrough({480, 480, 5460, 480, 480}, {1, 1, 2, 1, 1});
    const Tops tops = f.ShownTops();
    scorekeep::GMEND* dialog = f.GameOverDialog();
    QVERIFY(dialog != nullptr);

    // The helper has already fired one shot, so the counts expected below are 1 fired and 499
    // left; any shot that got through here would change them.
    for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
        f.Shoot(lane);
    }
    f.ClickScoreCaption();
    f.PressF5();
    QVERIFY(!f.ChooseMenuItem("mfile", "stm"));
    QVERIFY(!f.ChooseMenuItem("mfile", "mend"));
    CloseBox(f.window);

    // CloseBox also runs deferred deletions, so a window that had accepted the close would be null
    // here.
    QVERIFY(f.window != nullptr && f.window->isVisible());
    QCOMPARE(f.ShownTops(), tops);
    QCOMPARE(f.Caption("Label1"), "499");
    QCOMPARE(f.game->shots, 1);
    // A new game started by F5 would have set this to 500.
    QCOMPARE(f.game->tickInterval, 0);
    QVERIFY(!f.window->timer1()->isActive());
    QCOMPARE(f.ends, 0);
    QCOMPARE(f.GameOverDialog(), dialog);
}

void ZindoGameOverTest::aNewGameFromTheDialogIsAFreshWindowWaitingForStart() {
    f.game->shots = 0;
    PlayToTargetThrough({480, 480, 5460, 480, 480}, {1, 1, 2, 1, 1});
    // A QPointer turns null when its object is destroyed, which lets the test prove that the old
    // window is gone and not merely hidden.
    const QPointer<ZindoWindow> old = f.window;
    scorekeep::GMEND* dialog = f.GameOverDialog();
    auto* name = dialog->findChild<QWidget*>("PNAME");
    QTest::keyClicks(name, "Ann");
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(f.HiScores() != nullptr);

    QTest::mouseClick(dialog->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    // The old window is deleted by a posted event, and no event loop runs here to deliver it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(old.isNull());
    QVERIFY(f.GameOverDialog() == nullptr);
    ZindoWindow* fresh = f.ShownWindow();
    QVERIFY(fresh != nullptr);
    QVERIFY(fresh->isEnabled());
    // Reset alone keeps the shot count for the dialog, so the one shot of the finished game has to
    // be cleared separately on the way to the new one.
    QCOMPARE(f.game->shots, 0);
    QCOMPARE(f.game->score, 0);
    QCOMPARE(f.Caption("ten(1)"), "0");
    QCOMPARE(f.Caption("Label1"), "500");
    QCOMPARE(f.Caption("lv"), Utf8("LEVEL　１"));
    QCOMPARE(f.ShownTops(), (Tops{480, 480, 480, 480, 480}));
    QVERIFY(!fresh->timer1()->isActive());
    // The timer is stopped until Start, so the shot must be refused and the count stay at 0.
    f.Shoot(1);
    QCOMPARE(f.game->shots, 0);
    // The hi-score dialog opened by the name entry stays beside the new game.
    QVERIFY(f.HiScores() != nullptr);

    f.PressF5();
    QCOMPARE(fresh->timer1()->tickInterval(), 500);
    f.Shoot(1);
    QCOMPARE(f.Caption("Label1"), "499");
}

void ZindoGameOverTest::quittingFromTheDialogEndsTheProgramAtOnce() {
    // The record is stored before the window loads. Its three scores all beat the 55 this game
    // reaches, so no name is asked for and the buttons can be used at once.
    QFile stored(f.programFolder() + "/ZINDO.DAT");
    QVERIFY(stored.open(QIODevice::WriteOnly));
    scorekeep::HiScoreTable table;
    const scorekeep::ScoreRules& rules = scorekeep::RulesFor(scorekeep::Game::Zindo);
    table.InsertEntry(rules, 9000, 480, "Best");
    table.InsertEntry(rules, 8000, 470, "Next");
    table.InsertEntry(rules, 7000, 460, "Last");
    stored.write(QByteArray::fromStdString(scorekeep::EncodeRecord(rules, table)));
    // Closing flushes QFile's buffer, so the program reads the whole record.
    stored.close();

    PlayToTargetThrough({480, 480, 5460, 480, 480}, {1, 1, 2, 1, 1});
    scorekeep::GMEND* dialog = f.GameOverDialog();
    auto* quit = dialog->findChild<QPushButton*>("Command1");
    QVERIFY(quit->isVisible());
    QCOMPARE(quit->text(), Utf8("もうやめ"));
    QCOMPARE(dialog->findChild<QPushButton*>("Command2")->text(), Utf8("まだやる"));
    QTest::mouseClick(quit, Qt::LeftButton);
    QCOMPARE(f.ends, 1);
}

void ZindoGameOverTest::hiScoreDuringPlayLeavesTheGameRunning() {
    f.Load();
    f.PressF5();
    QVERIFY(f.ChooseMenuItem("mfile", "him"));
    scorekeep::HI_S* scores = f.HiScores();
    QVERIFY(scores != nullptr && scores->isVisible());
    QCOMPARE(scores->windowTitle(), "HI-SCORE");
    // Unlike GMEND, the hi-score dialog neither disables the main window nor stops its timer.
    QVERIFY(f.window->isEnabled());
    QVERIFY(f.window->timer1()->isActive());

    f.Tick({3, 3, 3, 3, 3});
    QCOMPARE(f.ShownTops(), (Tops{660, 660, 660, 660, 660}));
    f.Shoot(4);
    QCOMPARE(f.Caption("Label1"), "499");
    QVERIFY(f.ChooseMenuItem("mfile", "him"));
    // Choosing the item again must reuse the open dialog; a second one would have another address.
    QCOMPARE(f.HiScores(), scores);
}

void ZindoGameOverTest::endEndsTheProgramAtOnceInAnyState_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("before Start") << "idle";
    QTest::newRow("during a game") << "running";
    QTest::newRow("beside the hi-scores") << "hi-scores";
}

void ZindoGameOverTest::endEndsTheProgramAtOnceInAnyState() {
    QFETCH(QString, state);
    f.Load();
    // Both other states start a game, so "hi-scores" means a running game with the dialog open
    // beside it.
    if (state != "idle") {
        f.PressF5();
    }
    if (state == "hi-scores") {
        QVERIFY(f.ChooseMenuItem("mfile", "him"));
    }
    QVERIFY(f.ChooseMenuItem("mfile", "mend"));
    QCOMPARE(f.ends, 1);
}

void ZindoGameOverTest::closingTheWindowBesideTheHiScoresKeepsTheProgramUntilTheyClose() {
    f.Load();
    f.PressF5();
    QVERIFY(f.ChooseMenuItem("mfile", "him"));
    // The program's own event loop, which ends when its last window has closed.
    QStringList seen;
    // Queued on the application, so it runs only once exec() below has started the loop.
    QTimer::singleShot(0, qApp, [&] {
        CloseBox(f.window);
        seen << (f.window.isNull() ? "main window closed" : "main window open");
        // The pause gives the loop time to end if closing the main window alone were enough;
        // "still running" is recorded only if it did not.
        QTimer::singleShot(50, qApp, [&] {
            scorekeep::HI_S* scores = f.HiScores();
            seen << (scores != nullptr && scores->isVisible() ? "still running" : "no hi-scores");
            if (scores != nullptr) {
                QTest::mouseClick(scores->findChild<QPushButton*>("Command1"), Qt::LeftButton);
            }
        });
    });
    QTimer::singleShot(5000, qApp, [&] {
        seen << "had to be stopped";
        QCoreApplication::exit(1);
    });
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(seen, (QStringList{"main window closed", "still running"}));
    // The program ended because its last window closed, not through the route that `f.ends`
    // counts.
    QCOMPARE(f.ends, 0);
}

void ZindoGameOverTest::aCounterLeavingItsWidthShowsTheRunTimeError_data() {
    QTest::addColumn<QString>("counter");
    QTest::newRow("the score, by a tick") << "score";
    QTest::newRow("the shots, by a shot") << "shots";
}

void ZindoGameOverTest::aCounterLeavingItsWidthShowsTheRunTimeError() {
    QFETCH(QString, counter);
    f.Load();
    f.PressF5();
    if (counter == "score") {
        // The tick's 5 points would give INT32_MAX + 1. One point less to start with and the sum
        // would still fit.
        f.game->score = INT32_MAX - 4;
        f.TickStill();
        QCOMPARE(f.Caption("ten(1)"), "0");
    } else {
        // One more shot than 32767 does not fit the 16-bit count. The caption stays at 500 because
        // the failed shot is never shown, nor is the value written here.
        f.game->shots = SHRT_MAX;
        f.Shoot(0);
        QCOMPARE(f.Caption("Label1"), "500");
    }
    QCOMPARE(f.messages, QStringList{kOverflow});
    QCOMPARE(f.ends, 1);
    QVERIFY(f.GameOverDialog() == nullptr);
}

// The falls of the program's own generator, a player who shoots every target that could pass
// the line at the next tick, and the score worked out from what the window showed.
void ZindoGameOverTest::aWholeGameOnTheProgramsGeneratorToTheHiScores() {
    f.UseTheProgramsGenerator();
    f.Load();
    f.PressF5();
    // The longest fall is 10 units, or 600 twips. A target at 4920 can at worst land on 5520,
    // which is still in play; one at 4980 could reach 5580, so it must be shot.
    constexpr int kLastSafeTop = 5520 - 10 * 60;
    std::int32_t expected = 0;
    int movingTicks = 0;
    int ticks = 0;
    QStringList levels;
    // The bound makes a game that never ends fail the checks below instead of hanging the test.
    while (f.window->isEnabled() && ticks < 5000) {
        f.TickStill();
        ++ticks;
        // The tick that runs out of shots pays nothing, so it must count neither towards the score
        // nor towards the draws replayed at the end.
        if (f.game->tickMoved) {
            ++movingTicks;
            expected += 5;
            QCOMPARE(f.Caption("ten(1)"), QString::number(expected));
        }
        if (levels.isEmpty() || levels.back() != f.Caption("lv")) {
            levels << f.Caption("lv");
        }
        // The window ignores shots once the game is over, so points must not be added for them.
        if (!f.window->isEnabled()) {
            break;
        }
        const Tops shown = f.ShownTops();
        for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
            if (shown[lane] > kLastSafeTop) {
                // Five points for each unit of the target's top: 4980 / 60 * 5 = 415. Tops are
                // whole multiples of 60, so the division loses nothing.
                expected += shown[lane] / 60 * 5;
                f.Shoot(lane);
            }
        }
    }
    // The last round of shots may take the count a little past 500 before the tick that ends it.
    const int shots = f.game->shots;
    // Before the last round at most 499 shots were fired, or the tick would have ended the game;
    // five lanes can then bring the count to 504.
    QVERIFY2(shots >= 500 && shots < 505, qPrintable(QString::number(shots)));
    QCOMPARE(levels.back(), Utf8("打ち止め"));
    QVERIFY2(levels.contains(Utf8("LEVEL　∞")), qPrintable(levels.join(", ")));
    QCOMPARE(f.Caption("Label1"), QString::number(500 - shots));
    scorekeep::GMEND* dialog = f.GameOverDialog();
    QVERIFY(dialog != nullptr);
    // `expected` was built from the shown tops and the moving ticks, never from the model's own
    // score.
    QCOMPARE(DialogCaption(dialog, "Label2"), QString::number(expected));

    auto* name = dialog->findChild<QWidget*>("PNAME");
    QTest::keyClicks(name, "Zed");
    QTest::keyClick(name, Qt::Key_Return);
    QFile stored(f.programFolder() + "/ZINDO.DAT");
    QVERIFY(stored.open(QIODevice::ReadOnly));
    const scorekeep::ScoreRules& rules = scorekeep::RulesFor(scorekeep::Game::Zindo);
    const scorekeep::HiScoreTable table =
        scorekeep::DecodeRecord(rules, stored.readAll().toStdString());
    QCOMPARE(table.ranks[0].rankedValue, expected);
    QCOMPARE(table.ranks[0].companionValue, shots);
    QCOMPARE(table.ranks[0].nameBytes, std::string("Zed"));
    QCOMPARE(DialogCaption(f.HiScores(), "Label2"), "Zed");
    QCOMPARE(DialogCaption(f.HiScores(), "Label1"), QString::number(expected));

    // The next game goes on with the sequence: its first falls are those a fresh generator
    // gives after the first game's draws.
    QTest::mouseClick(dialog->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.ShownWindow() != nullptr);
    f.PressF5();
    f.TickStill();
    zindo::FixedSeedRandom reference;
    // Each moving tick draws once per lane, so 300 such ticks use 1500 draws. The tick that ended
    // the game must have drawn nothing, or the sequences would no longer match.
    for (int draw = 0; draw < 5 * movingTicks; ++draw) {
        reference.Next();
    }
    Tops falls{};
    for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
        // Next() * 10 + 1, cut to a whole number, gives 1 to 10 units: a draw of 0.37 gives 4, so
        // the top is 480 + 240 = 720. Lanes must draw in order from 0.
        falls[lane] = 480 + static_cast<int>(reference.Next() * 10 + 1) * 60;
    }
    QCOMPARE(f.ShownTops(), falls);
}

// Supplies main() and the QApplication that the windows, qApp and exec() above rely on.
QTEST_MAIN(ZindoGameOverTest)
#include "game_over_test.moc"
