// Form1 as it loads: the design state and the tune it opens, where the controls stand, that no
// control or caption is cut off, the tab order, and the menus with their captions and keys.
#include "kelvo/tests/form1_fixture.h"
#include "platform/files/paths.h"
#include "platform/forms/forms.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

using kelvo::Form1;
using kelvo::testing::Grid;
using kelvo::testing::kStartMusic;
using testsupport::TopLevel;

class Form1LayoutTest : public QObject, protected kelvo::testing::Form1Fixture {
    Q_OBJECT

private slots:
    void init() { InitForm1Test(); }
    void cleanup() { CleanupForm1Test(); }

    void loadShowsTheDesignStateAndOpensATune();
    void loadWithoutTunesGreysTheMusicItem();
    void tunesAreListedInTheProgramFolderNotTheCurrentOne();
    void anInstalledGameReadsFromItsDataFolderAndWritesElsewhere();
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void nothingIsClippedAndTheWindowIsFixed();
    void theScoreKeepsOffItsBorder_data();
    void theScoreKeepsOffItsBorder();
    void menusCarryTheirCaptionsShortcutsAndTicks_data();
    void menusCarryTheirCaptionsShortcutsAndTicks();
    void captionsFitAndTabWalksTheGrid();
};

void Form1LayoutTest::loadShowsTheDesignStateAndOpensATune() {
    PutTune("b.mid");
    PutTune("a.MID");
    PutTune("c.Mid");
    PutTune("notes.txt");
    random_->Script({0.5});  // the second of three
    Load();

    for (int k = 1; k <= 9; ++k) {
        QVERIFY(!Cell(k)->isEnabled());
        QCOMPARE(Cell(k)->text(), "0");
    }
    QCOMPARE(Caption("Label2"), "3");
    QCOMPARE(Caption("Label4"), "0");
    QCOMPARE(Caption("Label6"), "10");
    QVERIFY(!window_->kizami()->isActive());
    QCOMPARE(window_->windowTitle(), "Kelvo");
    QVERIFY(!window_->windowIcon().isNull());
    QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window_->helpFilePath(), platform::JoinPath(programFolder(), "KELVO.HLP"));
    QCOMPARE(random_->seeds(), 1);

    auto* list = window_->findChild<platform::forms::FileList*>("File1");
    QVERIFY(list != nullptr && !list->isVisible());
    QCOMPARE(list->count(), 3);
    const std::string chosen = platform::JoinPath(programFolder(), "b.mid").toStdString();
    QCOMPARE(mci_->Commands(),
             (std::vector<std::string>{"stop midifile ", "close midifile",
                                       "open \"" + chosen + "\" type sequencer alias midifile"}));
    QVERIFY(!music_->MonitorRunning());
    QVERIFY(Item("mmus")->isEnabled());
    QVERIFY(Item("mmus")->isChecked());
    QVERIFY(Item("easy")->isEnabled());
    QVERIFY(!Item("easy")->isChecked());
    QVERIFY(!Item("mwai")->isChecked());
}

void Form1LayoutTest::loadWithoutTunesGreysTheMusicItem() {
    Load();
    QVERIFY(!Item("mmus")->isEnabled());
    QVERIFY(Item("mmus")->isChecked());
    QVERIFY(mci_->Commands().empty());
    QCOMPARE(random_->seeds(), 1);

    // The stored tick still plays at Start, into a device that was never opened.
    StartWithCounting();
    QCOMPARE(mci_->Commands(), kStartMusic);
}

void Form1LayoutTest::tunesAreListedInTheProgramFolderNotTheCurrentOne() {
    QTemporaryDir elsewhere;
    QFile stray(elsewhere.filePath("stray.MID"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere.path());
    Load();
    QDir::setCurrent(before);
    QVERIFY(!Item("mmus")->isEnabled());
    QVERIFY(mci_->Commands().empty());
}

void Form1LayoutTest::anInstalledGameReadsFromItsDataFolderAndWritesElsewhere() {
    QTemporaryDir data;
    QVERIFY(data.isValid());
    for (const char* name : {"KELVO1.MID", "KELVO.HLP"}) {
        QFile file(data.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    PutTune("beside.MID");
    dataFolder_ = data.path();
    random_->Script({0.0});
    Load();

    QCOMPARE(window_->helpFilePath(), platform::JoinPath(data.path(), "KELVO.HLP"));
    const std::string tune = platform::JoinPath(data.path(), "KELVO1.MID").toStdString();
    QCOMPARE(mci_->Commands(),
             (std::vector<std::string>{"stop midifile ", "close midifile",
                                       "open \"" + tune + "\" type sequencer alias midifile"}));
    // The game-over dialog makes the hi-score file where the game writes, not among its data.
    StartWithCounting();
    for (int tick = 0; tick < 20 && window_->gameOverDialog() == nullptr; ++tick) {
        window_->KIZAMI_Timer();
    }
    QVERIFY(window_->gameOverDialog() != nullptr);
    QVERIFY(QFile::exists(programFile("kelvo.DAT")));
    QVERIFY(!QFile::exists(data.filePath("kelvo.DAT")));
}

void Form1LayoutTest::controlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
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

void Form1LayoutTest::controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Load();
    QWidget* widget = window_->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(),
             platform::forms::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
}

void Form1LayoutTest::theScoreKeepsOffItsBorder_data() {
    QTest::addColumn<QString>("score");
    QTest::newRow("0") << "0";
    QTest::newRow("1230") << "1230";
    QTest::newRow("987654") << "987654";
}

// The right-aligned score keeps two pixels of its label's colour between its last glyph and
// the border line, as a bordered label does.
void Form1LayoutTest::theScoreKeepsOffItsBorder() {
    QFETCH(QString, score);
    Load();
    auto* label = Control<QLabel>("Label4");
    label->setText(score);
    const QImage picture = label->grab().toImage();
    const QColor ground = label->palette().color(QPalette::Window);
    const int right = picture.width() - 1;
    QCOMPARE(picture.pixelColor(right, picture.height() / 2), QColor(Qt::black));
    bool inked = false;
    for (int y = 1; y < picture.height() - 1; ++y) {
        for (int x = 1; x < right; ++x) {
            const bool ink = picture.pixelColor(x, y) != ground;
            inked = inked || ink;
            QVERIFY2(!ink || x < right - 2,
                     qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(inked);
}

void Form1LayoutTest::nothingIsClippedAndTheWindowIsFixed() {
    Load();
    // The client area is the designed one, right below the menu bar, whatever the desktop's
    // frame; the outer size follows from it.
    QWidget* client = window_->centralWidget();
    const QRect bar = window_->menuBar()->geometry();
    QVERIFY(bar.height() > 0);
    QCOMPARE(client->geometry(),
             QRect(QPoint(0, bar.bottom() + 1), platform::forms::TwipsSize(5130, 2985)));
    QCOMPARE(window_->size(), QSize(342, bar.height() + 199));
    int lines = 0;
    for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(client->rect().contains(child->geometry()), qPrintable(child->objectName()));
        lines += child->objectName().startsWith("Line1(") ? 1 : 0;
    }
    QCOMPARE(lines, 16);
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
}

void Form1LayoutTest::menusCarryTheirCaptionsShortcutsAndTicks_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("menuCaption");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("checkable");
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

void Form1LayoutTest::menusCarryTheirCaptionsShortcutsAndTicks() {
    QFETCH(QString, menu);
    QFETCH(QString, menuCaption);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, checkable);
    Load();
    auto* qmenu = window_->menuBar()->findChild<QMenu*>(menu);
    QVERIFY(qmenu != nullptr);
    QCOMPARE(qmenu->title(), menuCaption);
    QAction* action = Item(qPrintable(item));
    QVERIFY(action != nullptr);
    QVERIFY(qmenu->actions().contains(action));
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(action->isCheckable(), checkable);
}

// In the fonts the desktop has, every caption fits its box, in the design state and once a game
// runs, and Tab walks the nine cells in their order, as the rows of the table stand.
void Form1LayoutTest::captionsFitAndTabWalksTheGrid() {
    Load();
    QCOMPARE(testsupport::ControlsOutside(window_->centralWidget()), QStringList{});
    QVERIFY2(testsupport::ClippedCaptions(window_).isEmpty(),
             qPrintable(testsupport::ClippedCaptions(window_).join("; ")));
    QCOMPARE(testsupport::TabOrder(window_), QStringList{});  // the grid is greyed until Start
    StartWithCounting();
    QVERIFY2(testsupport::ClippedCaptions(window_).isEmpty(),
             qPrintable(testsupport::ClippedCaptions(window_).join("; ")));
    QStringList grid;
    for (int k = 1; k <= 9; ++k) {
        grid << QStringLiteral("Command1(%1)").arg(k);
    }
    QCOMPARE(testsupport::TabOrder(window_), grid);
}

VARN_WINDOW_TEST_MAIN(Form1LayoutTest)
#include "form1_layout_test.moc"
