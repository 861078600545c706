// Morvel's main window in play: presses by mouse and keys, the clock, New Game, the hi-score
// dialog beside a running game, the ranking button, End, the close box and an overflow.
#include "morvel/tests/morvelmain_fixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>

using namespace morvel::testing;

class MorvelPlayTest : public QObject, protected MorvelWindowFixture {
    Q_OBJECT

private slots:
    void init() { InitMorvelTest(); }
    void cleanup() { CleanupMorvelTest(); }

    void firstPressStartsTheClockAndEveryTickShowsTheSeconds();
    void pressRotatesTheLineAndRecoloursTheTiles();
    void arrowsFollowInTabOrderAndSpaceOrEnterPressesTheFocusedOne();
    void newGameStopsTheClockAndDealsANewBoard();
    void hiScoreDuringPlayLeavesTheClockRunning();
    void rankingButtonFollowsTheBuiltAddress_data();
    void rankingButtonFollowsTheBuiltAddress();
    void endMenuEndsTheProgram();
    void closeBoxDuringPlayClosesTheWindowAndItsClock();
    void overflowShowsTheRunTimeErrorAndEnds();
};

void MorvelPlayTest::firstPressStartsTheClockAndEveryTickShowsTheSeconds() {
    Load(kDeal);
    QTest::mouseClick(Arrow(3), Qt::LeftButton);
    QCOMPARE(window_->timer1()->tickInterval(), 1000);
    QVERIFY(game_->clockRunning);
    QCOMPARE(Caption("Label3"), "1");
    QCOMPARE(Caption("Label2"), "0");  // until the first tick, a second after the press

    window_->Timer1_Timer();
    QCOMPARE(Caption("Label2"), "1");
    QTest::mouseClick(Arrow(18), Qt::LeftButton);
    QCOMPARE(Caption("Label3"), "2");
    QCOMPARE(window_->timer1()->tickInterval(), 1000);
    window_->Timer1_Timer();
    window_->Timer1_Timer();
    QCOMPARE(Caption("Label2"), "3");
    QCOMPARE(game_->elapsedSeconds, 3);
}

void MorvelPlayTest::pressRotatesTheLineAndRecoloursTheTiles() {
    Load(kDeal);
    // "↓" on column 1 (button 6): the bottom number goes to the top.
    QTest::mouseClick(Arrow(6), Qt::LeftButton);
    Board expected = kDeal;
    expected[1] = kDeal[21];
    expected[6] = kDeal[1];
    expected[11] = kDeal[6];
    expected[16] = kDeal[11];
    expected[21] = kDeal[16];
    QCOMPARE(Shown(), expected);
    VerifyBandColours();
    QCOMPARE(Tile(1)->palette().color(QPalette::Window), BandColour(2));  // 2 came to the top
    // "→" on row 4 (button 19), and a press that comes back.
    QTest::mouseClick(Arrow(19), Qt::LeftButton);
    QTest::mouseClick(Arrow(4), Qt::LeftButton);
    QTest::mouseClick(Arrow(11), Qt::LeftButton);
    QCOMPARE(Shown(), kDeal);
    VerifyBandColours();
    QCOMPARE(Caption("Label3"), "4");
}

void MorvelPlayTest::arrowsFollowInTabOrderAndSpaceOrEnterPressesTheFocusedOne() {
    Load(kDeal);
    QCOMPARE(QApplication::focusWidget(), Arrow(0));
    for (int b = 1; b < morvel::kButtonCount; ++b) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Arrow(b));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Arrow(0));

    // Space presses "←" on row 0; Enter on "→" of row 0 puts it back.
    QTest::keyClick(Arrow(0), Qt::Key_Space);
    Board expected = kDeal;
    std::rotate(expected.begin(), expected.begin() + 1, expected.begin() + 5);
    QCOMPARE(Shown(), expected);
    QCOMPARE(Caption("Label3"), "1");
    QCOMPARE(window_->timer1()->tickInterval(), 1000);
    Arrow(15)->setFocus();
    QTest::keyClick(Arrow(15), Qt::Key_Return);
    QCOMPARE(Shown(), kDeal);
    QCOMPARE(Caption("Label3"), "2");
}

void MorvelPlayTest::newGameStopsTheClockAndDealsANewBoard() {
    Load(kDeal);
    QTest::mouseClick(Arrow(0), Qt::LeftButton);
    window_->Timer1_Timer();
    window_->Timer1_Timer();
    QCOMPARE(Caption("Label2"), "2");

    ScriptDeal(kSecondDeal);
    QVERIFY(testsupport::ClickMenuItem(window_, "mnew"));
    QCOMPARE(window_->timer1()->tickInterval(), 0);
    QVERIFY(!game_->clockRunning);
    QCOMPARE(Caption("Label2"), "0");
    QCOMPARE(Caption("Label3"), "0");
    QCOMPARE(game_->moveCount, 0);
    QCOMPARE(game_->elapsedSeconds, 0);
    QCOMPARE(Shown(), kSecondDeal);
    VerifyBandColours();
    QCOMPARE(random_->seeds(), 50);

    // The next press starts the clock again, from 0.
    QTest::mouseClick(Arrow(10), Qt::LeftButton);
    QCOMPARE(window_->timer1()->tickInterval(), 1000);
    window_->Timer1_Timer();
    QCOMPARE(Caption("Label2"), "1");
    QCOMPARE(Caption("Label3"), "1");
}

void MorvelPlayTest::hiScoreDuringPlayLeavesTheClockRunning() {
    Load(kDeal);
    QTest::mouseClick(Arrow(2), Qt::LeftButton);
    QVERIFY(testsupport::ClickMenuItem(window_, "mhi"));
    QWidget* scores = testsupport::TopLevel("HI_S");
    QVERIFY(scores != nullptr);
    QCOMPARE(testsupport::TextOf(scores, "Label7"), "0");
    QVERIFY(window_->isEnabled());
    QCOMPARE(window_->timer1()->tickInterval(), 1000);
    window_->Timer1_Timer();
    QCOMPARE(Caption("Label2"), "1");
    QTest::mouseClick(Arrow(17), Qt::LeftButton);
    QCOMPARE(Shown(), kDeal);
    QCOMPARE(Caption("Label3"), "2");
    QVERIFY(testsupport::ClickMenuItem(window_, "mhi"));
    QCOMPARE(testsupport::TopLevel("HI_S"), scores);
    // The file the dialog read was made, empty, beside the program.
    QVERIFY(QFile::exists(programFile("MORVEL.DAT")));
}

// The hi-score dialog's ranking button opens only a web page the build was given.
void MorvelPlayTest::rankingButtonFollowsTheBuiltAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("none") << "" << false;
    QTest::newRow("https") << "https://example.org/morvel" << true;
    QTest::newRow("not a web page") << "file:///etc/passwd" << false;
}

void MorvelPlayTest::rankingButtonFollowsTheBuiltAddress() {
    QFETCH(QString, address);
    QFETCH(bool, enabled);
    Load(kDeal, address);
    QVERIFY(testsupport::ClickMenuItem(window_, "mhi"));
    QWidget* scores = testsupport::TopLevel("HI_S");
    QVERIFY(scores != nullptr);
    auto* ranking = testsupport::Find<QPushButton>(scores, "Command2");
    QCOMPARE(ranking->text(), "ハイスコアランキングや最新版はココ！");
    QCOMPARE(ranking->isEnabled(), enabled);
}

void MorvelPlayTest::endMenuEndsTheProgram() {
    Load(kDeal);
    QTest::mouseClick(Arrow(2), Qt::LeftButton);
    QVERIFY(testsupport::ClickMenuItem(window_, "mend"));
    QCOMPARE(endProgramCalls(), 1);
    QVERIFY(!QFile::exists(programFile("MORVEL.DAT")));
}

// The window has no close handler of its own: the close box closes it, clock and all.
void MorvelPlayTest::closeBoxDuringPlayClosesTheWindowAndItsClock() {
    Load(kDeal);
    QTest::mouseClick(Arrow(1), Qt::LeftButton);
    QPointer<QTimer> clock = window_->timer1();
    QCOMPARE(window_->timer1()->tickInterval(), 1000);
    testsupport::ClickCloseBox(window_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window_.isNull());
    QVERIFY(clock.isNull());
    QCOMPARE(endProgramCalls(), 0);
    QCOMPARE(game_->moveCount, 1);
}

void MorvelPlayTest::overflowShowsTheRunTimeErrorAndEnds() {
    Load(kDeal);
    QTest::mouseClick(Arrow(0), Qt::LeftButton);
    game_->elapsedSeconds = INT_MAX;
    window_->Timer1_Timer();
    QCOMPARE(messages(),
             QStringList{QString::fromUtf8("実行時エラー '6':\n\nオーバーフローしました。")});
    QCOMPARE(endProgramCalls(), 1);
    QCOMPARE(Caption("Label2"), "0");
}

VARN_WINDOW_TEST_MAIN(MorvelPlayTest)
#include "morvelmain_play_test.moc"
