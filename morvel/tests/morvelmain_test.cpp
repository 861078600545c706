// Morvel's main window driven through its real widgets: the deal, the arrows by mouse and keys,
// the clock, New Game, the lock and the road to the score dialogs, the menus and the version box.
#include "morvel/morvelmain.h"
#include "common/hi_s.h"
#include "common/hiscore.h"
#include "morvel/model/morvel_game.h"
#include "platform/forms/forms.h"
#include "testsupport/scripted_random.h"
#include "testsupport/window_test.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

using morvel::MorvelGame;
using morvel::MORVELMAIN;

namespace {

namespace forms = platform::forms;

using Board = std::array<int, morvel::kCellCount>;

// The winning arrangement: cells run row by row and cell k holds k + 1, so row 0 reads 1 to 5 and
// cell 24 holds 25.
Board Solved() {
    Board board{};
    for (int k = 0; k < morvel::kCellCount; ++k) {
        board[k] = k + 1;
    }
    return board;
}

// Another even arrangement, for the deals after the first.
const Board kSecondDeal = {2,  3,  4,  5,  1,  6,  7,  8,  9,  10, 11, 12, 13,
                           14, 15, 16, 17, 18, 19, 20, 25, 21, 22, 23, 24};

// The solved board after button 15 ("→" on row 0): button 0 solves it.
const Board kOnePressFromSolved = {5,  1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13,
                                   14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

// The colour a tile numbered n should wear: TileBand gives the index of its entry in kBands. The
// result is dereferenced unchecked, so n has to be a number that belongs to a band, as the tile
// numbers 1 to 25 do.
QColor BandColour(int n) {
    return forms::RgbColour(morvel::kBands[*MorvelGame::TileBand(n)].colour);
}

// The board the presses leave on the solved one, worked out by a model of its own.
Board Scrambled(const std::vector<int>& presses) {
    // The model needs a random source to be built, but nothing is scripted: the cells are written
    // directly below, so no deal is drawn.
    testsupport::ScriptedRandom random;
    MorvelGame game(random);
    for (int k = 0; k < morvel::kCellCount; ++k) {
        game.cells[k] = static_cast<std::uint8_t>(k + 1);
    }
    // Order matters, because a row and a column share a cell: {3, 8} and {8, 3} leave different
    // boards.
    for (const int b : presses) {
        game.PressArrow(b);
    }
    Board board{};
    for (int k = 0; k < morvel::kCellCount; ++k) {
        board[k] = game.cells[k];
    }
    return board;
}

// The press that undoes button b: "←" and "→" on one row, "↑" and "↓" on one column.
int Inverse(int b) {
    // The buttons come in fives: 0-4 are "←" by row, 5-9 "↓" by column, 10-14 "↑" by column and
    // 15-19 "→" by row. So 3 gives 18 and 7 gives 12, and applying the function twice returns the
    // first button.
    return b < 5 ? b + 15 : b < 10 ? b + 5 : b < 15 ? b - 5 : b - 15;
}

// An arrangement the rotations reach, so the deal keeps it as drawn.
const Board kDeal = Scrambled({3, 8, 17, 11});

}  // namespace

// Each test scripts a deal, opens the real window on it through Load, drives the widgets and
// compares what they show with the shared model. QObject has to stay the first base, because moc
// requires it there.
class MorvelMainTest : public QObject, protected testsupport::WindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadDealsTheBoardInBandColoursWithTheClockStopped();
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void arrowsWearTheirCaptionsAndColours_data();
    void arrowsWearTheirCaptionsAndColours();
    void seamsLieOverTheTilesAndNothingIsClipped();
    void menusCarryTheirCaptions();
    void firstPressStartsTheClockAndEveryTickShowsTheSeconds();
    void pressRotatesTheLineAndRecoloursTheTiles();
    void arrowsFollowInTabOrderAndSpaceOrEnterPressesTheFocusedOne();
    void newGameStopsTheClockAndDealsANewBoard();
    void solvingPressLocksTheWindowAndOpensTheGameOverDialog();
    void nameEntryStoresTheTimeAndMovesAndRetryDealsInAFreshWindow();
    void endButtonEndsTheProgram();
    void hiScoreDuringPlayLeavesTheClockRunning();
    void endMenuEndsTheProgram();
    void versionBoxShowsTheVersionAndThreeLinesOfOurOwn();
    void aScriptedSolverWinsAGameEndToEnd();
    void overflowShowsTheRunTimeErrorAndEnds();

private:
    MORVELMAIN* Load(const Board& deal);
    void ScriptDeal(const Board& deal);
    forms::Label* Tile(int k) const;
    QPushButton* Arrow(int b) const;
    QString Caption(const char* name) const;
    QAction* Item(const char* name) const;
    Board Shown() const;
    void VerifyBandColours() const;
    void PressToSolve(int b);
    // The fresh main window a retry opened.
    MORVELMAIN* FreshWindow() const;

    // Declared before game_, which draws from it, so that the members' reverse destruction order
    // also takes the game down first.
    std::unique_ptr<testsupport::ScriptedRandom> random_;
    std::unique_ptr<MorvelGame> game_;
    // A QPointer turns null when the window is deleted. The tests use this to tell a window that
    // is gone from one that is merely hidden.
    QPointer<MORVELMAIN> form_;
};

// Qt Test runs this before each test function and each data row, so every case gets a new random
// source and a new model.
void MorvelMainTest::init() {
    InitWindowTest();
    random_ = std::make_unique<testsupport::ScriptedRandom>();
    game_ = std::make_unique<MorvelGame>(*random_);
}

void MorvelMainTest::cleanup() {
    // The harness cleans up while the model still exists, because the windows were handed a raw
    // pointer to it.
    CleanupWindowTest();
    // A number left over means that a scripted deal was not drawn in full, for example because New
    // Game never dealt.
    QCOMPARE(random_->remaining(), std::size_t{0});
    // The game goes before the random source it was built on.
    game_.reset();
    random_.reset();
}

// Call this before whatever deals: loading the window, New Game or RETRY. It queues one draw per
// cell, 25 in all, and the deal uses them up.
void MorvelMainTest::ScriptDeal(const Board& deal) {
    std::vector<double> draws;
    for (const int n : deal) {
        // The middle of the n-th of 25 equal parts of the range 0 to 1. For n = 3 this is 0.1;
        // times 25 gives 2.5, whose whole part plus one is 3 again. Staying half a part away from
        // the borders keeps rounding from turning it into a neighbour.
        draws.push_back((n - 0.5) / morvel::kCellCount);
    }
    random_->Script(draws);
}

// Opens the window on the fixture's own model and keeps it in form_, which the lookup helpers
// below search. They can't be used before this has run.
MORVELMAIN* MorvelMainTest::Load(const Board& deal) {
    // Has to come first, since the window deals its board while it loads.
    ScriptDeal(deal);
    morvel::MorvelSetup setup;
    setup.programFolder = programFolder();
    // A borrowed pointer: the fixture keeps ownership, so a test can read or change the state of
    // the game behind the window through game_.
    setup.game = game_.get();
    form_ = MORVELMAIN::Load(setup);
    form_->activateWindow();
    // Only a warning, because QVERIFY returns without a value and can't stand in a function that
    // returns one. The keyboard focus checks depend on the window being active.
    if (!QTest::qWaitForWindowActive(form_)) {
        qWarning("the main window did not become active");
    }
    return form_;
}

forms::Label* MorvelMainTest::Tile(int k) const {
    return testsupport::Find<forms::Label>(form_, forms::ControlName("Label1", k));
}

QPushButton* MorvelMainTest::Arrow(int b) const {
    return testsupport::Find<QPushButton>(form_, forms::ControlName("Command1", b));
}

// A missing label gives a text such as "<no Label2>", so the comparison fails with the name in its
// message and no null pointer is followed.
QString MorvelMainTest::Caption(const char* name) const {
    auto* label = form_->findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(name);
}

QAction* MorvelMainTest::Item(const char* name) const {
    return form_->findChild<QAction*>(name);
}

// Reads the board from the tiles' texts and not from the model, so comparing it checks what is on
// screen. A text that is no number reads as 0, which is on no board.
Board MorvelMainTest::Shown() const {
    Board board{};
    for (int k = 0; k < morvel::kCellCount; ++k) {
        board[k] = Tile(k)->text().toInt();
    }
    return board;
}

// A failed check here returns from this helper only: the test is marked as failed, but its caller
// carries on.
void MorvelMainTest::VerifyBandColours() const {
    for (int k = 0; k < morvel::kCellCount; ++k) {
        forms::Label* tile = Tile(k);
        // Without the automatic fill a label doesn't paint its palette's Window colour, and the
        // colour check below would pass on a tile that shows nothing of it.
        QVERIFY(tile->autoFillBackground());
        QVERIFY2(tile->palette().color(QPalette::Window) == BandColour(tile->text().toInt()),
                 qPrintable(tile->objectName()));
    }
}

MORVELMAIN* MorvelMainTest::FreshWindow() const {
    // Null when no such window is open, since the cast passes a null pointer through.
    return qobject_cast<MORVELMAIN*>(testsupport::TopLevel("MORVELMAIN"));
}

void MorvelMainTest::loadDealsTheBoardInBandColoursWithTheClockStopped() {
    Load(kDeal);
    QCOMPARE(Shown(), kDeal);
    VerifyBandColours();
    // One deal of 25 cells seeds 25 times; the New Game test finds 50 after its second deal.
    QCOMPARE(random_->seeds(), 25);
    QCOMPARE(Caption("Label4"), "経過時間");
    QCOMPARE(Caption("Label2"), "0");
    QCOMPARE(Caption("Label5"), "手　　　数");
    QCOMPARE(Caption("Label3"), "0");
    QVERIFY(!form_->timer1()->isActive());
    QCOMPARE(form_->timer1()->objectName(), "Timer1");
    QVERIFY(!game_->clockRunning);
    QVERIFY(form_->isEnabled());
    QCOMPARE(form_->windowTitle(), "Morvel");
    QVERIFY(!form_->windowIcon().isNull());
    // The window has a fixed size, so it offers no maximize button.
    QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form_->centralWidget()->palette().color(QPalette::Window), QColor(0x80, 0x80, 0xFF));
    // Before the first press no tick comes, and a tick would still show 0.
    form_->Timer1_Timer();
    // The handler was called by hand with the clock stopped, so it must neither count a second nor
    // start the timer.
    QCOMPARE(Caption("Label2"), "0");
    QVERIFY(!form_->timer1()->isActive());
}

// Positions are in twips, 15 to a pixel here, relative to the named container. The points column
// is read for labels only, so the frame and the arrows carry 0 there.
void MorvelMainTest::controlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<double>("points");
    const auto row = [](const QString& name, const char* container, QRect twips, double points) {
        QTest::newRow(qPrintable(name)) << name << container << twips << points;
    };
    row("Label4", "client", QRect(360, 120, 975, 255), 11.25);
    row("Label2", "client", QRect(1320, 120, 1095, 255), 11.25);
    row("Label5", "client", QRect(360, 360, 975, 255), 11.25);
    row("Label3", "client", QRect(1320, 360, 1095, 255), 11.25);
    row("Frame1", "client", QRect(120, 720, 2535, 2535), 0);
    // Tiles stand 360 twips apart but measure 375, so neighbours overlap by 15 twips, one pixel.
    // Tile 7 is column 2 of row 1 and stands at 1080, 720.
    for (int k = 0; k < 25; ++k) {
        row(forms::ControlName("Label1", k), "Frame1",
            QRect(360 + 360 * (k % 5), 360 + 360 * (k / 5), 375, 375), 15.75);
    }
    // Each group of five takes one side of the frame: 0-4 on the left, 5-9 along the bottom, 10-14
    // along the top and 15-19 on the right. Button 7, for example, stands under column 2 at 1080,
    // 2160.
    for (int b = 0; b < 5; ++b) {
        row(forms::ControlName("Command1", b), "Frame1", QRect(0, 360 + 360 * b, 375, 375), 0);
        row(forms::ControlName("Command1", b + 5), "Frame1", QRect(360 + 360 * b, 2160, 375, 375),
            0);
        row(forms::ControlName("Command1", b + 10), "Frame1", QRect(360 + 360 * b, 0, 375, 375), 0);
        row(forms::ControlName("Command1", b + 15), "Frame1", QRect(2160, 360 + 360 * b, 375, 375),
            0);
    }
}

void MorvelMainTest::controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, twips);
    QFETCH(double, points);
    Load(kDeal);
    QWidget* widget = form_->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    // The geometry compared next is relative to the parent, so it means nothing unless the parent
    // is the right one.
    QCOMPARE(widget->parentWidget()->objectName(), container);
    QCOMPARE(widget->geometry(),
             forms::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QVERIFY(label->font().families().contains(QString::fromUtf8(forms::kPGothic)));
        if (name.startsWith("Label1(")) {
            // One size for every tile: the designed one, or as much smaller as the font's
            // digits need to stand whole in a tile (see the layout test).
            QVERIFY(label->font().pointSizeF() <= points);
            // With the designed size of 15.75 this allows 14.25 to 15.75 points.
            QVERIFY(label->font().pointSizeF() >= points - 1.5);
            QCOMPARE(label->font(), Tile(0)->font());
        } else {
            QCOMPARE(label->font().pointSizeF(), points);
        }
        QVERIFY(label->alignment() & Qt::AlignHCenter);
        // Tiles are left out because their background follows the number they show.
        if (!name.startsWith("Label1(")) {
            QCOMPARE(label->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xFF));
        }
    }
}

void MorvelMainTest::arrowsWearTheirCaptionsAndColours_data() {
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("graphical");
    QTest::addColumn<int>("band");
    for (int line = 0; line < 5; ++line) {
        QTest::addRow("Command1(%d)", line) << line << "←" << true << line;
        QTest::addRow("Command1(%d)", line + 5) << line + 5 << "↓" << false << -1;
        QTest::addRow("Command1(%d)", line + 10) << line + 10 << "↑" << false << -1;
        QTest::addRow("Command1(%d)", line + 15) << line + 15 << "→" << true << line;
    }
}

void MorvelMainTest::arrowsWearTheirCaptionsAndColours() {
    QFETCH(int, b);
    QFETCH(QString, caption);
    QFETCH(bool, graphical);
    QFETCH(int, band);
    Load(kDeal);
    auto* arrow = qobject_cast<forms::Button*>(Arrow(b));
    QVERIFY(arrow != nullptr);
    QCOMPARE(arrow->text(), caption);
    QCOMPARE(arrow->graphical(), graphical);
    QCOMPARE(arrow->font(), QApplication::font());
    // Column arrows stop here: they have no band colour to check.
    if (graphical) {
        // The face in the middle of the arrow's edge shows exactly its row's band colour.
        QCOMPARE(arrow->backColour(), BandColour(band * 5 + 1));
        const QImage face = arrow->grab().toImage();
        // A point near the lower left corner, four pixels in from the left and from the bottom. It
        // is read from the painted picture, so it also shows that the colour reaches the screen.
        QCOMPARE(face.pixelColor(4, arrow->height() - 5), BandColour(band * 5 + 1));
    }
}

void MorvelMainTest::seamsLieOverTheTilesAndNothingIsClipped() {
    Load(kDeal);
    QWidget* frame = form_->findChild<QWidget*>("Frame1");
    for (int i = 0; i < 8; ++i) {
        auto* seam = form_->findChild<forms::Line*>(forms::ControlName("Line1", i));
        QVERIFY(seam != nullptr);
        QCOMPARE(seam->parentWidget(), frame);
        // Seams 0-3 are vertical and go from left to right; 4-7 are horizontal and go from the
        // bottom up, each drawn from right to left. Seam 1 stands at x 72, and seam 5 at y 120 -
        // 24 = 96. QLine compares its ends in order, so the direction counts too.
        const QLine expected = i < 4 ? QLine(48 + 24 * i, 24, 48 + 24 * i, 144)
                                     : QLine(144, 120 - 24 * (i - 4), 24, 120 - 24 * (i - 4));
        QCOMPARE(seam->ends(), expected);
    }
    // On screen the seams are dark across the coloured tiles, and each tile's inside keeps its
    // band colour: column 1's left seam at x 48, row 1's top seam at y 48.
    const QImage picture = frame->grab().toImage();
    // The points lie on three seams: two near the ends of seam 0 at x 48, one on seam 7 at y 48
    // and one on seam 4 at y 120.
    for (const QPoint onSeam :
         {QPoint(48, 30), QPoint(48, 140), QPoint(30, 48), QPoint(140, 120)}) {
        QVERIFY2(picture.pixelColor(onSeam) == QColor(Qt::black),
                 qPrintable(QStringLiteral("%1,%2").arg(onSeam.x()).arg(onSeam.y())));
    }
    // Tiles 0 and 6 start at 24, 24 and 48, 48. Three pixels in and twenty down lies within the
    // tile, off the seams.
    QCOMPARE(picture.pixelColor(24 + 3, 24 + 20), BandColour(kDeal[0]));
    QCOMPARE(picture.pixelColor(48 + 3, 48 + 20), BandColour(kDeal[6]));

    // The client area is the designed one below the menu bar; every control lies whole in it
    // or in the frame, every caption fits, and Tab walks the arrows by index.
    QWidget* client = form_->centralWidget();
    const QRect bar = form_->menuBar()->geometry();
    // QRect's bottom() is the last row inside the bar, so the client area starts one pixel below
    // it.
    QCOMPARE(client->geometry(), QRect(QPoint(0, bar.bottom() + 1), forms::TwipsSize(2760, 3375)));
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    QCOMPARE(testsupport::ControlsOutside(client), QStringList());
    QCOMPARE(testsupport::ControlsOutside(frame), QStringList());
    // From here on the captions are made as wide as they get in this test, for the clipping check
    // below. The reversed board can't be solved by the presses that follow, so the window stays
    // unlocked.
    form_->game().cells = {25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                           12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1};
    // This press also starts the clock; without it the tick below would not count.
    QTest::mouseClick(Arrow(0), Qt::LeftButton);
    // The next press counts to 99999, five digits wide, and as "→" on row 0 it undoes the "←" just
    // pressed.
    form_->game().moveCount = 99998;
    QTest::mouseClick(Arrow(15), Qt::LeftButton);
    // One tick short of 36000, so the time also shows five digits.
    form_->game().elapsedSeconds = 35999;
    form_->Timer1_Timer();
    QCOMPARE(Caption("Label2"), "36000");
    QCOMPARE(testsupport::ClippedCaptions(client), QStringList());
    QStringList arrows;
    for (int b = 0; b < morvel::kButtonCount; ++b) {
        arrows << forms::ControlName("Command1", b);
    }
    QCOMPARE(testsupport::TabOrder(form_), arrows);
}

void MorvelMainTest::menusCarryTheirCaptions() {
    Load(kDeal);
    auto* file = form_->menuBar()->findChild<QMenu*>("mfile");
    QVERIFY(file != nullptr);
    QCOMPARE(file->title(), "File");
    QStringList items;
    for (QAction* action : file->actions()) {
        items << action->objectName() + "=" + action->text();
        // No menu item has a shortcut key.
        QVERIFY(action->shortcut().isEmpty());
    }
    QCOMPARE(items, (QStringList{"mnew=New Game", "mhi=Hi-Score", "mend=End"}));
    // Version is an item of the bar itself, with a Click of its own.
    QStringList bar;
    for (QAction* action : form_->menuBar()->actions()) {
        // A drop-down menu stands in the bar as an action of its own, so the menu's name is taken
        // where there is one and the action's name otherwise.
        bar << (action->menu() != nullptr ? action->menu()->objectName() : action->objectName());
    }
    QCOMPARE(bar, (QStringList{"mfile", "mver"}));
    QCOMPARE(Item("mver")->text(), "Version");
    // With no menu attached, a click on the item triggers it directly.
    QVERIFY(Item("mver")->menu() == nullptr);
}

void MorvelMainTest::firstPressStartsTheClockAndEveryTickShowsTheSeconds() {
    Load(kDeal);
    // The ticks that follow are called by hand, so the test doesn't have to wait a second for each
    // of them.
    QTest::mouseClick(Arrow(3), Qt::LeftButton);
    QVERIFY(form_->timer1()->isActive());
    QCOMPARE(form_->timer1()->interval(), 1000);
    QVERIFY(game_->clockRunning);
    QCOMPARE(Caption("Label3"), "1");
    QCOMPARE(Caption("Label2"), "0");  // until the first tick, a second after the press

    form_->Timer1_Timer();
    QCOMPARE(Caption("Label2"), "1");
    // Button 18 undoes button 3. Coming back to the dealt board neither stops the clock nor takes
    // a move off the count.
    QTest::mouseClick(Arrow(18), Qt::LeftButton);
    QCOMPARE(Caption("Label3"), "2");
    QVERIFY(form_->timer1()->isActive());
    form_->Timer1_Timer();
    form_->Timer1_Timer();
    QCOMPARE(Caption("Label2"), "3");
    QCOMPARE(game_->elapsedSeconds, 3);
}

void MorvelMainTest::pressRotatesTheLineAndRecoloursTheTiles() {
    Load(kDeal);
    // "↓" on column 1 (button 6): the bottom number goes to the top.
    QTest::mouseClick(Arrow(6), Qt::LeftButton);
    // Column 1 is cells 1, 6, 11, 16 and 21, which hold 7, 11, 18, 22 and 2 in kDeal. After "↓"
    // they read 2, 7, 11, 18, 22.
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
    // Row 4 and column 1 share cell 21, so the row has to be put back before "↑" on column 1
    // undoes the first press. The other order would leave a different board.
    QTest::mouseClick(Arrow(4), Qt::LeftButton);
    QTest::mouseClick(Arrow(11), Qt::LeftButton);
    QCOMPARE(Shown(), kDeal);
    VerifyBandColours();
    // Presses that undo others count as well: 6, 19, 4 and 11 make four moves.
    QCOMPARE(Caption("Label3"), "4");
}

void MorvelMainTest::arrowsFollowInTabOrderAndSpaceOrEnterPressesTheFocusedOne() {
    Load(kDeal);
    QCOMPARE(QApplication::focusWidget(), Arrow(0));
    for (int b = 1; b < morvel::kButtonCount; ++b) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Arrow(b));
    }
    // One more Tab from the last arrow wraps to the first, so nothing else in the window takes
    // part in the Tab order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Arrow(0));

    // Space presses "←" on row 0; Enter on "→" of row 0 puts it back.
    QTest::keyClick(Arrow(0), Qt::Key_Space);
    Board expected = kDeal;
    // One step to the left within cells 0 to 4: the row 1, 7, 3, 24, 5 becomes 7, 3, 24, 5, 1.
    std::rotate(expected.begin(), expected.begin() + 1, expected.begin() + 5);
    QCOMPARE(Shown(), expected);
    QCOMPARE(Caption("Label3"), "1");
    QVERIFY(form_->timer1()->isActive());
    Arrow(15)->setFocus();
    // Space works on any Qt push button, but Qt gives Enter only to default or auto-default ones,
    // so this key is checked separately.
    QTest::keyClick(Arrow(15), Qt::Key_Return);
    QCOMPARE(Shown(), kDeal);
    QCOMPARE(Caption("Label3"), "2");
}

void MorvelMainTest::newGameStopsTheClockAndDealsANewBoard() {
    Load(kDeal);
    QTest::mouseClick(Arrow(0), Qt::LeftButton);
    form_->Timer1_Timer();
    form_->Timer1_Timer();
    QCOMPARE(Caption("Label2"), "2");

    // The first deal has used up its draws, so the second has to be queued before the menu item is
    // clicked.
    ScriptDeal(kSecondDeal);
    QVERIFY(testsupport::ClickMenuItem(form_, "mnew"));
    QVERIFY(!form_->timer1()->isActive());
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
    QVERIFY(form_->timer1()->isActive());
    form_->Timer1_Timer();
    QCOMPARE(Caption("Label2"), "1");
    QCOMPARE(Caption("Label3"), "1");
}

// The click returns with the score dialog already open, because the dialog doesn't block; the test
// then drives it from the outside.
void MorvelMainTest::PressToSolve(int b) {
    QTest::mouseClick(Arrow(b), Qt::LeftButton);
}

void MorvelMainTest::solvingPressLocksTheWindowAndOpensTheGameOverDialog() {
    Load(kOnePressFromSolved);
    QTest::mouseClick(Arrow(7), Qt::LeftButton);  // "↓" on column 2, and back up
    QTest::mouseClick(Arrow(12), Qt::LeftButton);
    // The first press started the clock, so all four ticks count although the two presses
    // cancelled out.
    for (int tick = 0; tick < 4; ++tick) {
        form_->Timer1_Timer();
    }
    PressToSolve(0);

    // The final board, its colours and the count are on screen as the window locks.
    QCOMPARE(Shown(), Solved());
    VerifyBandColours();
    QCOMPARE(Caption("Label3"), "3");
    QCOMPARE(Caption("Label2"), "4");
    QVERIFY(!form_->isEnabled());
    QVERIFY(!form_->timer1()->isActive());
    QVERIFY(!game_->clockRunning);
    QWidget* dialog = testsupport::TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    // The window's own accessor and the search by name have to lead to the same dialog.
    QCOMPARE(form_->gameOverDialog(), dialog);
    QCOMPARE(dialog->findChild<QLabel*>("Label1")->text(), "CONGRATULATIONS！");
    QCOMPARE(dialog->findChild<QLabel*>("Label2")->text(), "5");  // the time shown is one more
    QVERIFY(dialog->findChild<QWidget*>("PNAME")->isVisible());

    // No click, key or menu reaches the locked window.
    QTest::mouseClick(Arrow(5), Qt::LeftButton);
    // Qt ignores setFocus on a disabled widget, so the key is sent to the arrow directly as well.
    Arrow(5)->setFocus();
    QTest::keyClick(Arrow(5), Qt::Key_Space);
    QTest::keyClick(form_, Qt::Key_Return);
    QTest::mouseClick(form_->menuBar(), Qt::LeftButton, {},
                      form_->menuBar()->actionGeometry(Item("mver")).center());
    auto* file = form_->menuBar()->findChild<QMenu*>("mfile");
    QTest::mouseClick(form_->menuBar(), Qt::LeftButton, {},
                      form_->menuBar()->actionGeometry(file->menuAction()).center());
    QCOMPARE(Shown(), Solved());
    QCOMPARE(game_->moveCount, 3);
    // The click on Version opened no message box.
    QVERIFY(messages().isEmpty());
    QVERIFY(!file->isVisible());
    QVERIFY(!form_->timer1()->isActive());
    // Its close box too, while the dialog is up.
    testsupport::ClickCloseBox(form_);
    // Qt puts off a deleteLater until its event is delivered. Delivering it now makes a window
    // that was closed and marked for deletion vanish before the check, which could otherwise pass
    // too early.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form_ != nullptr && form_->isVisible());
}

void MorvelMainTest::nameEntryStoresTheTimeAndMovesAndRetryDealsInAFreshWindow() {
    Load(kOnePressFromSolved);
    // "→" and "←" on row 4 cancel out, so the board is one press from solved again with two moves
    // counted.
    QTest::mouseClick(Arrow(19), Qt::LeftButton);
    QTest::mouseClick(Arrow(4), Qt::LeftButton);
    form_->Timer1_Timer();
    form_->Timer1_Timer();
    PressToSolve(0);
    QWidget* dialog = testsupport::TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    // The dialog shows one more than the two seconds counted, while the score table below stores
    // the 2.
    QCOMPARE(dialog->findChild<QLabel*>("Label2")->text(), "3");
    auto* name = dialog->findChild<QWidget*>("PNAME");
    QTest::keyClicks(name, "Ann");
    QTest::keyClick(name, Qt::Key_Return);

    // Against a fresh file the empty ranks count 36000 seconds, and stay so below the entry.
    const scorekeep::ScoreRules& rules = scorekeep::RulesFor(scorekeep::Game::Morvel);
    scorekeep::HiScoreTable expected;
    expected.FillEmptyTimes();
    // Two seconds and three moves, as the labels of the score window confirm below.
    expected.InsertEntry(rules, 2, 3, "Ann");
    expected.StampTable(rules);
    QFile stored(programFile("MORVEL.DAT"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // Compares the whole file byte by byte, so a change to the record's layout or stamp shows up
    // here too.
    QCOMPARE(stored.readAll().toStdString(), scorekeep::EncodeRecord(rules, expected));
    QWidget* scores = testsupport::TopLevel("HI_S");
    QVERIFY(scores != nullptr);
    QCOMPARE(scores->findChild<QLabel*>("Label1")->text(), "Ann");
    QCOMPARE(scores->findChild<QLabel*>("Label7")->text(), "2");
    QCOMPARE(scores->findChild<QLabel*>("Label4")->text(), "3");
    QCOMPARE(scores->findChild<QLabel*>("Label8")->text(), "36000");

    // RETRY: a fresh window, enabled and stopped, deals a new board from an empty one.
    ScriptDeal(kSecondDeal);
    QPushButton* retry = dialog->findChild<QPushButton*>("Command2");
    QVERIFY(retry->isVisible());
    QCOMPARE(retry->text(), "RETRY");
    QTest::mouseClick(retry, Qt::LeftButton);
    // Runs the deletions that RETRY left pending, so that the old window and its dialog are really
    // gone for the next two checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form_.isNull());
    QVERIFY(testsupport::TopLevel("GMEND") == nullptr);
    // The helpers search form_, so it has to point to the new window before Tile, Caption or Arrow
    // is used again.
    form_ = FreshWindow();
    QVERIFY(form_ != nullptr);
    QVERIFY(form_->isEnabled());
    // The new window plays on the same model, which is why the counts below have to be back at 0.
    QCOMPARE(&form_->game(), game_.get());
    QCOMPARE(Shown(), kSecondDeal);
    VerifyBandColours();
    QCOMPARE(Caption("Label2"), "0");
    QCOMPARE(Caption("Label3"), "0");
    QCOMPARE(game_->moveCount, 0);
    QCOMPARE(game_->elapsedSeconds, 0);
    QVERIFY(!form_->timer1()->isActive());
    QVERIFY(testsupport::TopLevel("HI_S") != nullptr);
    // Closing the old main window must not count as ending the program.
    QCOMPARE(endProgramCalls(), 0);

    // The fresh window plays: its first press starts its clock.
    QTest::mouseClick(Arrow(0), Qt::LeftButton);
    QVERIFY(form_->timer1()->isActive());
    QCOMPARE(Caption("Label3"), "1");
}

void MorvelMainTest::endButtonEndsTheProgram() {
    // A table whose rank 3 took 3 seconds: a game of 5 opens the dialog with its buttons.
    const scorekeep::ScoreRules& rules = scorekeep::RulesFor(scorekeep::Game::Morvel);
    scorekeep::HiScoreTable table;
    // Each entry holds time, name and moves. The test's five seconds are slower than all three
    // times, so no name is asked for.
    table.ranks = {{{1, "A", 9}, {2, "B", 9}, {3, "C", 9}}};
    QFile file(programFile("MORVEL.DAT"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(scorekeep::EncodeRecord(rules, table)));
    // Closing writes the buffered bytes out, so the table is on disk before the game reads it.
    file.close();

    Load(kOnePressFromSolved);
    QTest::mouseClick(Arrow(9), Qt::LeftButton);
    for (int tick = 0; tick < 5; ++tick) {
        form_->Timer1_Timer();
    }
    QTest::mouseClick(Arrow(14), Qt::LeftButton);
    PressToSolve(0);
    QWidget* dialog = testsupport::TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->findChild<QLabel*>("Label2")->text(), "6");
    QPushButton* end = dialog->findChild<QPushButton*>("Command1");
    QVERIFY(end->isVisible());
    // A widget gets the application's focus only in the active window, so the wait has to come
    // before the focus check.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(QApplication::focusWidget(), end);
    QTest::keyClick(end, Qt::Key_Return);
    // The harness counts the request instead of ending the process, so the test can go on and
    // check it.
    QCOMPARE(endProgramCalls(), 1);
}

void MorvelMainTest::hiScoreDuringPlayLeavesTheClockRunning() {
    Load(kDeal);
    QTest::mouseClick(Arrow(2), Qt::LeftButton);
    QVERIFY(testsupport::ClickMenuItem(form_, "mhi"));
    QWidget* scores = testsupport::TopLevel("HI_S");
    QVERIFY(scores != nullptr);
    // Opened before any win, the window shows an empty rank as 0. After a score is stored, the
    // empty ranks read 36000, as the name entry test shows.
    QCOMPARE(scores->findChild<QLabel*>("Label7")->text(), "0");
    QVERIFY(form_->isEnabled());
    QVERIFY(form_->timer1()->isActive());
    form_->Timer1_Timer();
    QCOMPARE(Caption("Label2"), "1");
    QTest::mouseClick(Arrow(17), Qt::LeftButton);
    QCOMPARE(Shown(), kDeal);
    QCOMPARE(Caption("Label3"), "2");
    QVERIFY(testsupport::ClickMenuItem(form_, "mhi"));
    // A second click brings back the window that is already open and makes no other.
    QCOMPARE(testsupport::TopLevel("HI_S"), scores);
    // The file the dialog read was made, empty, beside the program.
    QVERIFY(QFile::exists(programFile("MORVEL.DAT")));
}

void MorvelMainTest::endMenuEndsTheProgram() {
    Load(kDeal);
    QTest::mouseClick(Arrow(2), Qt::LeftButton);
    QVERIFY(testsupport::ClickMenuItem(form_, "mend"));
    QCOMPARE(endProgramCalls(), 1);
    // Ending from the menu during play writes no score file.
    QVERIFY(!QFile::exists(programFile("MORVEL.DAT")));
}

void MorvelMainTest::versionBoxShowsTheVersionAndThreeLinesOfOurOwn() {
    Load(kDeal);
    QVERIFY(testsupport::ClickMenuItem(form_, "mver"));
    QCOMPARE(messageBoxes().size(), 1);
    QCOMPARE(messageBoxes().front().title, "Morvel");
    QCOMPARE(messageBoxes().front().over, form_);
    const QStringList lines = messages().front().split("\r\n");
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], "Morvel VER 1.11");
    QCOMPARE(lines[1], "");
    QCOMPARE(lines[3], "");
    // A lone line feed or carriage return would survive the split at "\r\n", so each of these
    // lines is checked for both, and for being more than blanks.
    for (const int own : {2, 4, 5}) {
        QVERIFY2(!lines[own].trimmed().isEmpty() && !lines[own].contains('\n') &&
                     !lines[own].contains('\r'),
                 qPrintable(lines[own]));
    }
    QVERIFY(form_->isEnabled());
}

void MorvelMainTest::aScriptedSolverWinsAGameEndToEnd() {
    const std::vector<int> scramble = {0, 7, 13, 19, 5, 16, 11, 2, 9, 14, 3, 18, 6, 10, 1, 17};
    // The model works out the deal from the solved board, so playing the inverse presses backwards
    // is sure to solve it.
    const Board deal = Scrambled(scramble);
    Load(deal);
    QCOMPARE(Shown(), deal);
    int presses = 0;
    // The last press is undone first: 17 is answered by 2, then 1 by 16, and so on until 15
    // answers 0 and wins.
    for (auto it = scramble.rbegin(); it != scramble.rend(); ++it) {
        // The window must stay open for play until the last press, so the board may not be solved
        // on the way.
        QVERIFY(form_->isEnabled());
        // A second goes by before every fourth press.
        if (++presses % 4 == 0) {
            form_->Timer1_Timer();
        }
        QTest::mouseClick(Arrow(Inverse(*it)), Qt::LeftButton);
        VerifyBandColours();
    }
    QCOMPARE(Shown(), Solved());
    QVERIFY(!form_->isEnabled());
    QWidget* dialog = testsupport::TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    // Four ticks came, the last just before the winning press.
    QCOMPARE(game_->elapsedSeconds, 4);
    QCOMPARE(dialog->findChild<QLabel*>("Label2")->text(), "5");
    auto* name = dialog->findChild<QWidget*>("PNAME");
    QTest::keyClicks(name, "Solver");
    QTest::keyClick(name, Qt::Key_Return);
    QWidget* scores = testsupport::TopLevel("HI_S");
    QVERIFY(scores != nullptr);
    QCOMPARE(scores->findChild<QLabel*>("Label1")->text(), "Solver");
    QCOMPARE(scores->findChild<QLabel*>("Label7")->text(), "4");
    QCOMPARE(scores->findChild<QLabel*>("Label4")->text(), QString::number(scramble.size()));
}

void MorvelMainTest::overflowShowsTheRunTimeErrorAndEnds() {
    Load(kDeal);
    // The clock has to run, or the tick would not count and nothing could overflow.
    QTest::mouseClick(Arrow(0), Qt::LeftButton);
    // The highest value an int can hold, so adding one more second overflows.
    game_->elapsedSeconds = INT_MAX;
    form_->Timer1_Timer();
    QCOMPARE(messages(),
             QStringList{QString::fromUtf8("実行時エラー '6':\n\nオーバーフローしました。")});
    QCOMPARE(endProgramCalls(), 1);
    // The failing tick ends before it shows a time, so the label keeps the 0 from the start.
    QCOMPARE(Caption("Label2"), "0");
}

VARN_WINDOW_TEST_MAIN(MorvelMainTest)

#include "morvelmain_test.moc"
