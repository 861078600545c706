// Play through Form1's real widgets: the ways to Start, presses by click and by digit key, the
// keys after the menu bar had the keyboard, the countdown, Easy, Wait and the hidden score.
#include "kelvo/tests/form1_fixture.h"

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <vector>

using kelvo::Form1;
using kelvo::testing::Grid;
using testsupport::TopLevel;

// Plays Form1 by sending mouse and key events to its widgets, or by calling its timer handler
// directly, and reads the outcome from the cells, the labels and game(). A test loads the form
// first, then starts a game whose deal is scripted, or overwrites the cells with SetCells() so
// that one press has a known result. window_ is a guarded pointer that turns null when the form is
// deleted; the Easy test relies on this and then points it at the form that follows.
class Form1PlayTest : public QObject, protected kelvo::testing::Form1Fixture {
    Q_OBJECT

private slots:
    void init() { InitForm1Test(); }
    void cleanup() { CleanupForm1Test(); }

    void startDealsTheGrid_data();
    void startDealsTheGrid();
    void pressesByClickAndByDigitKeyWhicheverButtonHasTheFocus();
    void keyZeroOnAFocusedGridButtonDoesNothing();
    void keyZeroStartsAGameAfterTheMenuBarHadTheKeyboard_data();
    void keyZeroStartsAGameAfterTheMenuBarHadTheKeyboard();
    void countdownRunsToZeroAndEndsTheGame();
    void easyStartsFromZerosWithoutCountdownAndLocksTheItem();
    void waitHoldsEachRoundForASecond();
    void scoreLabelHidesAndShowsOnDoubleClick();
};

void Form1PlayTest::startDealsTheGrid_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("F5") << "F5";
    QTest::newRow("key 0") << "0";
    QTest::newRow("Label6 double-click") << "Label6";
    QTest::newRow("Start item") << "gsta";
}

void Form1PlayTest::startDealsTheGrid() {
    QFETCH(QString, way);
    Load();
    ScriptDeal({1, 2, 3, 4, 5, 6, 7, 8, 9});
    if (way == "F5") {
        QTest::keyClick(window_, Qt::Key_F5);
    } else if (way == "0") {
        // The key goes to the window itself, because 0 sent to a focused grid button starts
        // nothing.
        QTest::keyClick(window_, Qt::Key_0);
    } else if (way == "Label6") {
        QTest::mouseDClick(window_->findChild<QWidget*>("Label6"), Qt::LeftButton);
    } else {
        Item("gsta")->trigger();
    }
    QCOMPARE(Shown(), (Grid{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (int k = 1; k <= 9; ++k) {
        QVERIFY(Cell(k)->isEnabled());
    }
    QCOMPARE(Caption("Label2"), "3");
    QCOMPARE(Caption("Label4"), "0");
    QCOMPARE(Caption("Label6"), "10");  // not refreshed until the first tick
    QVERIFY(window_->kizami()->isActive());
    QCOMPARE(window_->kizami()->interval(), 1000);
    // Easy can't be switched in the middle of a game, so its item is greyed from the deal on.
    QVERIFY(!Item("easy")->isEnabled());
    QCOMPARE(random_->seeds(), 2);  // at load and at the deal
}

void Form1PlayTest::pressesByClickAndByDigitKeyWhicheverButtonHasTheFocus() {
    Load();
    StartWithCounting();
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    // A press adds 2 to its own cell and 1 to the neighbours above, below, left and right. From 1
    // to 9 in order, pressing 5 turns 5 into 7 and makes 2, 4, 6, 8 into 3, 5, 7, 9.
    QCOMPARE(Shown(), (Grid{1, 3, 3, 5, 7, 7, 7, 9, 9}));
    QCOMPARE(Caption("Label2"), "2");
    QCOMPARE(window_->game().moves, 1);

    // The focus sits on cell 1 while the key says 5. Cell 1 must keep its 1, which shows that the
    // digit and not the focus chooses the cell.
    Cell(1)->setFocus();
    QTest::keyClick(Cell(1), Qt::Key_5);
    // Digits wrap after 9: cell 8 held 9 and now shows 0.
    QCOMPARE(Shown(), (Grid{1, 4, 3, 6, 9, 8, 7, 0, 9}));
    QCOMPARE(Caption("Label2"), "1");

    QTest::keyClick(Cell(1), Qt::Key_7);
    // A corner has only two neighbours: cell 7 goes from 7 to 9, cell 4 from 6 to 7 and cell 8
    // from 0 to 1.
    QCOMPARE(Shown(), (Grid{1, 4, 3, 7, 9, 8, 9, 1, 9}));
    QCOMPARE(Caption("Label2"), "0");
    QCOMPARE(window_->game().moves, 3);
    QVERIFY(!window_->isEnabled());  // the last press scored nothing
}

// The press on 5 comes first so that a restart would show: it would put the move count back to 0
// and the presses left back to 3.
void Form1PlayTest::keyZeroOnAFocusedGridButtonDoesNothing() {
    Load();
    StartWithCounting();
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    Cell(5)->setFocus();
    QTest::keyClick(Cell(5), Qt::Key_0);
    QCOMPARE(window_->game().moves, 1);
    QCOMPARE(Caption("Label2"), "2");

    // With the focus off the grid, 0 starts a new game.
    Cell(5)->clearFocus();
    ScriptDeal({1, 2, 3, 4, 5, 6, 7, 8, 9});
    QTest::keyClick(window_, Qt::Key_0);
    QCOMPARE(window_->game().moves, 0);
    QCOMPARE(Shown(), (Grid{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(Caption("Label2"), "3");
}

// A single Alt, or Escape from a menu opened with the mouse, leaves the keyboard focus on the
// menu bar; it takes no digit, so the window's 0 still starts a game. The keys come in as the
// window system hands them over.
void Form1PlayTest::keyZeroStartsAGameAfterTheMenuBarHadTheKeyboard_data() {
    QTest::addColumn<int>("escapes");
    QTest::newRow("single Alt") << 0;
    QTest::newRow("Escape from the File menu") << 1;
    QTest::newRow("Escape from the File menu, then Escape") << 2;
}

void Form1PlayTest::keyZeroStartsAGameAfterTheMenuBarHadTheKeyboard() {
    QFETCH(int, escapes);
    Load();
    QWindow* window = window_->windowHandle();
    // The modifiers are those held before the event, so Alt's release still holds Alt.
    const auto key = [window](Qt::Key key, const QString& text) {
        const Qt::KeyboardModifiers releasing =
            key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier;
        // Handed in at the window-system level, the key finds its receiver through the focus,
        // instead of going to a widget the test names. Synchronous delivery means it has been
        // handled when the call returns, so the checks can follow directly.
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, QEvent::KeyPress, key, Qt::NoModifier, text);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, QEvent::KeyRelease, key, releasing, text);
    };
    QMenuBar* bar = window_->menuBar();
    if (escapes == 0) {
        key(Qt::Key_Alt, QString());
    } else {
        QMenu* file = bar->findChild<QMenu*>("FILE");
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(file->menuAction()).center());
        // The menu must be up before Escape is sent, or the key would not go to the menu it is
        // meant to close.
        QVERIFY(QTest::qWaitFor([file] { return file->isVisible(); }));
        for (int i = 0; i < escapes; ++i) {
            key(Qt::Key_Escape, QString());
        }
        QVERIFY(!file->isVisible());
    }
    // This is the state the test is about; without the check, 0 could work merely because the
    // focus was somewhere else.
    QCOMPARE(QApplication::focusWidget(), bar);
    ScriptDeal({1, 2, 3, 4, 5, 6, 7, 8, 9});
    key(Qt::Key_0, "0");
    QCOMPARE(Shown(), (Grid{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QVERIFY(window_->kizami()->isActive());
}

void Form1PlayTest::countdownRunsToZeroAndEndsTheGame() {
    Load();
    StartWithCounting();
    // The first tick still shows 10 and the tenth shows 1. The eleventh, after the loop, shows 0
    // and ends the game, so a countdown from 10 takes eleven ticks.
    for (int shown = 10; shown >= 1; --shown) {
        window_->KIZAMI_Timer();
        QCOMPARE(Caption("Label6"), QString::number(shown));
        QVERIFY(window_->isEnabled());
    }
    window_->KIZAMI_Timer();
    QCOMPARE(Caption("Label6"), "0");
    QVERIFY(!window_->isEnabled());
    QVERIFY(!window_->kizami()->isActive());
    QVERIFY(TopLevel("GMEND") != nullptr);
    QVERIFY(window_->gameOverDialog() != nullptr);
}

void Form1PlayTest::easyStartsFromZerosWithoutCountdownAndLocksTheItem() {
    Load();
    QTest::keyClick(window_, Qt::Key_F2);
    QVERIFY(Item("easy")->isChecked());
    QVERIFY(window_->game().easyOn);
    window_->Start();
    QCOMPARE(Shown(), (Grid{}));
    QVERIFY(!window_->kizami()->isActive());
    QVERIFY(!Item("easy")->isEnabled());
    // A disabled action ignores its shortcut, so the second F2 must leave the tick as it is.
    QTest::keyClick(window_, Qt::Key_F2);
    QVERIFY(Item("easy")->isChecked());

    // The last press ends the game; Easy never asks for a name, and NEW GAME brings the item
    // back, still ticked.
    window_->game().pressesLeft = 1;
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    QWidget* dialog = TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    QPushButton* newGame = dialog->findChild<QPushButton*>("Command2");
    QVERIFY(newGame->isVisible());
    QTest::mouseClick(newGame, Qt::LeftButton);
    // A deferred delete waits for the event loop. Sending it here destroys the old form now, so
    // window_ becomes null and the search below finds the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window_.isNull());
    QCOMPARE(StoredSetting("easy"), "True");
    auto* fresh = qobject_cast<Form1*>(TopLevel("Form1"));
    QVERIFY(fresh != nullptr);
    // Item() and the clean-up work through window_, so it has to point at the form that is now
    // open.
    window_ = fresh;
    QVERIFY(Item("easy")->isEnabled());
    QVERIFY(Item("easy")->isChecked());
    QVERIFY(window_->game().easyOn);
}

void Form1PlayTest::waitHoldsEachRoundForASecond() {
    Load();
    StartWithCounting();
    std::vector<int> pauses;
    window_->setPauseObserver([&pauses](int ms) { pauses.push_back(ms); });
    // Pressing 9 turns the grid into 4 3 2 / 1 1 1 / 1 1 2, where only the bottom row scores.
    SetCells({4, 3, 2, 1, 1, 0, 1, 0, 0});
    QTest::mouseClick(Cell(9), Qt::LeftButton);
    // With Wait off the round pauses for only 10 ms. The bottom row scores because 4 + 3 + 2 is 9;
    // no other line adds up to 9.
    QCOMPARE(pauses, std::vector<int>{10});
    QCOMPARE(Caption("Label4"), "50");

    QTest::keyClick(window_, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(Item("mwai")->isChecked());
    QVERIFY(window_->game().waitOn);
    // The same position is set again, so that Wait is the only difference between the two presses.
    SetCells({4, 3, 2, 1, 1, 0, 1, 0, 0});
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(Cell(9), Qt::LeftButton);
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(pauses, (std::vector<int>{10, 1000}));
    // The observer only reports the length asked for; the clock shows that the press really took
    // that long before it returned.
    QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
}

void Form1PlayTest::scoreLabelHidesAndShowsOnDoubleClick() {
    Load();
    StartWithCounting();
    QWidget* score = window_->findChild<QWidget*>("Label4");
    QWidget* header = window_->findChild<QWidget*>("Label3");
    QTest::mouseDClick(header, Qt::LeftButton);
    QVERIFY(!score->isVisible());
    SetCells({4, 3, 2, 1, 1, 0, 1, 0, 0});
    // The points are made while the label is hidden. The second double-click must then show 50, so
    // the text is kept up to date out of sight.
    QTest::mouseClick(Cell(9), Qt::LeftButton);
    QTest::mouseDClick(header, Qt::LeftButton);
    QVERIFY(score->isVisible());
    QCOMPARE(Caption("Label4"), "50");
}

VARN_WINDOW_TEST_MAIN(Form1PlayTest)
#include "form1_play_test.moc"
