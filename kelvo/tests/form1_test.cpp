// Kelvo's main window driven through its real widgets: load, Start, presses, keys, countdown,
// options, settings, music commands, the pauses of a cascade and the road to the score dialogs.
#include "kelvo/form1.h"
#include "common/hi_s.h"
#include "common/hiscore.h"
#include "kelvo/music.h"
#include "kelvo/tests/form1_fixture.h"
#include "platform/forms/forms.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"

#include <qpa/qwindowsysteminterface.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <climits>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

using kelvo::Form1;
using kelvo::testing::Grid;
using kelvo::testing::kLongestChainBeforePress5;
using kelvo::testing::kStartMusic;
using testsupport::TopLevel;

namespace {

#ifdef __linux__
// What befell one file of a folder since the watch began or was last asked.
class FileWatch {
public:
    // inotify names a file inside a watched folder in each event, which lets one watch see the old
    // file being opened and a new one being renamed over it. The folder has to exist before this
    // runs. The descriptor doesn't block, so Take can read until nothing is left, and IN_CLOEXEC
    // keeps it from programs started later.
    explicit FileWatch(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                          IN_OPEN | IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~FileWatch() { ::close(fd_); }

    // The three counts tell the ways of saving apart. Rewriting the file directly gives one open
    // and one write in place; writing a temporary file and renaming it gives one replacement and
    // no open, because the open was reported under the temporary name.
    struct Counts {
        int opens = 0;  // opened, to read or to write
        int writtenInPlace = 0;
        int replaced = 0;  // a new file renamed into its place
    };
    // Counts since the previous call, or since the watch began. Every queued event is consumed,
    // including those for other files, so only one name can be asked about for a given stretch of
    // time.
    Counts Take(const QByteArray& name) {
        Counts counts;
        alignas(inotify_event) char buffer[1 << 16];
        ssize_t length = 0;
        // One read returns as many whole events as fit in the buffer. On an empty queue it returns
        // -1 because the descriptor doesn't block, which ends the loop.
        while ((length = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event about the folder itself has no name. A name is followed by zero bytes,
                // so comparing it as a C string ignores the padding.
                if (event->len > 0 && name == event->name) {
                    counts.opens += (event->mask & IN_OPEN) != 0;
                    counts.writtenInPlace += (event->mask & IN_CLOSE_WRITE) != 0;
                    counts.replaced += (event->mask & IN_MOVED_TO) != 0;
                }
                // Steps over the header and the padded name. A fixed step of the header size would
                // land inside the name and read it as an event.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return counts;
    }

private:
    int fd_;
};
#endif

}  // namespace

// Every test gets a fresh window from Load, which also reads the settings and picks a tune, so
// files, stored settings and scripted random numbers have to be set up first. Input then goes
// through the widgets or the window system, and results are read from captions, form_->game(), the
// recorded MCI commands and the stored settings. form_ turns null when its window is deleted, so a
// test that starts a new game from the dialog must point it at the new window.
class Form1Test : public QObject, protected kelvo::testing::Form1Fixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadShowsTheDesignStateAndOpensATune();
    void loadWithoutTunesGreysTheMusicItem();
    void tunesAreListedInTheProgramFolderNotTheCurrentOne();
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void nothingIsClippedAndTheWindowIsFixed();
    void menusCarryTheirCaptionsShortcutsAndTicks_data();
    void menusCarryTheirCaptionsShortcutsAndTicks();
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
    void musicCommandsForStartTogglesAndUnload();
    void startWithMusicOffSendsNothing();
    void monitorReplaysAPieceThatHasStopped();
    void settingsAreReadAtLoadAndWrittenAtUnload();
    void badStoredValuesGiveTheDefaults();
    void titleBarCloseStoresTheSettings();
    void settingsFileIsReadOnceAtLoadAndWrittenOnceAtUnload();
    void lastPressLeadsToNameEntryHiScoresAndNewGame();
    void endButtonClosesTheWindowAndTheDialog();
    void hiScoreMenuOpensTheDialogBesideTheGame();
    void endMenuClosesTheHiScoresAndEndsTheProgram();
    void inputDuringACascadeWaitsUntilItEnds();
    void closeDuringACascadeWaitsUntilItEnds();
    void everyPauseHoldsTheRoundFullyPainted();
    void overflowShowsTheRunTimeErrorAndEnds();
};

// Qt Test finds init and cleanup by name and calls them around each test, and around each row of a
// test with data.
void Form1Test::init() {
    InitForm1Test();
}

// Also runs after a failed check, which merely returns from the test function; so tests can leave
// early without tidying up.
void Form1Test::cleanup() {
    CleanupForm1Test();
}

// The tunes are created as b, a, c, yet b is expected as the second: the list goes by name, not by
// creation. The extensions differ in case and all three count, while notes.txt is left out.
void Form1Test::loadShowsTheDesignStateAndOpensATune() {
    PutTune("b.mid");
    PutTune("a.MID");
    PutTune("c.Mid");
    PutTune("notes.txt");
    // Load draws the tune, so the number has to be scripted before it. Of three tunes, 0.5 gives
    // 0.5 * 3 = 1.5, which falls on the second.
    random_->Script({0.5});  // the second of three
    Load();

    for (int k = 1; k <= 9; ++k) {
        QVERIFY(!Cell(k)->isEnabled());
        QCOMPARE(Cell(k)->text(), "0");
    }
    QCOMPARE(Caption("Label2"), "3");
    QCOMPARE(Caption("Label4"), "0");
    QCOMPARE(Caption("Label6"), "10");
    QVERIFY(!form_->kizami()->isActive());
    QCOMPARE(form_->windowTitle(), "Kelvo");
    QVERIFY(!form_->windowIcon().isNull());
    QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form_->helpFilePath(), programFile("KELVO.HLP"));
    QCOMPARE(random_->seeds(), 1);

    auto* list = form_->findChild<QListWidget*>("File1");
    // The list box does exist and holds the tunes, but it is never shown to the player.
    QVERIFY(list != nullptr && !list->isVisible());
    QCOMPARE(list->count(), 3);
    const std::string chosen = programFile("b.mid").toStdString();
    // The device is stopped and closed before the new tune is opened under the same alias. The
    // path stands in quotes because a folder name may contain spaces.
    QCOMPARE(mci_->Commands(),
             (std::vector<std::string>{"stop midifile ", "close midifile",
                                       "open \"" + chosen + "\" type sequencer alias midifile"}));
    // Loading only opens the tune; playing and monitoring begin at Start.
    QVERIFY(!music_->MonitorRunning());
    QVERIFY(Item("mmus")->isEnabled());
    QVERIFY(Item("mmus")->isChecked());
    QVERIFY(Item("easy")->isEnabled());
    QVERIFY(!Item("easy")->isChecked());
    QVERIFY(!Item("mwai")->isChecked());
}

// With no tune the item is greyed but keeps its tick, and no command is sent, not even the stop
// and close that precede an open. The random generator is seeded all the same.
void Form1Test::loadWithoutTunesGreysTheMusicItem() {
    Load();
    QVERIFY(!Item("mmus")->isEnabled());
    QVERIFY(Item("mmus")->isChecked());
    QVERIFY(mci_->Commands().empty());
    QCOMPARE(random_->seeds(), 1);

    // The stored tick still plays at Start, into a device that was never opened.
    StartWithCounting();
    QCOMPARE(mci_->Commands(), kStartMusic);
}

// Puts a tune into the current folder only. If the window listed that folder instead of the
// program's, the music item would be enabled and an open command sent.
void Form1Test::tunesAreListedInTheProgramFolderNotTheCurrentOne() {
    QTemporaryDir elsewhere;
    QFile stray(elsewhere.filePath("stray.MID"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    Load();
    // Set back before the checks: a failed check returns at once and would leave the process in a
    // temporary folder that is deleted on return.
    QDir::setCurrent(before);
    QVERIFY(!Item("mmus")->isEnabled());
    QVERIFY(mci_->Commands().empty());
}

// Places are given in twips, as designed, and turned into pixels in the test itself.
void Form1Test::controlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // The rows run upwards as on a numeric keypad: cells 1 to 3 take the largest top and 7 to 9
    // the smallest. Cell 6, for example, has (6 - 1) % 3 = 2 and (6 - 1) / 3 = 1, so it stands at
    // left 2400, top 1200.
    const int left[] = {240, 1320, 2400};
    const int top[] = {2160, 1200, 240};
    for (int k = 1; k <= 9; ++k) {
        const QString name = QStringLiteral("Command1(%1)").arg(k);
        QTest::newRow(qPrintable(name))
            << name << QRect(left[(k - 1) % 3], top[(k - 1) / 3], 855, 735);
    }
    QTest::newRow("Label1") << "Label1" << QRect(3600, 240, 1455, 255);
    QTest::newRow("Label2") << "Label2" << QRect(3960, 600, 690, 345);
    QTest::newRow("Label3") << "Label3" << QRect(3600, 1080, 1455, 255);
    QTest::newRow("Label4") << "Label4" << QRect(3600, 1440, 1455, 375);
    QTest::newRow("Label7") << "Label7" << QRect(3600, 1920, 1455, 255);
    QTest::newRow("Label6") << "Label6" << QRect(3840, 2400, 930, 495);
    QTest::newRow("File1") << "File1" << QRect(3600, 600, 255, 270);
}

void Form1Test::controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Load();
    QWidget* widget = form_->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(),
             platform::forms::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
}

void Form1Test::nothingIsClippedAndTheWindowIsFixed() {
    Load();
    // The client area is the designed one, right below the menu bar, whatever the desktop's
    // frame; the outer size follows from it.
    QWidget* client = form_->centralWidget();
    const QRect bar = form_->menuBar()->geometry();
    QVERIFY(bar.height() > 0);
    // QRect::bottom() is the last row inside the rectangle, so the first row below the bar is one
    // further down.
    QCOMPARE(client->geometry(),
             QRect(QPoint(0, bar.bottom() + 1), platform::forms::TwipsSize(5130, 2985)));
    // 15 twips make a pixel here: 5130 / 15 = 342 wide and 2985 / 15 = 199 high, to which the
    // bar's height is added, as that varies with the desktop.
    QCOMPARE(form_->size(), QSize(342, bar.height() + 199));
    int lines = 0;
    for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child's geometry is in its parent's coordinates, so it can be held against
        // client->rect() directly. Hidden children are checked too.
        QVERIFY2(client->rect().contains(child->geometry()), qPrintable(child->objectName()));
        lines += child->objectName().startsWith("Line1(") ? 1 : 0;
    }
    QCOMPARE(lines, 16);
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
}

void Form1Test::menusCarryTheirCaptionsShortcutsAndTicks_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("menuCaption");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("checkable");
    // Names each row after its item, so a failure tells which menu entry is wrong. The & in a
    // caption marks the letter that opens the entry from the keyboard.
    const auto row = [](const char* menu, const char* menuCaption, const char* item,
                        const char* caption, QKeySequence key, bool checkable) {
        QTest::newRow(item) << menu << menuCaption << item << caption << key << checkable;
    };
    row("FILE", "File(&F)", "gsta", "Start(&S)", Qt::Key_F5, false);
    row("FILE", "File(&F)", "HS", "Hi-Score(&H)", Qt::CTRL | Qt::Key_H, false);
    row("FILE", "File(&F)", "GEND", "End(&E)", Qt::CTRL | Qt::Key_E, false);
    row("op", "Option(&O)", "easy", "Easy(&E)", Qt::Key_F2, true);
    row("op", "Option(&O)", "mwai", "Wait(&W)", Qt::CTRL | Qt::Key_W, true);
    row("op", "Option(&O)", "mmus", "Music(&M)", Qt::CTRL | Qt::Key_M, true);
    row("HELP", "Help(&H)", "HEL", "Help(&H)", Qt::Key_F1, false);
    row("HELP", "Help(&H)", "VER", "About(&A)", Qt::CTRL | Qt::Key_A, false);
}

void Form1Test::menusCarryTheirCaptionsShortcutsAndTicks() {
    QFETCH(QString, menu);
    QFETCH(QString, menuCaption);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, checkable);
    Load();
    auto* qmenu = form_->menuBar()->findChild<QMenu*>(menu);
    QVERIFY(qmenu != nullptr);
    QCOMPARE(qmenu->title(), menuCaption);
    QAction* action = Item(qPrintable(item));
    QVERIFY(action != nullptr);
    // Finding the action somewhere in the window isn't enough; it must also hang in the expected
    // menu.
    QVERIFY(qmenu->actions().contains(action));
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(action->isCheckable(), checkable);
}

void Form1Test::startDealsTheGrid_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("F5") << "F5";
    QTest::newRow("key 0") << "0";
    QTest::newRow("Label6 double-click") << "Label6";
    QTest::newRow("Start item") << "gsta";
}

void Form1Test::startDealsTheGrid() {
    QFETCH(QString, way);
    Load();
    // Has to follow Load and precede the start, so the nine numbers go to this deal.
    ScriptDeal({1, 2, 3, 4, 5, 6, 7, 8, 9});
    if (way == "F5") {
        QTest::keyClick(form_, Qt::Key_F5);
    } else if (way == "0") {
        QTest::keyClick(form_, Qt::Key_0);
    } else if (way == "Label6") {
        QTest::mouseDClick(form_->findChild<QWidget*>("Label6"), Qt::LeftButton);
    } else {
        Item("gsta")->trigger();
    }
    QCOMPARE(Shown(), (Grid{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Load leaves the cells disabled; the deal is what enables them.
    for (int k = 1; k <= 9; ++k) {
        QVERIFY(Cell(k)->isEnabled());
    }
    QCOMPARE(Caption("Label2"), "3");
    QCOMPARE(Caption("Label4"), "0");
    QCOMPARE(Caption("Label6"), "10");  // not refreshed until the first tick
    QVERIFY(form_->kizami()->isActive());
    QCOMPARE(form_->kizami()->interval(), 1000);
    // Easy can't be changed while a game runs, since it decides how the game was dealt and whether
    // the countdown runs.
    QVERIFY(!Item("easy")->isEnabled());
    QCOMPARE(random_->seeds(), 2);  // at load and at the deal
}

// Uses up all three presses: the first by mouse, the others by key while button 1 has the focus.
// The digit decides which cell is pressed, not the focus.
void Form1Test::pressesByClickAndByDigitKeyWhicheverButtonHasTheFocus() {
    Load();
    StartWithCounting();
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    // From the deal 1 to 9, pressing 5 adds 2 there and 1 to cells 2, 4, 6 and 8. The corners 1,
    // 3, 7 and 9 keep their digits.
    QCOMPARE(Shown(), (Grid{1, 3, 3, 5, 7, 7, 7, 9, 9}));
    QCOMPARE(Caption("Label2"), "2");
    QCOMPARE(form_->game().moves, 1);

    Cell(1)->setFocus();
    QTest::keyClick(Cell(1), Qt::Key_5);
    // Cell 8 passes from 9 to 0; a digit has no carry into other cells.
    QCOMPARE(Shown(), (Grid{1, 4, 3, 6, 9, 8, 7, 0, 9}));
    QCOMPARE(Caption("Label2"), "1");

    QTest::keyClick(Cell(1), Qt::Key_7);
    // Pressing the corner 7 touches only 7, 4 and 8: 7 to 9, 6 to 7 and 0 to 1.
    QCOMPARE(Shown(), (Grid{1, 4, 3, 7, 9, 8, 9, 1, 9}));
    QCOMPARE(Caption("Label2"), "0");
    QCOMPARE(form_->game().moves, 3);
    QVERIFY(!form_->isEnabled());  // the last press scored nothing
}

void Form1Test::keyZeroOnAFocusedGridButtonDoesNothing() {
    Load();
    StartWithCounting();
    // One press first, so that moves is 1 and Label2 is 2; an unwanted restart would show in both.
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    Cell(5)->setFocus();
    QTest::keyClick(Cell(5), Qt::Key_0);
    QCOMPARE(form_->game().moves, 1);
    QCOMPARE(Caption("Label2"), "2");

    // With the focus off the grid, 0 starts a new game.
    Cell(5)->clearFocus();
    ScriptDeal({1, 2, 3, 4, 5, 6, 7, 8, 9});
    QTest::keyClick(form_, Qt::Key_0);
    QCOMPARE(form_->game().moves, 0);
    QCOMPARE(Shown(), (Grid{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(Caption("Label2"), "3");
}

// A single Alt, or Escape from a menu opened with the mouse, leaves the keyboard focus on the
// menu bar; it takes no digit, so the window's 0 still starts a game. The keys come in as the
// window system hands them over.
void Form1Test::keyZeroStartsAGameAfterTheMenuBarHadTheKeyboard_data() {
    QTest::addColumn<int>("escapes");
    QTest::newRow("single Alt") << 0;
    QTest::newRow("Escape from the File menu") << 1;
    QTest::newRow("Escape from the File menu, then Escape") << 2;
}

void Form1Test::keyZeroStartsAGameAfterTheMenuBarHadTheKeyboard() {
    QFETCH(int, escapes);
    Load();
    QWindow* window = form_->windowHandle();
    // The modifiers are those held before the event, so Alt's release still holds Alt.
    const auto key = [window](Qt::Key key, const QString& text) {
        const Qt::KeyboardModifiers releasing =
            key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier;
        // Goes through the window, so Qt finds the receiver by focus, shortcuts and menus as for
        // real keys. With SynchronousDelivery the effects are complete before the next key is
        // sent.
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, QEvent::KeyPress, key, Qt::NoModifier, text);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, QEvent::KeyRelease, key, releasing, text);
    };
    QMenuBar* bar = form_->menuBar();
    // No escapes stands for the Alt case; otherwise the File menu is opened by a click on its
    // title and left by one or two Escapes.
    if (escapes == 0) {
        key(Qt::Key_Alt, QString());
    } else {
        QMenu* file = bar->findChild<QMenu*>("FILE");
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          bar->actionGeometry(file->menuAction()).center());
        QVERIFY(QTest::qWaitFor([file] { return file->isVisible(); }));
        for (int i = 0; i < escapes; ++i) {
            key(Qt::Key_Escape, QString());
        }
        QVERIFY(!file->isVisible());
    }
    // The precondition of the check below: the menu bar still has the keyboard when 0 arrives.
    QCOMPARE(QApplication::focusWidget(), bar);
    ScriptDeal({1, 2, 3, 4, 5, 6, 7, 8, 9});
    key(Qt::Key_0, "0");
    QCOMPARE(Shown(), (Grid{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QVERIFY(form_->kizami()->isActive());
}

void Form1Test::countdownRunsToZeroAndEndsTheGame() {
    Load();
    StartWithCounting();
    // The ticks are called by hand. Label6 trails the count by one: the first tick shows the same
    // 10 as the deal, the tenth shows 1, and the game goes on through all of them.
    for (int shown = 10; shown >= 1; --shown) {
        form_->KIZAMI_Timer();
        QCOMPARE(Caption("Label6"), QString::number(shown));
        QVERIFY(form_->isEnabled());
    }
    // The eleventh tick shows 0, disables the window, stops the timer and opens the game-over
    // dialog.
    form_->KIZAMI_Timer();
    QCOMPARE(Caption("Label6"), "0");
    QVERIFY(!form_->isEnabled());
    QVERIFY(!form_->kizami()->isActive());
    QVERIFY(TopLevel("GMEND") != nullptr);
    QVERIFY(form_->gameOverDialog() != nullptr);
}

void Form1Test::easyStartsFromZerosWithoutCountdownAndLocksTheItem() {
    Load();
    QTest::keyClick(form_, Qt::Key_F2);
    QVERIFY(Item("easy")->isChecked());
    QVERIFY(form_->game().easyOn);
    form_->Start();
    // Grid{} is nine zeros, the grid an Easy game starts from.
    QCOMPARE(Shown(), (Grid{}));
    QVERIFY(!form_->kizami()->isActive());
    QVERIFY(!Item("easy")->isEnabled());
    // Sent again during the game, F2 must find the item disabled and leave it ticked.
    QTest::keyClick(form_, Qt::Key_F2);
    QVERIFY(Item("easy")->isChecked());

    // The last press ends the game; Easy never asks for a name, and NEW GAME brings the item
    // back, still ticked.
    form_->game().pressesLeft = 1;
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    QWidget* dialog = TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    QPushButton* newGame = dialog->findChild<QPushButton*>("Command2");
    // The button for a new game is there at once, with no name to enter first.
    QVERIFY(newGame->isVisible());
    QTest::mouseClick(newGame, Qt::LeftButton);
    // No event loop runs here by itself, so the deferred delete of the old window is delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form_.isNull());
    // The tick reaches the new window through the settings: the old one stores it at unload, the
    // new one reads it at load.
    QCOMPARE(StoredSetting("easy"), "True");
    auto* fresh = qobject_cast<Form1*>(TopLevel("Form1"));
    QVERIFY(fresh != nullptr);
    // Without this the checks below would go through a null pointer, as the old window is gone.
    form_ = fresh;
    QVERIFY(Item("easy")->isEnabled());
    QVERIFY(Item("easy")->isChecked());
    QVERIFY(form_->game().easyOn);
}

void Form1Test::waitHoldsEachRoundForASecond() {
    Load();
    StartWithCounting();
    std::vector<int> pauses;
    form_->setPauseObserver([&pauses](int ms) { pauses.push_back(ms); });
    // Pressing 9 turns the grid into 4 3 2 / 1 1 1 / 1 1 2, where only the bottom row scores.
    SetCells({4, 3, 2, 1, 1, 0, 1, 0, 0});
    // Pressing 9 raises cell 9 from 0 to 2 and its neighbours 6 and 8 from 0 to 1. The single
    // scoring round means a single pause and 50 points.
    QTest::mouseClick(Cell(9), Qt::LeftButton);
    QCOMPARE(pauses, std::vector<int>{10});
    QCOMPARE(Caption("Label4"), "50");

    QTest::keyClick(form_, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(Item("mwai")->isChecked());
    QVERIFY(form_->game().waitOn);
    // The same grid is laid again, so the two presses differ only in Wait.
    SetCells({4, 3, 2, 1, 1, 0, 1, 0, 0});
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(Cell(9), Qt::LeftButton);
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(pauses, (std::vector<int>{10, 1000}));
    // Guards against a pause that is reported to the observer but not waited out.
    QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
}

void Form1Test::scoreLabelHidesAndShowsOnDoubleClick() {
    Load();
    StartWithCounting();
    QWidget* score = form_->findChild<QWidget*>("Label4");
    QWidget* header = form_->findChild<QWidget*>("Label3");
    QTest::mouseDClick(header, Qt::LeftButton);
    QVERIFY(!score->isVisible());
    // The round is played with the label hidden; the score must go on being kept and written into
    // the caption.
    SetCells({4, 3, 2, 1, 1, 0, 1, 0, 0});
    QTest::mouseClick(Cell(9), Qt::LeftButton);
    QTest::mouseDClick(header, Qt::LeftButton);
    QVERIFY(score->isVisible());
    QCOMPARE(Caption("Label4"), "50");
}

// Follows the music item from on to off, by shortcut, and back on, by menu, then closes with music
// on. Clearing the record before each step lets the whole list be compared, so extra commands fail
// the test too.
void Form1Test::musicCommandsForStartTogglesAndUnload() {
    PutTune("tune.mid");
    random_->Script({0.0});  // Load picks the only tune
    Load();
    mci_->Clear();
    StartWithCounting();
    QCOMPARE(mci_->Commands(), kStartMusic);
    QVERIFY(music_->MonitorRunning());

    mci_->Clear();
    QTest::keyClick(form_, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(!Item("mmus")->isChecked());
    QCOMPARE(mci_->Commands(), std::vector<std::string>{"stop midifile "});
    // MidiRepeat goes with the tick: 0 while music is off, 1 once it is on again.
    QCOMPARE(music_->MidiRepeat, 0);

    mci_->Clear();
    Item("mmus")->trigger();
    QVERIFY(Item("mmus")->isChecked());
    QCOMPARE(mci_->Commands(), kStartMusic);
    QCOMPARE(music_->MidiRepeat, 1);

    mci_->Clear();
    form_->close();
    QCOMPARE(mci_->Commands(), std::vector<std::string>{"stop midifile "});
}

// A tune is there, so the silence comes from the stored setting and not from a lack of tunes.
void Form1Test::startWithMusicOffSendsNothing() {
    PutTune("tune.mid");
    random_->Script({0.0});  // Load picks the only tune
    StoreSetting("MUSIC", "False");
    Load();
    QVERIFY(!Item("mmus")->isChecked());
    mci_->Clear();
    StartWithCounting();
    QVERIFY(mci_->Commands().empty());
    QVERIFY(!music_->MonitorRunning());
}

void Form1Test::monitorReplaysAPieceThatHasStopped() {
    PutTune("tune.mid");
    random_->Script({0.0});  // Load picks the only tune
    Load();
    StartWithCounting();
    // Start has just sent its play command; left in the record, it would end the wait below before
    // the monitor had done anything.
    mci_->Clear();
    // From here on the simulated device reports that the piece has ended, which is what the
    // monitor looks for.
    mci_->modeReply = "stopped";
    QVERIFY(QTest::qWaitFor([this] { return !mci_->Commands().empty(); }));
    QCOMPARE(mci_->Commands().front(), "PLAY MIDIFILE FROM 0");

    // With music switched off a stopped piece stays stopped.
    Item("mmus")->trigger();
    mci_->Clear();
    const int queries = mci_->Queries();
    // Waits for three more queries. Only after the monitor has asked and been told "stopped" does
    // an empty record show that it holds back.
    QVERIFY(QTest::qWaitFor([&] { return mci_->Queries() > queries + 2; }));
    QVERIFY(mci_->Commands().empty());
}

// Every stored value is the opposite of its default, and every item is then switched before the
// close, so neither defaults nor unchanged values could pass.
void Form1Test::settingsAreReadAtLoadAndWrittenAtUnload() {
    PutTune("tune.mid");
    random_->Script({0.0});  // Load picks the only tune
    StoreSetting("Wait", "True");
    StoreSetting("MUSIC", "False");
    // Spelt in lower case on purpose: reading ignores the case here, while unload writes a
    // capital.
    StoreSetting("easy", "true");
    Load();
    QVERIFY(Item("mwai")->isChecked());
    QVERIFY(!Item("mmus")->isChecked());
    QVERIFY(Item("easy")->isChecked());
    QVERIFY(form_->game().waitOn);
    QVERIFY(form_->game().easyOn);

    Item("mwai")->trigger();
    Item("mmus")->trigger();
    Item("easy")->trigger();
    QVERIFY(!form_->game().waitOn);
    QVERIFY(!form_->game().easyOn);
    form_->close();
    QCOMPARE(StoredSetting("Wait"), "False");
    QCOMPARE(StoredSetting("MUSIC"), "True");
    QCOMPARE(StoredSetting("easy"), "False");

    // Reads the raw bytes as well, to pin down the form on disk: one key=value line each, without
    // quotes.
    QFile file(SettingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY2(bytes.contains("Wait=False\n") && bytes.contains("MUSIC=True\n") &&
                 bytes.contains("easy=False\n"),
             bytes.constData());
}

// Values other than True and False are not interpreted: "no" doesn't turn music off and "1"
// doesn't turn Easy on.
void Form1Test::badStoredValuesGiveTheDefaults() {
    StoreSetting("Wait", "yes");
    StoreSetting("MUSIC", "no");
    StoreSetting("easy", "1");
    Load();
    QVERIFY(!Item("mwai")->isChecked());
    QVERIFY(Item("mmus")->isChecked());
    QVERIFY(!Item("easy")->isChecked());
    form_->close();
    // Closing without touching an item still writes all three keys, so the bad values don't stay
    // in the file.
    QCOMPARE(StoredSetting("Wait"), "False");
    QCOMPARE(StoredSetting("MUSIC"), "True");
    QCOMPARE(StoredSetting("easy"), "False");
}

void Form1Test::titleBarCloseStoresTheSettings() {
    Load();
    Item("mwai")->trigger();
    // Takes the way of the title bar instead of calling close(); the settings must be stored on
    // this way too.
    testsupport::ClickCloseBox(form_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form_.isNull());
    QCOMPARE(StoredSetting("Wait"), "True");
    QCOMPARE(StoredSetting("MUSIC"), "True");
    QCOMPARE(StoredSetting("easy"), "False");
}

// Each key read or stored on its own read and rewrote the whole file, so a huge settings file
// held End up for many seconds.
void Form1Test::settingsFileIsReadOnceAtLoadAndWrittenOnceAtUnload() {
#ifdef __linux__
    // Without a tune Load would grey the music item, which is switched further down.
    PutTune("tune.mid");
    random_->Script({0.0});  // Load picks the only tune
    StoreSetting("Wait", "True");
    // Unload writes the file anew; this key isn't one of the options and must be carried over.
    StoreSetting("player", "someone");
    // Starts after the settings above are stored, so that only the window's own accesses are
    // counted.
    FileWatch watch(settingsFolder() + "/VARN");
    Load();
    // Also empties the queue, so the second Take counts the unload alone.
    FileWatch::Counts load = watch.Take("KELVO.conf");
    QCOMPARE(load.opens, 1);
    QCOMPARE(load.writtenInPlace + load.replaced, 0);

    Item("mwai")->trigger();
    Item("mmus")->trigger();
    form_->close();
    // Must stay ahead of the StoredSetting checks, which look into the same file.
    const FileWatch::Counts unload = watch.Take("KELVO.conf");
    // With no open at unload, the foreign key can only come from what was read at load.
    QCOMPARE(unload.opens, 0);
    QCOMPARE(unload.writtenInPlace, 0);
    QCOMPARE(unload.replaced, 1);
    QCOMPARE(StoredSetting("Wait"), "False");
    QCOMPARE(StoredSetting("MUSIC"), "False");
    QCOMPARE(StoredSetting("player"), "someone");
#else
    QSKIP("the file watch is Linux's");
#endif
}

// Plays a whole round trip: last press, name entry, score file, score dialog, new window. The
// order matters, since each stage works with the dialog or file left by the one before.
void Form1Test::lastPressLeadsToNameEntryHiScoresAndNewGame() {
    PutTune("tune.mid");
    random_->Script({0.0});  // Load picks the only tune
    Load();
    StartWithCounting();
    Item("mwai")->trigger();
    QTest::mouseClick(Cell(5), Qt::LeftButton);  // 1 3 3 / 5 7 7 / 7 9 9: nothing scores
    form_->game().pressesLeft = 1;
    // Set after the first press, so whatever that press did to the score no longer matters. The
    // last press scores nothing and Wait takes one point: 120 - 1 = 119.
    form_->game().score = 120;
    // From here the record has to stay empty until NEW GAME, which the count of commands below
    // relies on.
    mci_->Clear();
    QTest::mouseClick(Cell(1), Qt::LeftButton);  // 3 4 3 / 6 7 7 / 7 9 9: nothing scores

    QVERIFY(!form_->isEnabled());
    QVERIFY(!form_->kizami()->isActive());
    QWidget* dialog = TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->findChild<QLabel*>("Label2")->text(), "119");
    QCOMPARE(form_->game().score, 119);  // Wait costs a point in the running game
    auto* name = dialog->findChild<QWidget*>("PNAME");
    QVERIFY(name->isVisible());
    // A second game-over call only brings the same dialog to the front.
    form_->GameOver();
    QCOMPARE(TopLevel("GMEND"), dialog);

    QTest::keyClicks(name, "Ann");
    QTest::keyClick(name, Qt::Key_Return);
    // The file holds the entry at rank 1, with the moves, stamped.
    const scorekeep::ScoreRules& rules = scorekeep::RulesFor(scorekeep::Game::Kelvo);
    // Builds the expected table with the program's own score code and compares the whole file byte
    // for byte. The 2 is the number of presses made in this game.
    scorekeep::HiScoreTable expected;
    expected.InsertEntry(rules, 119, 2, "Ann");
    expected.StampTable(rules);
    QFile stored(programFile("kelvo.DAT"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll().toStdString(), scorekeep::EncodeRecord(rules, expected));

    QWidget* scores = TopLevel("HI_S");
    QVERIFY(scores != nullptr);
    QCOMPARE(scores->findChild<QLabel*>("Label2")->text(), "Ann");
    QCOMPARE(scores->findChild<QLabel*>("Label1")->text(), "119");
    QCOMPARE(scores->findChild<QLabel*>("Label3")->text(), "2手");

    // NEW GAME loads a second window, which draws its tune anew, so the number must be ready
    // before the click.
    random_->Script({0.0});  // the fresh window picks the tune again
    QPushButton* newGame = dialog->findChild<QPushButton*>("Command2");
    QVERIFY(newGame->isVisible());
    QTest::mouseClick(newGame, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form_.isNull());
    QVERIFY(TopLevel("GMEND") == nullptr);
    QCOMPARE(StoredSetting("Wait"), "True");
    // Unload stops the music; the fresh window opens the tune again.
    QCOMPARE(mci_->Commands().front(), "stop midifile ");
    // One stop from the old window's unload, then stop, close and open from the new window's load:
    // four in all, so the end of the game itself sent nothing.
    QCOMPARE(mci_->Commands().size(), std::size_t{4});
    form_ = qobject_cast<Form1*>(TopLevel("Form1"));
    QVERIFY(form_ != nullptr);
    QVERIFY(form_->isEnabled());
    QCOMPARE(Caption("Label2"), "3");
    QCOMPARE(form_->game().score, 0);
    QVERIFY(Item("mwai")->isChecked());
    // The score dialog belongs to neither game window and stays open across the change.
    QVERIFY(TopLevel("HI_S") != nullptr);
}

// Ends a game by its last press and leaves through the dialog's Command1 button. Before that it
// tries the close box of the window behind the dialog.
void Form1Test::endButtonClosesTheWindowAndTheDialog() {
    Load();
    StartWithCounting();
    form_->game().pressesLeft = 1;
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    QWidget* dialog = TopLevel("GMEND");
    QVERIFY(dialog != nullptr);
    // The disabled window's own close box is input like any other: it does nothing.
    testsupport::ClickCloseBox(form_);
    // Delivers any pending delete, so a window that had closed after all would be gone by the next
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form_ != nullptr && form_->isVisible());
    // The settings are written at unload, so a missing key shows that no unload took place.
    QCOMPARE(StoredSetting("MUSIC"), "<absent>");
    QCOMPARE(TopLevel("GMEND"), dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(form_.isNull());
    QVERIFY(TopLevel("GMEND") == nullptr);
    QVERIFY(TopLevel("Form1") == nullptr);
    QCOMPARE(StoredSetting("MUSIC"), "True");
    // This way out closes the windows without calling for the program's end, unlike the End item
    // in the File menu.
    QCOMPARE(endProgramCalls(), 0);
}

void Form1Test::hiScoreMenuOpensTheDialogBesideTheGame() {
    Load();
    QTest::keyClick(form_, Qt::Key_H, Qt::ControlModifier);
    QWidget* scores = TopLevel("HI_S");
    QVERIFY(scores != nullptr);
    QCOMPARE(scores->findChild<QLabel*>("Label3")->text(), "0手");
    // The score dialog isn't modal: the window stays enabled and a game can be started with it
    // open.
    QVERIFY(form_->isEnabled());
    ScriptDeal({1, 2, 3, 4, 5, 6, 7, 8, 9});
    Item("gsta")->trigger();
    QVERIFY(Cell(5)->isEnabled());
    Item("HS")->trigger();
    // Choosing the item again must give the dialog already open, not a second one.
    QCOMPARE(TopLevel("HI_S"), scores);
}

// Unlike NEW GAME, the End item takes the score dialog down as well. The window must still unload
// normally, which the stored Wait shows, before the program's end is asked for once.
void Form1Test::endMenuClosesTheHiScoresAndEndsTheProgram() {
    Load();
    Item("HS")->trigger();
    QVERIFY(TopLevel("HI_S") != nullptr);
    Item("mwai")->trigger();
    QTest::keyClick(form_, Qt::Key_E, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(scorekeep::HI_S::Instance(scorekeep::Game::Kelvo) == nullptr);
    QVERIFY(form_.isNull());
    QCOMPARE(StoredSetting("Wait"), "True");
    QCOMPARE(endProgramCalls(), 1);
}

// Sends input into the middle of a cascade and shows that it is neither acted on early nor lost.
// The observer runs inside each pause; it only records, as a failed check in a lambda would return
// from the lambda alone.
void Form1Test::inputDuringACascadeWaitsUntilItEnds() {
    Load();
    StartWithCounting();
    QWindow* window = form_->windowHandle();
    // Mouse events for the window need the place in the window's own coordinates, not the
    // button's.
    const QPoint onCell7 = Cell(7)->mapTo(form_, Cell(7)->rect().center());
    std::vector<int> movesSeen;
    bool posted = false;
    form_->setPauseObserver([&](int) {
        movesSeen.push_back(form_->game().moves);
        // A countdown tick that falls into the cascade is passed over.
        form_->KIZAMI_Timer();
        // The input is queued once, in the first pause; later pauses, including any from the
        // presses it causes, only record.
        if (posted) {
            return;
        }
        posted = true;
        // A click on cell 7 and the key 9, as the window system would hand them in.
        QWindowSystemInterface::handleMouseEvent(window, onCell7, window->mapToGlobal(onCell7),
                                                 Qt::LeftButton, Qt::LeftButton,
                                                 QEvent::MouseButtonPress);
        // The button state is the one after the event: on release none is held any more, while the
        // button let go is still named.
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
    // Fourteen pauses, and in each the count of presses was still 1: neither the click nor the key
    // got through.
    QCOMPARE(movesSeen, std::vector<int>(14, 1));
    QCOMPARE(form_->game().moves, 1);
    QCOMPARE(Caption("Label6"), "10");
    // The observer called the tick fourteen times, yet the countdown hasn't moved from its limit.
    QCOMPARE(form_->game().countdown, form_->game().timeLimit);

    // Once the event loop runs, the waiting input is played in turn: the click on 7 makes the
    // second press, the key 9 the third.
    QVERIFY(QTest::qWaitFor([this] { return form_->game().moves == 3; }));
    QCOMPARE(form_->game().moves, 3);
}

// Asks for the close twice in the first pause, once as the title bar does and once from the
// program. Neither may cut the cascade short or take the window away under it.
void Form1Test::closeDuringACascadeWaitsUntilItEnds() {
    Load();
    StartWithCounting();
    QWindow* window = form_->windowHandle();
    int pauses = 0;
    bool stillOpen = true;
    form_->setPauseObserver([&](int) {
        ++pauses;
        if (pauses == 1) {
            // The title-bar close, and a close asked for by the program while the round holds.
            QWindowSystemInterface::handleCloseEvent(window);
            // With form_ as its context the call is dropped should the window be deleted first.
            QTimer::singleShot(0, form_, [this] { form_->close(); });
        }
        // Once false it stays false, so a window that vanished in just one pause is still noticed.
        stillOpen = stillOpen && form_ != nullptr && form_->isVisible();
    });
    SetCells(kLongestChainBeforePress5);
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    QCOMPARE(pauses, 14);
    QVERIFY(stillOpen);
    QCOMPARE(form_->game().moves, 1);
    // The close is carried out by the end of the press; only the deletion is left to the event
    // loop, hence the wait below.
    QVERIFY(!form_->isVisible());
    QVERIFY(QTest::qWaitFor([this] { return form_.isNull(); }));
    QCOMPARE(StoredSetting("MUSIC"), "True");
}

// What the window holds on screen during each pause of the longest chain: every cell, caption
// and counter as the round set it, not a picture left over from the round before.
void Form1Test::everyPauseHoldsTheRoundFullyPainted() {
    Load();
    StartWithCounting();
    // Differences are gathered as text and checked after the press, since a failed check inside
    // the observer wouldn't end the test. The text names the round and the control.
    QStringList stale;
    int pauses = 0;
    form_->setPauseObserver([&](int) {
        ++pauses;
        // Takes the picture from the screen, not from the widgets: it shows what has been painted
        // so far. A grab of a widget, used below for comparison, draws it afresh from its present
        // state.
        const QImage screen = form_->screen()->grabWindow(form_->winId()).toImage();
        QList<QWidget*> shown;
        for (int k = 1; k <= 9; ++k) {
            shown << Cell(k);
        }
        for (const char* name : {"Label2", "Label4", "Label6"}) {
            shown << form_->findChild<QWidget*>(name);
        }
        for (QWidget* widget : shown) {
            // The inside of the control, clear of the rounded, blended corners of a button.
            const QRect inside = widget->rect().adjusted(3, 3, -3, -3);
            const QImage drawn =
                widget->grab(inside).toImage().convertToFormat(QImage::Format_RGB32);
            // Cuts the same area out of the window's picture, shifting it from the control's
            // coordinates to the window's. Both pictures get the same format, so they can differ
            // only in their pixels.
            const QImage held = screen.copy(inside.translated(widget->mapTo(form_, QPoint(0, 0))))
                                    .convertToFormat(QImage::Format_RGB32);
            if (drawn != held) {
                stale << QStringLiteral("round %1: %2").arg(pauses).arg(widget->objectName());
            }
        }
    });
    SetCells(kLongestChainBeforePress5);
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    // Confirms that every round of the chain was looked at; with no pause at all the list would be
    // empty as well.
    QCOMPARE(pauses, 14);
    QVERIFY2(stale.isEmpty(), qPrintable(stale.join(", ")));
}

void Form1Test::overflowShowsTheRunTimeErrorAndEnds() {
    Load();
    StartWithCounting();
    // Leaves room for 10 more points. The press below scores a round worth 50, which no longer
    // fits in an int.
    form_->game().score = INT_MAX - 10;
    SetCells({4, 3, 2, 1, 1, 0, 1, 0, 0});
    QTest::mouseClick(Cell(9), Qt::LeftButton);
    // The overflow must end in exactly one message, with the number and wording of the run-time
    // error, and then in one call for the program's end.
    QCOMPARE(messages(),
             QStringList{QString::fromUtf8("実行時エラー '6':\n\nオーバーフローしました。")});
    QCOMPARE(endProgramCalls(), 1);
}

VARN_WINDOW_TEST_MAIN(Form1Test)
#include "form1_test.moc"
