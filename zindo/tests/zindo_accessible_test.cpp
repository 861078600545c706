// Zindo's window as a screen reader reads it: a name of its own for every control, the targets
// by lane and height, the shooters as buttons whose press shoots exactly as a click does, the
// shadow and the lines left out, and the score and the shots left heard as they change.
#include "testsupport/accessible_tree.h"
#include "zindo/tests/zindo_fixture.h"

#include <QAccessible>

using testsupport::AddReadingColumns;
using testsupport::AddReadingRow;
using testsupport::ControlsInTree;
using testsupport::Face;
using testsupport::HeardNames;
using testsupport::IndistinctControls;
using testsupport::LabelsOf;
using testsupport::PressAsAReader;
using testsupport::SpokenNameOf;
using testsupport::VerifyReadingRow;
using zindo::ZindoWindow;
using namespace zindo::testing;

// Checks what Zindo's window offers to a screen reader, by reading its accessible tree and by
// collecting the names announced while a game runs. A test loads a window over the scripted game,
// usually starts it with F5, gives ticks or presses, then compares spoken names, captions and the
// model's counters. QtTest calls init() and cleanup() around every test and data row, so none
// inherits a window or a game from another. The announcements are collected from the moment a
// HeardNames is created, so it comes after the steps whose sound does not matter.
class ZindoAccessibleTest : public QObject, protected ZindoFixture {
    Q_OBJECT

private slots:
    void init() { InitZindoTest(); }
    void cleanup() { CleanupZindoTest(); }

    void everyControlReadsApart();
    void controlsReadAsTheirRowsName_data();
    void controlsReadAsTheirRowsName();
    void theShadowAndTheLinesAreLeftOut();
    void theCountersAreLabelledByTheirHeaders();
    void targetsAreHeardByTheirHeight();
    void aShooterPressedByAReaderShootsAsAClickDoes_data();
    void aShooterPressedByAReaderShootsAsAClickDoes();
    void aShooterTakesNoFocusAndNoPressWhileTheGameIsOver();
    void theScoreAndTheShotsLeftAreHeardAsTheyChange();
};

void ZindoAccessibleTest::everyControlReadsApart() {
    Load();
    QCOMPARE(IndistinctControls(window_), QStringList{});
    PressF5();
    // Five equal falls leave the targets at one height, so only the lane number in their names can
    // still tell them apart.
    Tick({1, 1, 1, 1, 1});
    QCOMPARE(IndistinctControls(window_), QStringList{});
}

// QtTest runs this before init(), when there is no window or game yet, so the rows hold fixed
// texts: the readings of a window loaded but not started. Spoken lanes count from 1 and control
// indices from 0, hence lane + 1.
void ZindoAccessibleTest::controlsReadAsTheirRowsName_data() {
    AddReadingColumns();
    AddReadingRow("Label2", QAccessible::StaticText, Utf8("得点"));
    AddReadingRow("ten(1)", QAccessible::StaticText, Utf8("得点 0"));
    AddReadingRow("lv", QAccessible::StaticText, Utf8("LEVEL　１"));
    AddReadingRow("Label3", QAccessible::StaticText, Utf8("残枚数"));
    AddReadingRow("Label1", QAccessible::StaticText, Utf8("残枚数 500"));
    for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
        AddReadingRow(forms::ControlName("tg", lane), QAccessible::Graphic,
                      Utf8("%1番の的 高さ84").arg(lane + 1));
        AddReadingRow(forms::ControlName("sb", lane), QAccessible::PushButton,
                      Utf8("%1番の発射台").arg(lane + 1));
    }
}

void ZindoAccessibleTest::controlsReadAsTheirRowsName() {
    Load();
    VerifyReadingRow(window_);
}

void ZindoAccessibleTest::theShadowAndTheLinesAreLeftOut() {
    Load();
    const QStringList tree = ControlsInTree(window_);
    // ten(0) shows the same number as ten(1), so reading both would say the score twice.
    QStringList decorations = {"ten(0)", "Line2"};
    for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
        decorations << forms::ControlName("Line1", lane);
    }
    for (const QString& decoration : decorations) {
        QVERIFY2(!tree.contains(decoration), qPrintable(decoration));
    }
}

void ZindoAccessibleTest::theCountersAreLabelledByTheirHeaders() {
    Load();
    QCOMPARE(LabelsOf(window_, "ten(1)"), QStringList{"Label2"});
    QCOMPARE(LabelsOf(window_, "Label1"), QStringList{"Label3"});
}

// The height is the fall units left above the limit line, 84 from the top.
void ZindoAccessibleTest::targetsAreHeardByTheirHeight() {
    Load();
    PressF5();
    Tick({3, 10, 5, 1, 2});
    HeardNames heard;
    Tick({1, 1, 1, 1, 1});
    // Lane 0 fell 3 + 1 units, 84 - 4 = 80; lane 1 fell 10 + 1, 84 - 11 = 73. The list has one
    // entry because listening began after the first tick.
    QCOMPARE(SpokenNameOf(window_, "tg(0)"), Utf8("1番の的 高さ80"));
    QCOMPARE(heard.Of("tg(1)"), QStringList{Utf8("2番の的 高さ73")});
    PressAsAReader(window_, "sb(1)");
    QCOMPARE(SpokenNameOf(window_, "tg(1)"), Utf8("2番の的 高さ84"));
}

void ZindoAccessibleTest::aShooterPressedByAReaderShootsAsAClickDoes_data() {
    QTest::addColumn<bool>("byReader");
    QTest::newRow("a click") << false;
    QTest::newRow("a reader's press") << true;
}

void ZindoAccessibleTest::aShooterPressedByAReaderShootsAsAClickDoes() {
    QFETCH(bool, byReader);
    Load();
    PressF5();
    Tick({3, 10, 5, 1, 2});
    if (byReader) {
        PressAsAReader(window_, "sb(1)");
    } else {
        Shoot(1);
    }
    // A unit is 60 twips from a start at 480, so lane 0 stands at 480 + 3 * 60 = 660; the shot put
    // lane 1 back to 480.
    QCOMPARE(ShownTops(), (Tops{660, 480, 780, 540, 600}));
    QCOMPARE(ShownLineColours(),
             (LineColours{kBlackLine, kRedLine, kBlackLine, kBlackLine, kBlackLine}));
    QCOMPARE(Caption("Label1"), "499");
    // The tick gives 5. Lane 1 was hit at 480 + 10 * 60 = 1080 twips, and 1080 / 60 * 5 = 90.
    QCOMPARE(game_->score, 5 + 90);
    QCOMPARE(game_->shots, 1);
}

// The shooters stay out of the keyboard's way, and a reader's press is as inert as a click
// before the first Start and after the game is over.
void ZindoAccessibleTest::aShooterTakesNoFocusAndNoPressWhileTheGameIsOver() {
    Load();
    for (int lane = 0; lane < zindo::kLaneCount; ++lane) {
        QCOMPARE(Shooter(lane)->focusPolicy(), Qt::NoFocus);
        QVERIFY(!Face(window_, forms::ControlName("sb", lane))->state().focusable);
    }
    PressAsAReader(window_, "sb(0)");
    QCOMPARE(game_->shots, 0);
    PressF5();
    // With every tick moving, the ninth fall of 600 passes the line. The interval check ends the
    // loop if the game stops without its dialog, which then fails below.
    while (GameOverDialog() == nullptr && game_->tickInterval > 0) {
        Tick({10, 10, 10, 10, 10});
    }
    QVERIFY(GameOverDialog() != nullptr);
    PressAsAReader(window_, "sb(0)");
    QCOMPARE(game_->shots, 0);
    QCOMPARE(Caption("Label1"), "500");
}

void ZindoAccessibleTest::theScoreAndTheShotsLeftAreHeardAsTheyChange() {
    Load();
    PressF5();
    HeardNames heard;
    PressAsAReader(window_, "sb(3)");
    QCOMPARE(heard.Of("Label1"), QStringList{Utf8("残枚数 499")});
    Tick({1, 1, 1, 1, 1});
    // The shot hit a target still at 480, worth 480 / 60 * 5 = 40, and the tick adds 5. The single
    // entry shows that the shot alone did not change the score caption.
    QCOMPARE(heard.Of("ten(1)"), QStringList{Utf8("得点 45")});
    QCOMPARE(heard.Of("lv"), QStringList{});
}

VARN_WINDOW_TEST_MAIN(ZindoAccessibleTest)
#include "zindo_accessible_test.moc"
