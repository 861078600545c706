// Zindo's main window in play, through its real widgets: the design at load, Start by each of its
// three ways, shots, ticks, the levels' timer, and Start during a game.
#include "zindo/tests/zindo_fixture.h"

#include <QFontInfo>
#include <QFontMetrics>

using zindo::ZindoWindow;
using namespace zindo::testing;

// Plays the main window through its widgets and checks what it shows against the state of the game
// behind it. Each test loads a window, drives it with starts, shots and ticks, then compares
// captions, target tops in twips, line colours and the timer. The window works on the same `game_`
// the tests hold, so a test can set the shot count directly to reach a level without firing. Order
// matters inside a test: a shooter does nothing before the first start, a shot updates its own
// lane and the shots left at once, and the score and line colours catch up at the next tick.
class ZindoWindowTest : public QObject, protected ZindoFixture {
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after every test function and every data row, so no row
    // inherits another's window or game.
    void init() { InitZindoTest(); }
    void cleanup() { CleanupZindoTest(); }

    void loadShowsTheDesignAndStopsTheTimer();
    // Qt Test pairs a slot with its `_data` twin by name; renaming one without the other leaves
    // the test without its rows.
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void labelsShowTheirColoursAndFonts_data();
    void labelsShowTheirColoursAndFonts();
    void noCaptionIsClippedWhateverItShows_data();
    void noCaptionIsClippedWhateverItShows();
    void theFileMenuHoldsStartHiScoreAndEnd();
    void beforeTheFirstStartAShooterDoesNothing();
    void startBeginsTheGame_data();
    void startBeginsTheGame();
    void aShotSendsItsTargetUpAndTurnsItsLineRedUntilTheNextTick();
    void theRemainingCountGoesBelowZero();
    void aTickShowsTheLevelTheScoreAndTheFalls();
    void startDuringAGameResetsOnlyTheTargetsAndTheTimer();
    void theTimerFollowsTheLevelsAndShotsNeverHoldItOff();
    void theRunningTimerTicksTheGame();
};

// The constructor runs the load step, which resets the game and stops the timer, so everything
// checked here is the state before any Start.
void ZindoWindowTest::loadShowsTheDesignAndStopsTheTimer() {
    game_->shots = 17;  // kept by the program for the game-over dialog: Reset leaves it
    ZindoWindow* window = Load();
    QCOMPARE(window->objectName(), "zindo");
    QCOMPARE(window->windowTitle(), Utf8("Zindo！"));
    QVERIFY(!window->windowIcon().isNull());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes mean the player cannot resize the window.
    QCOMPARE(window->minimumSize(), window->maximumSize());

    QWidget* client = window->centralWidget();
    const QRect bar = window->menuBar()->geometry();
    // QRect::bottom() is the last row inside the rectangle, so the client begins one row below it.
    // Its size is the design's 3840 by 6330 twips at 15 twips a pixel: 256 by 422.
    QCOMPARE(client->geometry(), QRect(QPoint(0, bar.bottom() + 1), QSize(256, 422)));
    QCOMPARE(client->palette().color(QPalette::Window), QColor(0x80, 0x80, 0xFF));
    // Lines may end on the client's edge and the shooters' boxes reach 30 twips below it, as
    // designed, with nothing drawn there; every other control lies wholly inside.
    for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<forms::Line*>(child) != nullptr) {
            continue;
        }
        const QString name = child->objectName();
        if (!name.startsWith("sb(")) {
            QVERIFY2(client->rect().contains(child->geometry()), qPrintable(name));
            continue;
        }
        // The control table gives the name `sb` to pictures alone, which is what lets the
        // static_cast hold.
        const QImage picture = static_cast<forms::Picture*>(child)->picture().toImage();
        // A shooter covers rows 392 to 423 (5880 / 15, 32 rows high) while the client's last row
        // is 421, so two rows are cut off.
        const int hidden = child->geometry().bottom() - client->rect().bottom();
        QCOMPARE(hidden, 2);
        for (int y = picture.height() - hidden; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // Each cut-off row must be fully transparent, or the player would see a shooter
                // with its foot missing.
                QVERIFY2(qAlpha(picture.pixel(x, y)) == 0,
                         qPrintable(QString("%1,%2").arg(x).arg(y)));
            }
        }
    }
    // Line2 is two pixels thick along the shooters' tops, seen between two shooters.
    const QImage shown = client->grab().toImage();
    const QColor ground(0x80, 0x80, 0xFF);
    // Column 52 lies in the gap between shooter 0, which ends at column 47, and shooter 1, which
    // starts at 64. The rows just above and below prove the line is no thicker than two.
    QCOMPARE(shown.pixelColor(52, 391), ground);
    QCOMPARE(shown.pixelColor(52, 392), kBlackLine);
    QCOMPARE(shown.pixelColor(52, 393), kBlackLine);
    QCOMPARE(shown.pixelColor(52, 394), ground);

    QCOMPARE(Caption("Label2"), Utf8("得点"));
    QCOMPARE(Caption("ten(0)"), "0");
    QCOMPARE(Caption("ten(1)"), "0");
    QCOMPARE(Caption("lv"), Utf8("LEVEL　１"));
    QCOMPARE(Caption("Label3"), Utf8("残枚数"));
    // The caption comes from the control table, not from the game: with 17 shots kept, a computed
    // count would read 483.
    QCOMPARE(Caption("Label1"), "500");
    QCOMPARE(ShownTops(), (Tops{480, 480, 480, 480, 480}));
    QCOMPARE(ShownLineColours(), kAllBlack);
    for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
        QVERIFY(!Target(lane)->picture().isNull());
        QVERIFY(!Shooter(lane)->picture().isNull());
    }

    forms::Timer* timer = window->timer1();
    QCOMPARE(timer->objectName(), "Timer1");
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    // Interval 0 is the game's stopped state; Start later copies the game's new interval to the
    // timer.
    QCOMPARE(game_->tickInterval, 0);
    QCOMPARE(game_->shots, 17);
}

// The numbers of the window's design, in twips.
void ZindoWindowTest::controlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Label2") << "Label2" << QRect(120, 120, 855, 375);
    QTest::newRow("ten(0)") << "ten(0)" << QRect(980, 140, 1455, 375);
    QTest::newRow("ten(1)") << "ten(1)" << QRect(960, 120, 1455, 375);
    QTest::newRow("lv") << "lv" << QRect(2520, 0, 1095, 255);
    QTest::newRow("Label3") << "Label3" << QRect(2520, 240, 735, 255);
    QTest::newRow("Label1") << "Label1" << QRect(3240, 240, 375, 255);
    for (int i = 0; i < zindo::kLaneCount; ++i) {
        const QString target = forms::ControlName("tg", i);
        const QString shooter = forms::ControlName("sb", i);
        // Lanes repeat every 720 twips, or 48 pixels: lane 4 starts at 240 + 2880 = 3120 twips,
        // which is pixel 208.
        QTest::newRow(qPrintable(target)) << target << QRect(240 + 720 * i, 480, 480, 480);
        QTest::newRow(qPrintable(shooter)) << shooter << QRect(240 + 720 * i, 5880, 480, 480);
    }
}

void ZindoWindowTest::controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Load();
    QWidget* widget = Control(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(),
             forms::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    // The lanes' lines run down the middle of their columns, and Line2 along the shooters' tops.
    for (int i = 0; i < zindo::kLaneCount; ++i) {
        const int x = forms::Twips(480 + 720 * i);
        // For a line the control table's width and height hold its end point, not a size. QLine
        // equality also depends on direction, so the lower end, 5760, must come first.
        QCOMPARE(Control<forms::Line>(forms::ControlName("Line1", i))->ends(),
                 QLine(x, forms::Twips(5760), x, forms::Twips(600)));
    }
    auto* line2 = Control<forms::Line>("Line2");
    QCOMPARE(line2->ends(), QLine(0, forms::Twips(5880), forms::Twips(3840), forms::Twips(5880)));
}

void ZindoWindowTest::labelsShowTheirColoursAndFonts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("back");  // invalid: transparent
    QTest::addColumn<QColor>("text");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("align");
    const QColor panel(0xC0, 0xC0, 0xFF);
    const QColor black(0x00, 0x00, 0x00);
    QTest::newRow("Label2") << "Label2" << panel << black << 18.0 << false << int(Qt::AlignHCenter);
    // The shadow paints the window's own colour behind its grey digits. ten(1) lies over it and
    // has to stay transparent, or it would hide the shadow.
    QTest::newRow("ten(0)") << "ten(0)" << QColor(0x80, 0x80, 0xFF) << QColor(0xC0, 0xC0, 0xC0)
                            << 18.0 << false << int(Qt::AlignRight);
    QTest::newRow("ten(1)") << "ten(1)" << QColor() << QColor(0xFF, 0xFF, 0xFF) << 18.0 << false
                            << int(Qt::AlignRight);
    QTest::newRow("lv") << "lv" << panel << black << 9.75 << true << int(Qt::AlignRight);
    QTest::newRow("Label3") << "Label3" << panel << black << 9.75 << true << int(Qt::AlignHCenter);
    QTest::newRow("Label1") << "Label1" << panel << black << 9.75 << true << int(Qt::AlignHCenter);
}

void ZindoWindowTest::labelsShowTheirColoursAndFonts() {
    QFETCH(QString, name);
    QFETCH(QColor, back);
    QFETCH(QColor, text);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(int, align);
    Load();
    auto* label = Control<QLabel>(name);
    QVERIFY(label != nullptr);
    QCOMPARE(label->autoFillBackground(), back.isValid());
    if (back.isValid()) {
        QCOMPARE(label->palette().color(QPalette::Window), back);
    }
    QCOMPARE(label->palette().color(QPalette::WindowText), text);
    // Asked for by its name (by its substitute alone where the system lacks it), drawn in P-Gothic.
    QCOMPARE(label->font().families(), QStringList{forms::FontFamily(forms::kPGothic)});
    QCOMPARE(QFontInfo(label->font()).family(), "IPAPGothic");
    QCOMPARE(label->font().pointSizeF(), points);
    QCOMPARE(label->font().bold(), bold);
    // The mask drops the vertical flags, so this compares the horizontal alignment alone.
    QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), align);
}

// Every text a label can come to show fits on its one line inside the label.
void ZindoWindowTest::noCaptionIsClippedWhateverItShows_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label2") << "Label2" << Utf8("得点");
    QTest::newRow("Label3") << "Label3" << Utf8("残枚数");
    QTest::newRow("Label1 full") << "Label1"
                                 << "500";
    // The count keeps falling after the 500th shot, so the minus sign needs room too: -99 stands
    // for 599 shots. The label is 375 twips wide, just 25 pixels.
    QTest::newRow("Label1 below zero") << "Label1"
                                       << "-99";
    // 500 shots at the limit line and a tick bonus for every fall they allow stay below this.
    QTest::newRow("ten(1) the best game") << "ten(1)"
                                          << "999999";
    QTest::newRow("ten(0) the best game") << "ten(0)"
                                          << "999999";
    for (const char* level : {"LEVEL　１", "LEVEL　９", "LEVEL　Ｅ", "LEVEL　∞", "打ち止め"}) {
        QTest::newRow(level) << "lv" << Utf8(level);
    }
}

void ZindoWindowTest::noCaptionIsClippedWhateverItShows() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    Load();
    auto* label = Control<QLabel>(name);
    // The text is put straight into the label, so long scores and late levels are measured without
    // playing up to them.
    label->setText(text);
    const QFontMetrics metrics(label->font());
    QVERIFY2(metrics.horizontalAdvance(text) <= label->width(),
             qPrintable(QStringLiteral("%1 wide in %2")
                            .arg(metrics.horizontalAdvance(text))
                            .arg(label->width())));
    // The text hangs from the label's top edge: its ink ends above the bottom edge.
    const int inkBottom = metrics.ascent() + metrics.tightBoundingRect(text).bottom();
    QVERIFY2(inkBottom < label->height(),
             qPrintable(QStringLiteral("ink to %1 in %2").arg(inkBottom).arg(label->height())));
}

void ZindoWindowTest::theFileMenuHoldsStartHiScoreAndEnd() {
    ZindoWindow* window = Load();
    QList<QMenu*> menus;
    for (QAction* action : window->menuBar()->actions()) {
        // A top-level entry without a submenu would give a null menu here, and the checks below
        // would dereference it.
        QVERIFY(action->menu() != nullptr);
        menus << action->menu();
    }
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus[0]->objectName(), "mfile");
    QCOMPARE(menus[0]->title(), "File");
    QStringList items;
    for (QAction* action : menus[0]->actions()) {
        items << action->objectName() + "=" + action->text() + " " +
                     action->shortcut().toString(QKeySequence::PortableText);
    }
    // An action without a shortcut yields an empty string, which is why the last two entries end
    // in a space.
    QCOMPARE(items, (QStringList{"stm=Start F5", "him=HI-SCORE ", "mend=End "}));
}

void ZindoWindowTest::beforeTheFirstStartAShooterDoesNothing() {
    Load();
    for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
        // The game refuses the shot, and sb_Click then returns before it touches the target, the
        // count or the line.
        Shoot(lane);
    }
    QCOMPARE(Caption("ten(1)"), "0");
    QCOMPARE(Caption("ten(0)"), "0");
    QCOMPARE(Caption("Label1"), "500");
    QCOMPARE(LineColour(2), kBlackLine);
    QCOMPARE(game_->shots, 0);
    QVERIFY(!window_->timer1()->isActive());
}

void ZindoWindowTest::startBeginsTheGame_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("F5") << "F5";
    QTest::newRow("File, Start") << "menu";
    QTest::newRow("the score caption") << "Label2";
}

void ZindoWindowTest::startBeginsTheGame() {
    QFETCH(QString, way);
    ZindoWindow* window = Load();
    // All three ways end in ZindoWindow::Start: F5 and the menu through stm_Click, the caption
    // through Label2_Click.
    if (way == "F5") {
        PressF5();
    } else if (way == "menu") {
        ChooseMenuItem("stm");
    } else {
        ClickScoreCaption();
    }
    QVERIFY(window->timer1()->isActive());
    QCOMPARE(window->timer1()->tickInterval(), 500);
    QCOMPARE(game_->tickInterval, 500);
    Shoot(3);
    QCOMPARE(Caption("Label1"), "499");
    QCOMPARE(Caption("ten(1)"), "0");  // the shot's 40 points show at the next tick
    Tick({1, 1, 1, 1, 1});
    // The shot at the starting height earned 40 and the tick adds 5. Both score labels take the
    // same text, or the shadow would show another number.
    QCOMPARE(Caption("ten(1)"), "45");
    QCOMPARE(Caption("ten(0)"), "45");
}

void ZindoWindowTest::aShotSendsItsTargetUpAndTurnsItsLineRedUntilTheNextTick() {
    Load();
    PressF5();
    Tick({3, 10, 5, 1, 2});
    // One fall is 60 twips: lane 0 falls three, 480 + 180 = 660, and lane 1 falls ten, 480 + 600 =
    // 1080.
    QCOMPARE(ShownTops(), (Tops{660, 1080, 780, 540, 600}));

    Shoot(1);
    QCOMPARE(ShownTops(), (Tops{660, 480, 780, 540, 600}));
    QCOMPARE(ShownLineColours(),
             (LineColours{kBlackLine, kRedLine, kBlackLine, kBlackLine, kBlackLine}));
    QCOMPARE(Caption("Label1"), "499");
    // A lower target earns more: 90 at 1080 here, against 40 at 480. The game has the points at
    // once, while the label below still shows the last tick's 5.
    QCOMPARE(game_->score, 5 + 90);
    QCOMPARE(Caption("ten(1)"), "5");

    // The line is red on screen, drawn under the target's picture.
    const QImage shown = window_->centralWidget()->grab().toImage();
    // Row 200 is well below both targets, and the columns are the middles of lanes 1 and 2, at
    // pixels 80 and 128.
    QCOMPARE(shown.pixelColor(forms::Twips(480 + 720), forms::Twips(3000)), kRedLine);
    QCOMPARE(shown.pixelColor(forms::Twips(480 + 1440), forms::Twips(3000)), kBlackLine);

    Shoot(4);
    QCOMPARE(LineColour(4), kRedLine);
    Tick({1, 1, 1, 1, 1});
    QCOMPARE(ShownLineColours(), kAllBlack);
    QCOMPARE(ShownTops(), (Tops{720, 540, 840, 600, 540}));
    // The sum is 5 from the first tick, 90 from lane 1, 50 from lane 4 shot at 600, and 5 from
    // this tick.
    QCOMPARE(Caption("ten(1)"), "150");
}

void ZindoWindowTest::theRemainingCountGoesBelowZero() {
    Load();
    PressF5();
    // Starting at 498, the four shots bring the count to 499, 500, 501 and 502. The window looks
    // for the end of the game in its tick handler, not on a shot, so shooting goes on past zero.
    game_->shots = 498;
    const char* shown[] = {"1", "0", "-1", "-2"};
    for (const char* left : shown) {
        Shoot(0);
        QCOMPARE(Caption("Label1"), left);
    }
    QCOMPARE(game_->shots, 502);
}

void ZindoWindowTest::aTickShowsTheLevelTheScoreAndTheFalls() {
    ZindoWindow* window = Load();
    PressF5();
    game_->shots = 30;
    Tick({2, 4, 6, 8, 10});
    QCOMPARE(Caption("lv"), Utf8("LEVEL　２"));
    // The tick handler hands the timer the game's new interval, so the speed changes on the very
    // tick that changes the level.
    QCOMPARE(window->timer1()->tickInterval(), 450);
    QCOMPARE(Caption("ten(1)"), "5");
    QCOMPARE(ShownTops(), (Tops{600, 720, 840, 960, 1080}));

    // 125 shots pass three rules at once; the last of them sets the level.
    game_->shots = 125;
    Tick({1, 1, 1, 1, 1});
    QCOMPARE(Caption("lv"), Utf8("LEVEL　５"));
    QCOMPARE(window->timer1()->tickInterval(), 350);
    game_->shots = 401;
    Tick({1, 1, 1, 1, 1});
    QCOMPARE(Caption("lv"), Utf8("LEVEL　∞"));
    QCOMPARE(window->timer1()->tickInterval(), 100);
    // Three ticks at 5 points each. Setting the shot count directly earns nothing, and the size of
    // the falls made no difference.
    QCOMPARE(Caption("ten(1)"), "15");
    QCOMPARE(Caption("ten(0)"), "15");
}

void ZindoWindowTest::startDuringAGameResetsOnlyTheTargetsAndTheTimer() {
    ZindoWindow* window = Load();
    PressF5();
    game_->shots = 30;
    Tick({5, 5, 5, 5, 5});
    Shoot(1);
    Shoot(3);
    Tick({2, 2, 2, 2, 2});
    Shoot(0);
    QCOMPARE(Caption("lv"), Utf8("LEVEL　２"));
    QCOMPARE(Caption("Label1"), "467");
    // Lanes 1 and 3 were shot at 780 for 65 each, and two ticks added 5 each: 130 + 10. The 75
    // points for lane 0, shot at 900, are not shown yet.
    QCOMPARE(Caption("ten(1)"), "140");
    QCOMPARE(window->timer1()->tickInterval(), 450);

    ClickScoreCaption();

    QCOMPARE(ShownTops(), (Tops{480, 480, 480, 480, 480}));
    QCOMPARE(window->timer1()->tickInterval(), 500);
    // Start rewrites the targets and the timer alone. The count still shows the old game's 30 + 3
    // shots, although the game has already begun afresh.
    QCOMPARE(Caption("Label1"), "467");
    QCOMPARE(Caption("ten(1)"), "140");
    QCOMPARE(Caption("ten(0)"), "140");
    QCOMPARE(Caption("lv"), Utf8("LEVEL　２"));
    QCOMPARE(LineColour(0), kRedLine);

    Tick({1, 1, 1, 1, 1});
    // The new game's score began at zero, so the tick shows its 5 points and the unshown 75 are
    // gone.
    QCOMPARE(Caption("ten(1)"), "5");
    // With the shot count back at zero no level rule holds, so the game keeps its old caption and
    // the tick writes it again.
    QCOMPARE(Caption("lv"), Utf8("LEVEL　２"));
    QCOMPARE(LineColour(0), kBlackLine);
    QCOMPARE(Caption("Label1"), "467");
    Shoot(2);
    // The first shot of the new game is what finally replaces the old count: 500 - 1.
    QCOMPARE(Caption("Label1"), "499");
}

// Shooting as fast as a player can never restarts the wait for the next tick; a tick at the same
// level keeps the beat, and a new level starts a wait of its own length.
void ZindoWindowTest::theTimerFollowsTheLevelsAndShotsNeverHoldItOff() {
    ZindoWindow* window = Load();
    forms::Timer* timer = window->timer1();
    PressF5();
    // At least 50 ms of the 500 must have passed first, so that a restarted wait would show up as
    // a jump back towards 500.
    QVERIFY(QTest::qWaitFor([&] { return timer->remainingTime() < 450; }, 5000));
    for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
        const int left = timer->remainingTime();
        Shoot(lane);
        QVERIFY2(timer->remainingTime() <= left, qPrintable(QString::number(left)));
    }
    // Start asks for the same 500 ms again, and the wait in progress must run on.
    PressF5();
    QVERIFY(timer->remainingTime() < 450);

    const int beforeTick = timer->remainingTime();
    Tick({1, 1, 1, 1, 1});
    QVERIFY(timer->remainingTime() <= beforeTick);
    QCOMPARE(timer->tickInterval(), 500);

    game_->shots = 61;
    Tick({1, 1, 1, 1, 1});
    QCOMPARE(timer->tickInterval(), 420);
    // The new level's wait starts from its full 420 ms; the margin of 40 allows for time spent
    // before this line.
    QVERIFY(timer->remainingTime() > 380);
}

void ZindoWindowTest::theRunningTimerTicksTheGame() {
    ZindoWindow* window = Load();
    PressF5();
    // Five numbers, one a lane, which the game turns into falls of 1 to 5, as the tops at the end
    // show.
    random_->Script({0.05, 0.15, 0.25, 0.35, 0.45});
    // Lifting the block lets the timer's own timeout reach the tick handler, so this tick comes
    // from the clock and not from the Tick helper.
    window->timer1()->blockSignals(false);
    // The first tick is due after 500 ms; the event loop runs while the caption is polled, and 5
    // seconds leave room for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(Caption("ten(1)"), QString("5"), 5000);
    HoldTheClock();
    QCOMPARE(ShownTops(), (Tops{540, 600, 660, 720, 780}));
}

// A Q_OBJECT class defined in a .cpp needs its generated moc code included in that same file,
// after the class; without it the program does not link.
VARN_WINDOW_TEST_MAIN(ZindoWindowTest)
#include "zindo_play_test.moc"
