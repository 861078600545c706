// MORVELMAIN as a screen reader reads it: the arrows by the line they turn, the tiles by row and
// column with their numbers, the board as one group without its seams, the counters labelled by
// their captions, and the clock and the moves heard as they change.
#include "morvel/tests/morvelmain_fixture.h"
#include "testsupport/accessible_tree.h"

#include <QAccessible>
#include <QTest>

using morvel::testing::Board;
using morvel::testing::kDeal;
using testsupport::ControlsInTree;
using testsupport::HeardNames;
using testsupport::IndistinctControls;
using testsupport::LabelsOf;
using testsupport::PressAsAReader;
using testsupport::RoleOf;
using testsupport::SpokenNameOf;

class MorvelAccessibleTest : public QObject, protected morvel::testing::MorvelWindowFixture {
    Q_OBJECT

private slots:
    void init() { InitMorvelTest(); }
    void cleanup() { CleanupMorvelTest(); }

    void everyControlReadsApart();
    void arrowsAreNamedByTheLineTheyTurn_data();
    void arrowsAreNamedByTheLineTheyTurn();
    void tilesAreNamedByRowAndColumnWithTheirNumbers();
    void theBoardIsOneGroupWithoutItsSeams();
    void theCountersAreLabelledByTheirCaptions();
    void aReadersPressTurnsTheLineAndIsHeard();
};

void MorvelAccessibleTest::everyControlReadsApart() {
    Load(kDeal);
    QCOMPARE(IndistinctControls(window_), QStringList{});
}

void MorvelAccessibleTest::arrowsAreNamedByTheLineTheyTurn_data() {
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("name");
    const char* ways[] = {"%1行目を左へ", "%1列目を下へ", "%1列目を上へ", "%1行目を右へ"};
    for (int b = 0; b < morvel::kButtonCount; ++b) {
        QTest::newRow(qPrintable(QString::number(b)))
            << b << QString::fromUtf8(ways[b / 5]).arg(b % 5 + 1);
    }
}

void MorvelAccessibleTest::arrowsAreNamedByTheLineTheyTurn() {
    QFETCH(int, b);
    QFETCH(QString, name);
    Load(kDeal);
    const QString arrow = QStringLiteral("Command1(%1)").arg(b);
    QCOMPARE(RoleOf(window_, arrow), QAccessible::PushButton);
    QCOMPARE(SpokenNameOf(window_, arrow), name);
}

void MorvelAccessibleTest::tilesAreNamedByRowAndColumnWithTheirNumbers() {
    Load(kDeal);
    for (int k = 0; k < morvel::kCellCount; ++k) {
        const QString tile = QStringLiteral("Label1(%1)").arg(k);
        QCOMPARE(RoleOf(window_, tile), QAccessible::StaticText);
        QCOMPARE(SpokenNameOf(window_, tile),
                 QStringLiteral("%1行%2列 %3").arg(k / 5 + 1).arg(k % 5 + 1).arg(kDeal[k]));
    }
}

void MorvelAccessibleTest::theBoardIsOneGroupWithoutItsSeams() {
    Load(kDeal);
    QCOMPARE(RoleOf(window_, "Frame1"), QAccessible::Grouping);
    QCOMPARE(SpokenNameOf(window_, "Frame1"), "盤面");
    const QStringList tree = ControlsInTree(window_);
    for (int i = 0; i < 8; ++i) {
        const QString seam = QStringLiteral("Line1(%1)").arg(i);
        QVERIFY2(!tree.contains(seam), qPrintable(seam));
    }
}

void MorvelAccessibleTest::theCountersAreLabelledByTheirCaptions() {
    Load(kDeal);
    QCOMPARE(LabelsOf(window_, "Label2"), QStringList{"Label4"});
    QCOMPARE(LabelsOf(window_, "Label3"), QStringList{"Label5"});
    QCOMPARE(SpokenNameOf(window_, "Label2"), "経過時間 0");
    QCOMPARE(SpokenNameOf(window_, "Label5"), "手数");
    QCOMPARE(SpokenNameOf(window_, "Label3"), "手数 0");
}

// Row 1 turns left under the reader's press as under a click: its five tiles are heard with
// their new numbers, once each, with the moves; the clock is heard at its tick.
void MorvelAccessibleTest::aReadersPressTurnsTheLineAndIsHeard() {
    Load(kDeal);
    HeardNames heard;
    PressAsAReader(window_, "Command1(0)");
    QCOMPARE(window_->game().moveCount, 1);
    QCOMPARE(heard.Of("Label3"), QStringList{"手数 1"});
    const Board shown = Shown();
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(shown[k], kDeal[(k + 1) % 5]);
        const QString tile = QStringLiteral("Label1(%1)").arg(k);
        if (kDeal[k] != shown[k]) {
            QCOMPARE(heard.Of(tile), QStringList{SpokenNameOf(window_, tile)});
        }
    }
    QCOMPARE(heard.Of("Label1(5)"), QStringList{});
    window_->Timer1_Timer();
    QCOMPARE(heard.Of("Label2"), QStringList{"経過時間 1"});
}

VARN_WINDOW_TEST_MAIN(MorvelAccessibleTest)
#include "morvelmain_accessible_test.moc"
