// Zindo's main window at the end of a game and beside its dialogs: both kinds of game over, the
// window inert under GMEND, a new game or the end from it, HI-SCORE during play, End, the
// run-time error, and a whole game played on the program's own generator_.
#include "zindo/tests/zindo_fixture.h"

#include "common/game_rows.h"
#include "common/hiscore.h"
#include "platform/core/checked.h"

#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <climits>

using zindo::ZindoWindow;
using namespace zindo::testing;

namespace {

// Drives whole games through the window to their end and compares captions, pictures, dialogs, the
// stored score file and the model. Tests reach a late state quickly by writing tops or counters
// straight into the game, then let a real tick or click carry it over the edge. The window paints
// the model only at certain steps, so a caption may lag behind the game, and several checks depend
// on that lag. The end of the program is counted by endProgramCalls(), which lets a test go on and
// look at what was left.
const QString kOverflow = Utf8("実行時エラー '6':\n\nオーバーフローしました。");

// A missing label gives a marker text instead of a null access, so the failed comparison names the
// control. The dialog itself must exist.
QString DialogCaption(QWidget* dialog, const char* name) {
    auto* label = dialog->findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(name);
}

// A deleteLater() left by the close would wait for an event loop, so it is carried out here. A
// QPointer to a deleted window then reads null as soon as this returns.
void CloseBox(QWidget* window) {
    testsupport::ClickCloseBox(window);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Holds one game per test: the fixture builds it in init(), and windows that follow each other
// within a test share it.
class ZindoGameOverTest : public QObject, protected ZindoFixture {
    Q_OBJECT

private slots:
    void init() { InitZindoTest(); }
    void cleanup() { CleanupZindoTest(); }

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
};

void ZindoGameOverTest::PlayToTargetThrough(const Tops& before, const Steps& steps) {
    Load();
    PressF5();
    Tick({1, 1, 1, 1, 1});
    Shoot(0);
    for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
        // Only the model moves here; the pictures keep their old tops until the next tick paints
        // them.
        game_->targetTop[lane] = before[lane];
    }
    Tick(steps);
}

// Tops and Steps are the same array type, so the compiler would not notice swapped columns: the
// values must follow the order of addColumn.
void ZindoGameOverTest::aTargetThroughTheLineShowsTheTickThenOpensTheDialog_data() {
    QTest::addColumn<Tops>("before");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<Tops>("after");
    // Lane 2 goes from 5460 to 5460 + 2 * 60 = 5580, one unit past the line.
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
    QCOMPARE(Caption("ten(1)"), "55");
    // The shadow has to follow the score caption, or the two would show different numbers.
    QCOMPARE(Caption("ten(0)"), "55");
    QCOMPARE(ShownTops(), after);
    QCOMPARE(LineColour(0), kBlackLine);
    QCOMPARE(Caption("lv"), Utf8("LEVEL　１"));
    QVERIFY(!window_->isEnabled());
    QVERIFY(!window_->timer1()->isActive());

    QWidget* dialog = GameOverDialog();
    QVERIFY(dialog != nullptr);
    QCOMPARE(window_->gameOverDialog(), dialog);
    QCOMPARE(GameOverDialogs(), 1);
    QCOMPARE(dialog->windowTitle(), Utf8("ＧＡＭＥ　ＯＶＥＲ"));
    QCOMPARE(DialogCaption(dialog, "Label1"), Utf8("げ～むお～ば～"));
    QCOMPARE(DialogCaption(dialog, "Label2"), "55");
    // 55 beats the empty table: the dialog asks for a name, with no name to offer.
    const QWidget* nameBox = testsupport::Find(dialog, "PNAME");
    QVERIFY(nameBox != nullptr && nameBox->isVisible());
}

void ZindoGameOverTest::runningOutOfShotsMovesNothingAndOpensTheDialog() {
    Load();
    PressF5();
    Tick({4, 4, 4, 4, 4});
    // Skips 499 clicks: the next shot is number 500 and leaves none.
    game_->shots = 499;
    Shoot(2);
    QCOMPARE(Caption("Label1"), "0");
    const Tops tops = ShownTops();

    // No falls are scripted, so the test fails if this tick draws any.
    TickStill();

    QCOMPARE(Caption("lv"), Utf8("打ち止め"));
    QCOMPARE(ShownTops(), tops);
    // The shot at 480 + 4 * 60 = 720 earned 720 / 60 * 5 = 60, but the caption keeps the 5 of the
    // last moving tick. The line stays red for the same reason: the ending tick does not repaint
    // the lanes.
    QCOMPARE(Caption("ten(1)"), "5");
    QCOMPARE(LineColour(2), kRedLine);
    QVERIFY(!window_->isEnabled());
    QVERIFY(!window_->timer1()->isActive());
    QWidget* dialog = GameOverDialog();
    QVERIFY(dialog != nullptr);
    // The dialog ranks the score with the shot the window has not shown yet.
    QCOMPARE(DialogCaption(dialog, "Label2"), "65");
    QCOMPARE(GameOverDialogs(), 1);
}

// No shooter, caption, key, menu or close box reaches the window while GMEND is up.
void ZindoGameOverTest::theWindowIsInertWhileTheDialogIsUp() {
    PlayToTargetThrough({480, 480, 5460, 480, 480}, {1, 1, 2, 1, 1});
    const Tops tops = ShownTops();
    QWidget* dialog = GameOverDialog();
    QVERIFY(dialog != nullptr);

    for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
        Shoot(lane);
    }
    ClickScoreCaption();
    PressF5();
    QVERIFY(!FileMenuOpens());
    QVERIFY(!FileMenuOpens());
    CloseBox(window_);

    // The null check comes first because a window that had closed would be deleted by now.
    QVERIFY(window_ != nullptr && window_->isVisible());
    QCOMPARE(ShownTops(), tops);
    QCOMPARE(Caption("Label1"), "499");
    // The one shot is from PlayToTargetThrough; had the five clicks counted, this would be 6. A
    // nonzero interval would likewise show that F5 had started a game.
    QCOMPARE(game_->shots, 1);
    QCOMPARE(game_->tickInterval, 0);
    QVERIFY(!window_->timer1()->isActive());
    QCOMPARE(endProgramCalls(), 0);
    QCOMPARE(GameOverDialog(), dialog);
}

void ZindoGameOverTest::aNewGameFromTheDialogIsAFreshWindowWaitingForStart() {
    game_->shots = 0;
    PlayToTargetThrough({480, 480, 5460, 480, 480}, {1, 1, 2, 1, 1});
    // Kept apart because ShownWindow() points window_ at the new window, and the old one must be
    // seen to go.
    const QPointer<ZindoWindow> old = window_;
    QWidget* dialog = GameOverDialog();
    auto* name = dialog->findChild<QWidget*>("PNAME");
    QTest::keyClicks(name, "Ann");
    QTest::keyClick(name, Qt::Key_Return);
    QVERIFY(HiScores() != nullptr);

    QTest::mouseClick(dialog->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    // Carries out the pending deletion of the old window, so that the check of old and the search
    // for the new window do not meet it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(old.isNull());
    QVERIFY(GameOverDialog() == nullptr);
    // Must come before the captions and shots below, which find their controls through window_.
    ZindoWindow* fresh = ShownWindow();
    QVERIFY(fresh != nullptr);
    QVERIFY(fresh->isEnabled());
    QCOMPARE(game_->shots, 0);
    QCOMPARE(game_->score, 0);
    QCOMPARE(Caption("ten(1)"), "0");
    QCOMPARE(Caption("Label1"), "500");
    QCOMPARE(Caption("lv"), Utf8("LEVEL　１"));
    QCOMPARE(ShownTops(), (Tops{480, 480, 480, 480, 480}));
    QVERIFY(!fresh->timer1()->isActive());
    // Until F5 starts the game a click on a shooter is ignored, so the count stays at 0.
    Shoot(1);
    QCOMPARE(game_->shots, 0);
    // The hi-score dialog opened by the name entry stays beside the new game.
    QVERIFY(HiScores() != nullptr);

    PressF5();
    QCOMPARE(fresh->timer1()->tickInterval(), 500);
    Shoot(1);
    QCOMPARE(Caption("Label1"), "499");
}

void ZindoGameOverTest::quittingFromTheDialogEndsTheProgramAtOnce() {
    // The file is written and closed before the window loads. The game's 55 points beat none of
    // the three entries, unlike the empty table elsewhere, so no name entry comes before the quit
    // button.
    QFile stored(programFolder() + "/ZINDO.DAT");
    QVERIFY(stored.open(QIODevice::WriteOnly));
    scorekeep::HiScoreTable table;
    const scorekeep::ScoreRules& rules = scorekeep::RulesFor(scorekeep::Game::Zindo);
    table.InsertEntry(rules, 9000, 480, "Best");
    table.InsertEntry(rules, 8000, 470, "Next");
    table.InsertEntry(rules, 7000, 460, "Last");
    stored.write(QByteArray::fromStdString(scorekeep::EncodeRecord(rules, table)));
    stored.close();

    PlayToTargetThrough({480, 480, 5460, 480, 480}, {1, 1, 2, 1, 1});
    QWidget* dialog = GameOverDialog();
    auto* quit = dialog->findChild<QPushButton*>("Command1");
    QVERIFY(quit->isVisible());
    QCOMPARE(quit->text(), Utf8("もうやめ"));
    QCOMPARE(testsupport::TextOf(dialog, "Command2"), Utf8("まだやる"));
    QTest::mouseClick(quit, Qt::LeftButton);
    QCOMPARE(endProgramCalls(), 1);
}

void ZindoGameOverTest::hiScoreDuringPlayLeavesTheGameRunning() {
    Load();
    PressF5();
    ChooseMenuItem("him");
    scorekeep::HI_S* scores = HiScores();
    QVERIFY(scores != nullptr && scores->isVisible());
    QCOMPARE(scores->windowTitle(), "HI-SCORE");
    QVERIFY(window_->isEnabled());
    QVERIFY(window_->timer1()->isActive());

    // The hi-scores are not modal: ticks still move the targets, 480 + 3 * 60 = 660, and shots
    // still count.
    Tick({3, 3, 3, 3, 3});
    QCOMPARE(ShownTops(), (Tops{660, 660, 660, 660, 660}));
    Shoot(4);
    QCOMPARE(Caption("Label1"), "499");
    // Choosing the item again must give the same dialog, not a second one.
    ChooseMenuItem("him");
    QCOMPARE(HiScores(), scores);
}

void ZindoGameOverTest::endEndsTheProgramAtOnceInAnyState_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("before Start") << "idle";
    QTest::newRow("during a game") << "running";
    QTest::newRow("beside the hi-scores") << "hi-scores";
}

void ZindoGameOverTest::endEndsTheProgramAtOnceInAnyState() {
    QFETCH(QString, state);
    Load();
    // The states build on each other: the hi-scores row also has a running game behind its dialog.
    if (state != "idle") {
        PressF5();
    }
    if (state == "hi-scores") {
        ChooseMenuItem("him");
    }
    ChooseMenuItem("mend");
    QCOMPARE(endProgramCalls(), 1);
}

void ZindoGameOverTest::closingTheWindowBesideTheHiScoresKeepsTheProgramUntilTheyClose() {
    Load();
    PressF5();
    ChooseMenuItem("him");
    // The program's own event loop, which ends when its last window has closed.
    QStringList seen;
    // Queued now, run once exec() below has started, because the quit on the last closed window
    // needs a running loop.
    QTimer::singleShot(0, qApp, [&] {
        CloseBox(window_);
        seen << (window_.isNull() ? "main window closed" : "main window open");
        // The delay gives the loop time to end if closing the main window alone were enough; then
        // "still running" would never be noted. Closing the hi-scores is what lets exec() return.
        QTimer::singleShot(50, qApp, [&] {
            scorekeep::HI_S* scores = HiScores();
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
    // Zero means the loop ended by itself; the forced stop gives 1.
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(seen, (QStringList{"main window closed", "still running"}));
    // The program leaves by its last window closing, not by the path that End takes.
    QCOMPARE(endProgramCalls(), 0);
}

void ZindoGameOverTest::aCounterLeavingItsWidthShowsTheRunTimeError_data() {
    QTest::addColumn<QString>("counter");
    QTest::newRow("the score, by a tick") << "score";
    QTest::newRow("the shots, by a shot") << "shots";
}

void ZindoGameOverTest::aCounterLeavingItsWidthShowsTheRunTimeError() {
    QFETCH(QString, counter);
    Load();
    PressF5();
    if (counter == "score") {
        // Adding the tick's 5 points gives INT32_MAX + 1, one past the 32-bit score. No falls are
        // scripted, so the error has to come before any draw, and the caption keeps its 0.
        game_->score = INT32_MAX - 4;
        TickStill();
        QCOMPARE(Caption("ten(1)"), "0");
    } else {
        // The shot count is 16 bits wide: 32767 + 1 does not fit. The caption still reads 500
        // because the value was set behind the window's back.
        game_->shots = SHRT_MAX;
        Shoot(0);
        QCOMPARE(Caption("Label1"), "500");
    }
    // Exactly one message and one end: the error must neither repeat nor go on into a game over.
    QCOMPARE(messages(), QStringList{kOverflow});
    QCOMPARE(endProgramCalls(), 1);
    QVERIFY(GameOverDialog() == nullptr);
}

// The falls of the program's own generator, a player who shoots every target that could pass
// the line at the next tick, and the score worked out from what the window showed.
void ZindoGameOverTest::aWholeGameOnTheProgramsGeneratorToTheHiScores() {
    // Has to precede Load(), which hands the window a plain pointer to the game that this call
    // replaces.
    UseTheProgramsGenerator();
    Load();
    PressF5();
    // From 4920 the longest fall, 10 units of 60, ends at 5520, still on the line. From 4980 it
    // would end at 5580 and lose, so anything lower than 4920 is shot.
    constexpr int kLastSafeTop = 5520 - 10 * 60;
    std::int32_t expected = 0;
    int movingTicks = 0;
    int ticks = 0;
    QStringList levels;
    // The tick limit stops a game that never ends from hanging the test.
    while (window_->isEnabled() && ticks < 5000) {
        TickStill();
        ++ticks;
        if (game_->tickMoved) {
            ++movingTicks;
            expected += 5;
            // Points from the last round of shots are already in expected, and this tick is the
            // first to show them.
            QCOMPARE(Caption("ten(1)"), QString::number(expected));
        }
        if (levels.isEmpty() || levels.back() != Caption("lv")) {
            levels << Caption("lv");
        }
        // A disabled window ignores clicks, so going on would add points to expected that the game
        // never gave.
        if (!window_->isEnabled()) {
            break;
        }
        const Tops shown = ShownTops();
        for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
            if (shown[lane] > kLastSafeTop) {
                // Worked out from the snapshot taken before the shots, since a hit sends the
                // target back up. A top of 4980 gives 83 * 5 = 415.
                expected += shown[lane] / 60 * 5;
                Shoot(lane);
            }
        }
    }
    // The last round of shots may take the count a little past 500 before the tick that ends it.
    const int shots = game_->shots;
    QVERIFY2(shots >= 500 && shots < 505, qPrintable(QString::number(shots)));
    QCOMPARE(levels.back(), Utf8("打ち止め"));
    QVERIFY2(levels.contains(Utf8("LEVEL　∞")), qPrintable(levels.join(", ")));
    // The caption goes below zero when the last round overshoots: 504 shots show -4.
    QCOMPARE(Caption("Label1"), QString::number(500 - shots));
    QWidget* dialog = GameOverDialog();
    QVERIFY(dialog != nullptr);
    // Includes the final round of shots, which no moving tick came to show in the main window.
    QCOMPARE(DialogCaption(dialog, "Label2"), QString::number(expected));

    auto* name = dialog->findChild<QWidget*>("PNAME");
    QTest::keyClicks(name, "Zed");
    QTest::keyClick(name, Qt::Key_Return);
    QFile stored(programFolder() + "/ZINDO.DAT");
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // Decoding the file checks what was stored, apart from what the hi-score dialog displays.
    const scorekeep::ScoreRules& rules = scorekeep::RulesFor(scorekeep::Game::Zindo);
    const scorekeep::HiScoreTable table =
        scorekeep::DecodeRecord(rules, stored.readAll().toStdString());
    QCOMPARE(table.ranks[0].rankedValue, expected);
    QCOMPARE(table.ranks[0].companionValue, shots);
    QCOMPARE(table.ranks[0].nameBytes, std::string("Zed"));
    QCOMPARE(DialogCaption(HiScores(), "Label2"), "Zed");
    QCOMPARE(DialogCaption(HiScores(), "Label1"), QString::number(expected));

    // The next game goes on with the sequence: its first falls are those a fresh generator
    // gives after the first game's draws.
    QTest::mouseClick(dialog->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Points window_ at the fresh window and holds its clock; F5 and the tick below go to that
    // window.
    QVERIFY(ShownWindow() != nullptr);
    PressF5();
    TickStill();
    zindo::FixedSeedRandom reference;
    // Five draws for a tick that moved and none for the one that ended the game, so ticks would be
    // the wrong count here.
    for (int draw = 0; draw < 5 * movingTicks; ++draw) {
        reference.Next();
    }
    Tops falls{};
    for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
        // Draws are taken in lane order. A draw of 0.37 gives 4.7, cut to 4 units, and a top of
        // 480 + 240 = 720.
        falls[lane] = 480 + static_cast<int>(reference.Next() * 10 + 1) * 60;
    }
    QCOMPARE(ShownTops(), falls);
}

// The class is declared in a .cpp, so the moc code for its Q_OBJECT has to be included in this
// same file to compile and link.
VARN_WINDOW_TEST_MAIN(ZindoGameOverTest)
#include "zindo_game_over_test.moc"
