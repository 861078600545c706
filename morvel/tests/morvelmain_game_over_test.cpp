// Morvel's main window at the end of a game: the solving press locks it and opens the game-over
// dialog, a name is stored, RETRY deals in a fresh window, END ends; a scripted solver wins.
#include "morvel/tests/morvelmain_fixture.h"

#include "common/game_rows.h"
#include "common/hiscore.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <vector>

using namespace morvel::testing;
using morvel::MorvelGame;

class MorvelGameOverTest : public QObject, protected MorvelWindowFixture {
    Q_OBJECT

private slots:
    void init() { InitMorvelTest(); }
    void cleanup() { CleanupMorvelTest(); }

    void solvingPressLocksTheWindowAndOpensTheGameOverDialog();
    void nameEntryStoresTheTimeAndMovesAndRetryDealsInAShownWindow();
    void endButtonEndsTheProgram();
    void aScriptedSolverWinsAGameEndToEnd();

private:
    // The solving press, by mouse.
    void PressToSolve(int b);
};

void MorvelGameOverTest::PressToSolve(int b) {
    QTest::mouseClick(Arrow(b), Qt::LeftButton);
}

void MorvelGameOverTest::solvingPressLocksTheWindowAndOpensTheGameOverDialog() {
    Load(kOnePressFromSolved);
    QTest::mouseClick(Arrow(7), Qt::LeftButton);  // "↓" on column 2, and back up
    QTest::mouseClick(Arrow(12), Qt::LeftButton);
    for (int tick = 0; tick < 4; ++tick) {
        window_->Timer1_Timer();
    }
    PressToSolve(0);

    // The final board, its colours and the count are on screen as the window locks.
    QCOMPARE(Shown(), Solved());
    VerifyBandColours();
    QCOMPARE(Caption("Label3"), "3");
    QCOMPARE(Caption("Label2"), "4");
    QVERIFY(!window_->isEnabled());
    QCOMPARE(window_->timer1()->tickInterval(), 0);
    QVERIFY(!game_->clockRunning);
    QWidget* dialog = testsupport::TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    QCOMPARE(window_->gameOverDialog(), dialog);
    QCOMPARE(testsupport::TextOf(dialog, "Label1"), "CONGRATULATIONS！");
    QCOMPARE(testsupport::TextOf(dialog, "Label2"), "5");  // the time shown is one more
    const QWidget* nameBox = testsupport::Find(dialog, "PNAME");
    QVERIFY(nameBox != nullptr && nameBox->isVisible());

    // No click, key or menu reaches the locked window.
    QTest::mouseClick(Arrow(5), Qt::LeftButton);
    Arrow(5)->setFocus();
    QTest::keyClick(Arrow(5), Qt::Key_Space);
    QTest::keyClick(window_, Qt::Key_Return);
    QTest::mouseClick(window_->menuBar(), Qt::LeftButton, {},
                      window_->menuBar()->actionGeometry(Item("mver")).center());
    auto* file = window_->menuBar()->findChild<QMenu*>("mfile");
    QTest::mouseClick(window_->menuBar(), Qt::LeftButton, {},
                      window_->menuBar()->actionGeometry(file->menuAction()).center());
    QCOMPARE(Shown(), Solved());
    QCOMPARE(game_->moveCount, 3);
    QVERIFY(messages().isEmpty());
    QVERIFY(!file->isVisible());
    QCOMPARE(window_->timer1()->tickInterval(), 0);
    // Its close box too, while the dialog is up.
    testsupport::ClickCloseBox(window_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window_ != nullptr && window_->isVisible());
}

void MorvelGameOverTest::nameEntryStoresTheTimeAndMovesAndRetryDealsInAShownWindow() {
    Load(kOnePressFromSolved);
    QTest::mouseClick(Arrow(19), Qt::LeftButton);
    QTest::mouseClick(Arrow(4), Qt::LeftButton);
    window_->Timer1_Timer();
    window_->Timer1_Timer();
    PressToSolve(0);
    QWidget* dialog = testsupport::TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    QCOMPARE(testsupport::TextOf(dialog, "Label2"), "3");
    auto* name = dialog->findChild<QWidget*>("PNAME");
    QTest::keyClicks(name, "Ann");
    QTest::keyClick(name, Qt::Key_Return);

    // Against a fresh file the empty ranks count 36000 seconds, and stay so below the entry.
    const scorekeep::ScoreRules& rules = scorekeep::RulesFor(scorekeep::Game::Morvel);
    scorekeep::HiScoreTable expected;
    expected.FillEmptyTimes();
    expected.InsertEntry(rules, 2, 3, "Ann");
    expected.StampTable(rules);
    QFile stored(programFile("MORVEL.DAT"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll().toStdString(), scorekeep::EncodeRecord(rules, expected));
    QWidget* scores = testsupport::TopLevel("HI_S");
    QVERIFY(scores != nullptr);
    QCOMPARE(testsupport::TextOf(scores, "Label1"), "Ann");
    QCOMPARE(testsupport::TextOf(scores, "Label7"), "2");
    QCOMPARE(testsupport::TextOf(scores, "Label4"), "3");
    QCOMPARE(testsupport::TextOf(scores, "Label8"), "36000");

    // RETRY: a fresh window, enabled and stopped, deals a new board from an empty one.
    ScriptDeal(kSecondDeal);
    QPushButton* retry = dialog->findChild<QPushButton*>("Command2");
    QVERIFY(retry->isVisible());
    QCOMPARE(retry->text(), "RETRY");
    QTest::mouseClick(retry, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window_.isNull());
    QVERIFY(testsupport::TopLevel("GMEND") == nullptr);
    window_ = ShownWindow();
    QVERIFY(window_ != nullptr);
    QVERIFY(window_->isEnabled());
    QCOMPARE(&window_->game(), game_.get());
    QCOMPARE(Shown(), kSecondDeal);
    VerifyBandColours();
    QCOMPARE(Caption("Label2"), "0");
    QCOMPARE(Caption("Label3"), "0");
    QCOMPARE(game_->moveCount, 0);
    QCOMPARE(game_->elapsedSeconds, 0);
    QCOMPARE(window_->timer1()->tickInterval(), 0);
    QVERIFY(testsupport::TopLevel("HI_S") != nullptr);
    QCOMPARE(endProgramCalls(), 0);

    // The fresh window plays: its first press starts its clock.
    QTest::mouseClick(Arrow(0), Qt::LeftButton);
    QCOMPARE(window_->timer1()->tickInterval(), 1000);
    QCOMPARE(Caption("Label3"), "1");
}

void MorvelGameOverTest::endButtonEndsTheProgram() {
    // A table whose rank 3 took 3 seconds: a game of 5 opens the dialog with its buttons.
    const scorekeep::ScoreRules& rules = scorekeep::RulesFor(scorekeep::Game::Morvel);
    scorekeep::HiScoreTable table;
    table.ranks = {{{1, "A", 9}, {2, "B", 9}, {3, "C", 9}}};
    QFile file(programFile("MORVEL.DAT"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(scorekeep::EncodeRecord(rules, table)));
    file.close();

    Load(kOnePressFromSolved);
    QTest::mouseClick(Arrow(9), Qt::LeftButton);
    for (int tick = 0; tick < 5; ++tick) {
        window_->Timer1_Timer();
    }
    QTest::mouseClick(Arrow(14), Qt::LeftButton);
    PressToSolve(0);
    QWidget* dialog = testsupport::TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    QCOMPARE(testsupport::TextOf(dialog, "Label2"), "6");
    QPushButton* end = dialog->findChild<QPushButton*>("Command1");
    QVERIFY(end->isVisible());
    QVERIFY(testsupport::WaitForKeys(dialog));
    QCOMPARE(QApplication::focusWidget(), end);
    QTest::keyClick(end, Qt::Key_Return);
    QCOMPARE(endProgramCalls(), 1);
}

void MorvelGameOverTest::aScriptedSolverWinsAGameEndToEnd() {
    const std::vector<int> scramble = {0, 7, 13, 19, 5, 16, 11, 2, 9, 14, 3, 18, 6, 10, 1, 17};
    const Board deal = Scrambled(scramble);
    Load(deal);
    QCOMPARE(Shown(), deal);
    int presses = 0;
    for (auto it = scramble.rbegin(); it != scramble.rend(); ++it) {
        QVERIFY(window_->isEnabled());
        // A second goes by before every fourth press.
        if (++presses % 4 == 0) {
            window_->Timer1_Timer();
        }
        QTest::mouseClick(Arrow(Inverse(*it)), Qt::LeftButton);
        VerifyBandColours();
    }
    QCOMPARE(Shown(), Solved());
    QVERIFY(!window_->isEnabled());
    QWidget* dialog = testsupport::TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    // Four ticks came, the last just before the winning press.
    QCOMPARE(game_->elapsedSeconds, 4);
    QCOMPARE(testsupport::TextOf(dialog, "Label2"), "5");
    auto* name = dialog->findChild<QWidget*>("PNAME");
    QTest::keyClicks(name, "Solver");
    QTest::keyClick(name, Qt::Key_Return);
    QWidget* scores = testsupport::TopLevel("HI_S");
    QVERIFY(scores != nullptr);
    QCOMPARE(testsupport::TextOf(scores, "Label1"), "Solver");
    QCOMPARE(testsupport::TextOf(scores, "Label7"), "4");
    QCOMPARE(testsupport::TextOf(scores, "Label4"), QString::number(scramble.size()));
}

VARN_WINDOW_TEST_MAIN(MorvelGameOverTest)
#include "morvelmain_game_over_test.moc"
