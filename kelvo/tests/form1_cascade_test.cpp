// Form1 during a cascade of rounds: clicks, keys, a screen reader's presses and a close wait
// until it ends, and every pause holds the round fully painted.
#include "kelvo/tests/form1_fixture.h"
#include "testsupport/accessible_tree.h"

#include <qpa/qwindowsysteminterface.h>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

using kelvo::Form1;
using kelvo::testing::Grid;
using kelvo::testing::kLongestChainBeforePress5;
using testsupport::TopLevel;

class Form1CascadeTest : public QObject, protected kelvo::testing::Form1Fixture {
    Q_OBJECT

private slots:
    void init() { InitForm1Test(); }
    void cleanup() { CleanupForm1Test(); }

    void inputDuringACascadeWaitsUntilItEnds();
    void aReadersStepDuringACascadeWaitsUntilItEnds_data();
    void aReadersStepDuringACascadeWaitsUntilItEnds();
    void closeDuringACascadeWaitsUntilItEnds();
    void everyPauseHoldsTheRoundFullyPainted();
};

void Form1CascadeTest::inputDuringACascadeWaitsUntilItEnds() {
    Load();
    StartWithCounting();
    QWindow* window = window_->windowHandle();
    const QPoint onCell7 = Cell(7)->mapTo(window_, Cell(7)->rect().center());
    std::vector<int> movesSeen;
    bool posted = false;
    window_->setPauseObserver([&](int) {
        movesSeen.push_back(window_->game().moves);
        // A countdown tick that falls into the cascade is passed over.
        window_->KIZAMI_Timer();
        if (posted) {
            return;
        }
        posted = true;
        // A click on cell 7 and the key 9, as the window system would hand them in.
        QWindowSystemInterface::handleMouseEvent(window, onCell7, window->mapToGlobal(onCell7),
                                                 Qt::LeftButton, Qt::LeftButton,
                                                 QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent(window, onCell7, window->mapToGlobal(onCell7),
                                                 Qt::NoButton, Qt::LeftButton,
                                                 QEvent::MouseButtonRelease);
        QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyPress, Qt::Key_9, Qt::NoModifier,
                                               "9");
        QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_9,
                                               Qt::NoModifier, "9");
    });
    SetCells(kLongestChainBeforePress5);
    Cell(5)->setFocus();
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    QCOMPARE(movesSeen, std::vector<int>(14, 1));
    QCOMPARE(window_->game().moves, 1);
    QCOMPARE(Caption("Label6"), "10");
    QCOMPARE(window_->game().countdown, window_->game().timeLimit);

    QVERIFY(QTest::qWaitFor([this] { return window_->game().moves == 3; }));
    QCOMPARE(window_->game().moves, 3);
}

// A reader's press, and the Start a reader triggers on the menu, are no input events: the pause
// lets them through, and the window holds them back until the cascade has ended, as it holds a
// click.
void Form1CascadeTest::aReadersStepDuringACascadeWaitsUntilItEnds_data() {
    QTest::addColumn<bool>("start");
    QTest::addColumn<int>("movesAfter");
    QTest::newRow("a press of cell 7") << false << 2;
    QTest::newRow("Start") << true << 0;
}

void Form1CascadeTest::aReadersStepDuringACascadeWaitsUntilItEnds() {
    QFETCH(bool, start);
    QFETCH(int, movesAfter);
    Load();
    StartWithCounting();
    std::vector<int> movesSeen;
    window_->setPauseObserver([&](int) {
        movesSeen.push_back(window_->game().moves);
        if (movesSeen.size() > 1) {
            return;
        }
        if (start) {
            ScriptDeal({1, 2, 3, 4, 5, 6, 7, 8, 9});
            Item("gsta")->trigger();
        } else {
            testsupport::PressAsAReader(window_, "Command1(7)");
        }
    });
    SetCells(kLongestChainBeforePress5);
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    QCOMPARE(std::count(movesSeen.begin(), movesSeen.end(), 1), 14);
    QCOMPARE(window_->game().moves, movesAfter);
}

void Form1CascadeTest::closeDuringACascadeWaitsUntilItEnds() {
    Load();
    StartWithCounting();
    QWindow* window = window_->windowHandle();
    int pauses = 0;
    bool stillOpen = true;
    window_->setPauseObserver([&](int) {
        ++pauses;
        if (pauses == 1) {
            // The title-bar close, and a close asked for by the program while the round holds.
            QWindowSystemInterface::handleCloseEvent(window);
            QTimer::singleShot(0, window_, [this] { window_->close(); });
        }
        stillOpen = stillOpen && window_ != nullptr && window_->isVisible();
    });
    SetCells(kLongestChainBeforePress5);
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    QCOMPARE(pauses, 14);
    QVERIFY(stillOpen);
    QCOMPARE(window_->game().moves, 1);
    QVERIFY(!window_->isVisible());
    QVERIFY(QTest::qWaitFor([this] { return window_.isNull(); }));
    QCOMPARE(StoredSetting("MUSIC"), "True");
}

// What the window holds on screen during each pause of the longest chain: every cell, caption
// and counter as the round set it, not a picture left over from the round before.
void Form1CascadeTest::everyPauseHoldsTheRoundFullyPainted() {
    Load();
    StartWithCounting();
    QStringList stale;
    int pauses = 0;
    window_->setPauseObserver([&](int) {
        ++pauses;
        const QImage screen = window_->screen()->grabWindow(window_->winId()).toImage();
        QList<QWidget*> shown;
        for (int k = 1; k <= 9; ++k) {
            shown << Cell(k);
        }
        for (const char* name : {"Label2", "Label4", "Label6"}) {
            shown << window_->findChild<QWidget*>(name);
        }
        for (QWidget* widget : shown) {
            // The inside of the control, clear of the rounded, blended corners of a button.
            const QRect inside = widget->rect().adjusted(3, 3, -3, -3);
            const QImage drawn =
                widget->grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage held = screen.copy(inside.translated(widget->mapTo(window_, QPoint(0, 0))))
                                    .convertToFormat(QImage::Format_RGB32);
            if (drawn != held) {
                stale << QStringLiteral("round %1: %2").arg(pauses).arg(widget->objectName());
            }
        }
    });
    SetCells(kLongestChainBeforePress5);
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    QCOMPARE(pauses, 14);
    QVERIFY2(stale.isEmpty(), qPrintable(stale.join(", ")));
}

VARN_WINDOW_TEST_MAIN(Form1CascadeTest)
#include "form1_cascade_test.moc"
