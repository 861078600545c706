// PELLIK as a screen reader reads it: a name of its own for every control, the run of hits said
// whole from the count without its shadow, the history labelled by its caption, and the count,
// the message and the history heard as each guess changes them.
#include "pellik/tests/pellik_fixture.h"
#include "testsupport/accessible_tree.h"

#include <QAccessible>
#include <QTest>

using pellik::testing::kOn;
using testsupport::ControlsInTree;
using testsupport::HeardNames;
using testsupport::IndistinctControls;
using testsupport::LabelsOf;
using testsupport::RoleOf;
using testsupport::SpokenNameOf;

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

void PellikAccessibleTest::everyControlReadsApart() {
    Load(kOn[0]);
    QCOMPARE(IndistinctControls(window_), QStringList{});
    Hit(0, kOn[1]);
    QCOMPARE(IndistinctControls(window_), QStringList{});
}

void PellikAccessibleTest::controlsReadAsTheirRowsName_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("Command1(0)") << "Command1(0)" << QAccessible::PushButton << "１";
    QTest::newRow("Command1(1)") << "Command1(1)" << QAccessible::PushButton << "２";
    QTest::newRow("Command1(2)") << "Command1(2)" << QAccessible::PushButton << "３";
    QTest::newRow("Label2") << "Label2" << QAccessible::StaticText << "ただいま";
    QTest::newRow("Label1(1)") << "Label1(1)" << QAccessible::StaticText << "ただいま ０ 回";
    QTest::newRow("Label3") << "Label3" << QAccessible::StaticText << "回";
    QTest::newRow("Label4") << "Label4" << QAccessible::StaticText << "判定";
    QTest::newRow("Label6") << "Label6" << QAccessible::StaticText << "履歴";
    QTest::newRow("Label5") << "Label5" << QAccessible::StaticText << "当たりの履歴";
}

void PellikAccessibleTest::controlsReadAsTheirRowsName() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    Load(kOn[0]);
    QCOMPARE(RoleOf(window_, control), role);
    QCOMPARE(SpokenNameOf(window_, control), name);
}

void PellikAccessibleTest::theCountsShadowIsLeftOut() {
    Load(kOn[0]);
    const QStringList tree = ControlsInTree(window_);
    QVERIFY(!tree.contains("Label1(0)"));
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
    Click(1);
    QCOMPARE(heard.Of("Label4"), QStringList{"判定 ハズレ！"});
    QCOMPARE(heard.Of("Label5"), QStringList{"当たりの履歴 31"});
    QCOMPARE(heard.Of("Label1(1)"), QStringList{});
}

VARN_WINDOW_TEST_MAIN(PellikAccessibleTest)
#include "pellik_accessible_test.moc"
