// PELLIK as a screen reader reads it: a name of its own for every control, the run of hits said
// whole from the count without its shadow, the history labelled by its caption, and the count,
// the message and the history heard as each guess changes them.
#include "pellik/tests/pellik_fixture.h"
#include "testsupport/accessible_tree.h"

#include <QAccessible>
#include <QTest>

using pellik::testing::kOn;
using testsupport::AddReadingColumns;
using testsupport::AddReadingRow;
using testsupport::ControlsInTree;
using testsupport::HeardNames;
using testsupport::IndistinctControls;
using testsupport::LabelsOf;
using testsupport::VerifyReadingRow;

// Loads a fresh window for a test, reads its controls through the accessible tree, and compares
// roles, names and label relations with what the control table sets. init() and cleanup() run
// around each test function and each data row, so no window or run of misses carries over. Four
// tests look at the window at rest, one of them also after a hit. The last listens while a hit and
// then a miss change the labels.
class PellikAccessibleTest : public QObject, protected pellik::testing::PellikFixture {
    Q_OBJECT

private slots:
    void init() { InitPellikTest(); }
    void cleanup() { CleanupPellikTest(); }

    void everyControlReadsApart();
    void controlsReadAsTheirRowsName_data();
    void controlsReadAsTheirRowsName();
    void theCountsShadowIsLeftOut();
    void theCountAndTheHistoryAreLabelledByTheirCaptions();
    void eachGuessIsHeard();
};

// Checked before and after a hit, because the hit rewrites the count, the message and the history,
// and names that were distinct at load could then coincide.
void PellikAccessibleTest::everyControlReadsApart() {
    Load(kOn[0]);
    QCOMPARE(IndistinctControls(window_), QStringList{});
    Hit(0, kOn[1]);
    QCOMPARE(IndistinctControls(window_), QStringList{});
}

void PellikAccessibleTest::controlsReadAsTheirRowsName_data() {
    AddReadingColumns();
    AddReadingRow("Command1(0)", QAccessible::PushButton, "１");
    AddReadingRow("Command1(1)", QAccessible::PushButton, "２");
    AddReadingRow("Command1(2)", QAccessible::PushButton, "３");
    AddReadingRow("Label2", QAccessible::StaticText, "ただいま");
    AddReadingRow("Label1(1)", QAccessible::StaticText, "ただいま ０ 回");
    AddReadingRow("Label3", QAccessible::StaticText, "回");
    // Label4 and Label5 start empty, so "判定 %1" must read as "判定" alone, with no space left
    // behind.
    AddReadingRow("Label4", QAccessible::StaticText, "判定");
    AddReadingRow("Label6", QAccessible::StaticText, "履歴");
    AddReadingRow("Label5", QAccessible::StaticText, "当たりの履歴");
}

void PellikAccessibleTest::controlsReadAsTheirRowsName() {
    Load(kOn[0]);
    VerifyReadingRow(window_);
}

void PellikAccessibleTest::theCountsShadowIsLeftOut() {
    Load(kOn[0]);
    const QStringList tree = ControlsInTree(window_);
    QVERIFY(!tree.contains("Label1(0)"));
    // Finding the count as well shows that the tree was really read; an empty list would pass the
    // check above.
    QVERIFY(tree.contains("Label1(1)"));
}

void PellikAccessibleTest::theCountAndTheHistoryAreLabelledByTheirCaptions() {
    Load(kOn[0]);
    QCOMPARE(LabelsOf(window_, "Label1(1)"), QStringList{"Label2"});
    QCOMPARE(LabelsOf(window_, "Label5"), QStringList{"Label6"});
}

void PellikAccessibleTest::eachGuessIsHeard() {
    Load(kOn[2]);
    HeardNames heard;
    Hit(2, kOn[0]);
    QCOMPARE(heard.Of("Label1(1)"), QStringList{"ただいま 1 回"});
    QCOMPARE(heard.Of("Label4"), QStringList{"判定 まずは"});
    QCOMPARE(heard.Of("Label5"), QStringList{"当たりの履歴 3"});
    heard.Clear();
    // The prize is now behind button 0, so this misses. The history gains "1", the prize's digit,
    // not the "2" that was pressed.
    Click(1);
    QCOMPARE(heard.Of("Label4"), QStringList{"判定 ハズレ！"});
    QCOMPARE(heard.Of("Label5"), QStringList{"当たりの履歴 31"});
    // A miss leaves the count's text alone, so nothing is announced for it after Clear().
    QCOMPARE(heard.Of("Label1(1)"), QStringList{});
}

VARN_WINDOW_TEST_MAIN(PellikAccessibleTest)
#include "pellik_accessible_test.moc"
