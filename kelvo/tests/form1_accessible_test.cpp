// Form1 and its about box as a screen reader reads them: a name of its own for every control,
// the cells by their place on the keypad, the counters labelled by their headers, the frames and
// the tune list left out, and the changes a reader hears, once a cell for a whole cascade.
#include "kelvo/frm_about.h"
#include "kelvo/tests/form1_fixture.h"
#include "testsupport/accessible_tree.h"

#include <QAccessible>
#include <QTest>

using kelvo::testing::kLongestChainBeforePress5;
using testsupport::AddReadingColumns;
using testsupport::AddReadingRow;
using testsupport::ControlsInTree;
using testsupport::HeardNames;
using testsupport::IndistinctControls;
using testsupport::LabelsOf;
using testsupport::SpokenNameOf;
using testsupport::VerifyReadingRow;

class Form1AccessibleTest : public QObject, protected kelvo::testing::Form1Fixture {
    Q_OBJECT

private slots:
    void init() { InitForm1Test(); }
    void cleanup() {
        delete kelvo::frmAbout::Current();
        CleanupForm1Test();
    }

    void everyControlReadsApartInEveryState();
    void controlsReadAsTheirRowsName_data();
    void controlsReadAsTheirRowsName();
    void cellsAreNamedByTheirPlaceOnTheKeypad();
    void theFramesAndTheTuneListAreLeftOut();
    void theCountersAreLabelledByTheirHeaders_data();
    void theCountersAreLabelledByTheirHeaders();
    void theCountersAreHeardAsTheyChange();
    void aCascadeIsHeardOnceACellWhereItEnds();
    void theAboutBoxReadsAsADialog();
};

void Form1AccessibleTest::everyControlReadsApartInEveryState() {
    Load();
    QCOMPARE(IndistinctControls(window_), QStringList{});
    StartWithCounting();
    QCOMPARE(IndistinctControls(window_), QStringList{});
    // Every digit alike: nine cells that only their places tell apart.
    SetCells({4, 4, 4, 4, 4, 4, 4, 4, 4});
    for (int k = 1; k <= 9; ++k) {
        window_->ShowCell(k, 4);
    }
    QCOMPARE(IndistinctControls(window_), QStringList{});
}

void Form1AccessibleTest::controlsReadAsTheirRowsName_data() {
    AddReadingColumns();
    AddReadingRow("Command1(7)", QAccessible::PushButton, "左上 0");
    AddReadingRow("Label1", QAccessible::StaticText, "残り回数");
    AddReadingRow("Label2", QAccessible::StaticText, "残り回数 3");
    AddReadingRow("Label3", QAccessible::StaticText, "得点");
    AddReadingRow("Label4", QAccessible::StaticText, "得点 0");
    AddReadingRow("Label7", QAccessible::StaticText, "制限時間");
    AddReadingRow("Label6", QAccessible::StaticText, "制限時間 10");
}

void Form1AccessibleTest::controlsReadAsTheirRowsName() {
    Load();
    VerifyReadingRow(window_);
}

void Form1AccessibleTest::cellsAreNamedByTheirPlaceOnTheKeypad() {
    Load();
    StartWithCounting();
    const QStringList names = {"左下 1", "下 2",   "右下 3", "左 4",  "中央 5",
                               "右 6",   "左上 7", "上 8",   "右上 9"};
    for (int k = 1; k <= 9; ++k) {
        QCOMPARE(SpokenNameOf(window_, QStringLiteral("Command1(%1)").arg(k)), names[k - 1]);
    }
}

void Form1AccessibleTest::theFramesAndTheTuneListAreLeftOut() {
    Load();
    const QStringList tree = ControlsInTree(window_);
    for (int i = 1; i <= 16; ++i) {
        const QString line = QStringLiteral("Line1(%1)").arg(i);
        QVERIFY2(!tree.contains(line), qPrintable(line));
    }
    QVERIFY(!tree.contains("File1"));
}

void Form1AccessibleTest::theCountersAreLabelledByTheirHeaders_data() {
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("header");
    QTest::newRow("presses left") << "Label2"
                                  << "Label1";
    QTest::newRow("score") << "Label4"
                           << "Label3";
    QTest::newRow("countdown") << "Label6"
                               << "Label7";
}

void Form1AccessibleTest::theCountersAreLabelledByTheirHeaders() {
    QFETCH(QString, counter);
    QFETCH(QString, header);
    Load();
    QCOMPARE(LabelsOf(window_, counter), QStringList{header});
}

void Form1AccessibleTest::theCountersAreHeardAsTheyChange() {
    Load();
    StartWithCounting();
    HeardNames heard;
    // On 1 .. 9, pressing 9 sets off no rule.
    QTest::mouseClick(Cell(9), Qt::LeftButton);
    QCOMPARE(heard.Of("Label2"), QStringList{"残り回数 2"});
    // The first tick shows the 10 that Label6 shows from the start; a reader hears the next.
    window_->KIZAMI_Timer();
    window_->KIZAMI_Timer();
    QCOMPARE(heard.Of("Label6"), QStringList{"制限時間 9"});
    QCOMPARE(heard.Of("Label4"), QStringList{});
}

// Fourteen rounds, each lighting and repainting the grid: a reader hears each cell that ended
// otherwise than it began, once, with its last digit, and the score as it grows.
void Form1AccessibleTest::aCascadeIsHeardOnceACellWhereItEnds() {
    Load();
    StartWithCounting();
    SetCells(kLongestChainBeforePress5);
    for (int k = 1; k <= 9; ++k) {
        window_->ShowCell(k, kLongestChainBeforePress5[k - 1]);
    }
    HeardNames heard;
    QTest::mouseClick(Cell(5), Qt::LeftButton);
    for (int k = 1; k <= 9; ++k) {
        const QString cell = QStringLiteral("Command1(%1)").arg(k);
        const QStringList heardCell = heard.Of(cell);
        QVERIFY2(heardCell.size() <= 1, qPrintable(cell + ": " + heardCell.join(", ")));
        if (!heardCell.isEmpty()) {
            QCOMPARE(heardCell.front(), SpokenNameOf(window_, cell));
        }
    }
    QVERIFY(!heard.Of("Command1(5)").isEmpty());
    const QStringList scores = heard.Of("Label4");
    QVERIFY(!scores.isEmpty());
    QCOMPARE(scores.back(), "得点 " + QString::number(window_->game().score));
}

void Form1AccessibleTest::theAboutBoxReadsAsADialog() {
    Load();
    window_->VER_Click();
    kelvo::frmAbout* box = kelvo::frmAbout::Current();
    QVERIFY(box != nullptr);
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->role(), QAccessible::Dialog);
    QCOMPARE(IndistinctControls(box), QStringList{});
    const QStringList tree = ControlsInTree(box);
    for (const char* decoration : {"Line1(0)", "Line1(1)", "picIcon"}) {
        QVERIFY2(!tree.contains(decoration), decoration);
    }
    QVERIFY(tree.contains("cmdOK"));
}

VARN_WINDOW_TEST_MAIN(Form1AccessibleTest)
#include "form1_accessible_test.moc"
