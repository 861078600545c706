// The road from Form1 to the score dialogs: the last press, the name entry, NEW GAME and END,
// the hi-score menu, the End item, and the overflow guard that ends the program.
#include "common/game_rows.h"
#include "common/hi_s.h"
#include "common/hiscore.h"
#include "kelvo/tests/form1_fixture.h"
#include "platform/help/help.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <climits>

using kelvo::Form1;
using kelvo::testing::Grid;
using testsupport::TopLevel;

class Form1GameOverTest : public QObject, protected kelvo::testing::Form1Fixture {
    Q_OBJECT

private slots:
    void init() { InitForm1Test(); }
    void cleanup() { CleanupForm1Test(); }

    void lastPressLeadsToNameEntryHiScoresAndNewGame();
    void endButtonClosesTheWindowAndTheDialog();
    void helpStaysOpenThroughNewGame();
    void hiScoreMenuOpensTheDialogBesideTheGame();
    void endMenuClosesTheHiScoresAndEndsTheProgram();
    void overflowShowsTheRunTimeErrorAndEnds();
};

void Form1GameOverTest::lastPressLeadsToNameEntryHiScoresAndNewGame() {
    PutTune("tune.mid");
    random_->Script({0.0});  // Load picks the only tune
    Load();
    StartWithCounting();
    Item("mwai")->trigger();
    QTest::mouseClick(Cell(5), Qt::LeftButton);  // 1 3 3 / 5 7 7 / 7 9 9: nothing scores
    window_->game().pressesLeft = 1;
    window_->game().score = 120;
    mci_->Clear();
    QTest::mouseClick(Cell(1), Qt::LeftButton);  // 3 4 3 / 6 7 7 / 7 9 9: nothing scores

    QVERIFY(!window_->isEnabled());
    QVERIFY(!window_->kizami()->isActive());
    QWidget* dialog = TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    QCOMPARE(testsupport::TextOf(dialog, "Label2"), "119");
    QCOMPARE(window_->game().score, 119);  // Wait costs a point in the running game
    auto* name = dialog->findChild<QWidget*>("PNAME");
    QVERIFY(name->isVisible());
    // A second game-over call only brings the same dialog to the front.
    window_->GameOver();
    QCOMPARE(TopLevel("GMEND"), dialog);

    QTest::keyClicks(name, "Ann");
    QTest::keyClick(name, Qt::Key_Return);
    // The file holds the entry at rank 1, with the moves, stamped.
    const scorekeep::ScoreRules& rules = scorekeep::RulesFor(scorekeep::Game::Kelvo);
    scorekeep::HiScoreTable expected;
    expected.InsertEntry(rules, 119, 2, "Ann");
    expected.StampTable(rules);
    QFile stored(programFile("kelvo.DAT"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll().toStdString(), scorekeep::EncodeRecord(rules, expected));

    QWidget* scores = TopLevel("HI_S");
    QVERIFY(scores != nullptr);
    QCOMPARE(testsupport::TextOf(scores, "Label2"), "Ann");
    QCOMPARE(testsupport::TextOf(scores, "Label1"), "119");
    QCOMPARE(testsupport::TextOf(scores, "Label3"), "2手");

    random_->Script({0.0});  // the fresh window picks the tune again
    QPushButton* newGame = dialog->findChild<QPushButton*>("Command2");
    QVERIFY(newGame->isVisible());
    QTest::mouseClick(newGame, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window_.isNull());
    QVERIFY(TopLevel("GMEND") == nullptr);
    QCOMPARE(StoredSetting("Wait"), "True");
    // Unload stops the music; the fresh window opens the tune again.
    QCOMPARE(mci_->Commands().front(), "stop midifile ");
    QCOMPARE(mci_->Commands().size(), std::size_t{4});
    window_ = qobject_cast<Form1*>(TopLevel("Form1"));
    QVERIFY(window_ != nullptr);
    QVERIFY(window_->isEnabled());
    QCOMPARE(Caption("Label2"), "3");
    QCOMPARE(window_->game().score, 0);
    QVERIFY(Item("mwai")->isChecked());
    QVERIFY(TopLevel("HI_S") != nullptr);
}

void Form1GameOverTest::endButtonClosesTheWindowAndTheDialog() {
    Load();
    StartWithCounting();
    window_->game().pressesLeft = 1;
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    QWidget* dialog = TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    // The disabled window's own close box is input like any other: it does nothing.
    testsupport::ClickCloseBox(window_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window_ != nullptr && window_->isVisible());
    QCOMPARE(StoredSetting("MUSIC"), "<absent>");
    QCOMPARE(TopLevel("GMEND"), dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window_.isNull());
    QVERIFY(TopLevel("GMEND") == nullptr);
    QVERIFY(TopLevel("Form1") == nullptr);
    QCOMPARE(StoredSetting("MUSIC"), "True");
    QCOMPARE(endProgramCalls(), 0);
}

// The player reading the help while he plays keeps it through NEW GAME, which replaces the
// window that opened it; F1 in the fresh window brings the same page to the front.
void Form1GameOverTest::helpStaysOpenThroughNewGame() {
    PutProgramFile("KELVO.HLP", "<html><body><h1>Kelvo</h1></body></html>");
    Load();
    QTest::keyClick(window_, Qt::Key_F1);
    const QPointer<QWidget> help = TopLevel(QString::fromLatin1(platform::kHelpViewerName));
    QVERIFY(help != nullptr);
    StartWithCounting();
    window_->game().pressesLeft = 1;
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    QWidget* dialog = TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    QTest::mouseClick(dialog->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window_.isNull());
    window_ = qobject_cast<Form1*>(TopLevel("Form1"));
    QVERIFY(window_ != nullptr);
    QVERIFY(!help.isNull() && help->isVisible());
    QTest::keyClick(window_, Qt::Key_F1);
    QCOMPARE(TopLevel(QString::fromLatin1(platform::kHelpViewerName)), help.data());
    QVERIFY(!help->testAttribute(Qt::WA_QuitOnClose));
}

void Form1GameOverTest::hiScoreMenuOpensTheDialogBesideTheGame() {
    Load();
    QTest::keyClick(window_, Qt::Key_H, Qt::ControlModifier);
    QWidget* scores = TopLevel("HI_S");
    QVERIFY(scores != nullptr);
    QCOMPARE(testsupport::TextOf(scores, "Label3"), "0手");
    QVERIFY(window_->isEnabled());
    ScriptDeal({1, 2, 3, 4, 5, 6, 7, 8, 9});
    Item("gsta")->trigger();
    QVERIFY(Cell(5)->isEnabled());
    Item("HS")->trigger();
    QCOMPARE(TopLevel("HI_S"), scores);
}

void Form1GameOverTest::endMenuClosesTheHiScoresAndEndsTheProgram() {
    Load();
    Item("HS")->trigger();
    QVERIFY(TopLevel("HI_S") != nullptr);
    Item("mwai")->trigger();
    QTest::keyClick(window_, Qt::Key_E, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(scorekeep::HI_S::Instance(scorekeep::Game::Kelvo) == nullptr);
    QVERIFY(window_.isNull());
    QCOMPARE(StoredSetting("Wait"), "True");
    QCOMPARE(endProgramCalls(), 1);
}

void Form1GameOverTest::overflowShowsTheRunTimeErrorAndEnds() {
    Load();
    StartWithCounting();
    window_->game().score = INT_MAX - 10;
    SetCells({4, 3, 2, 1, 1, 0, 1, 0, 0});
    QTest::mouseClick(Cell(9), Qt::LeftButton);
    QCOMPARE(messages(),
             QStringList{QString::fromUtf8("実行時エラー '6':\n\nオーバーフローしました。")});
    QCOMPARE(endProgramCalls(), 1);
}

VARN_WINDOW_TEST_MAIN(Form1GameOverTest)
#include "form1_game_over_test.moc"
