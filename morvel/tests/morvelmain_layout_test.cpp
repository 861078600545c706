// Morvel's main window as it opens: the deal in band colours, every control at its place, the
// arrows' captions and colours, the seams over the tiles, the menus and the version box.
#include "morvel/tests/morvelmain_fixture.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

using namespace morvel::testing;
namespace forms = platform::forms;

class MorvelLayoutTest : public QObject, protected MorvelWindowFixture {
    Q_OBJECT

private slots:
    void init() { InitMorvelTest(); }
    void cleanup() { CleanupMorvelTest(); }

    void loadDealsTheBoardInBandColoursWithTheClockStopped();
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void arrowsWearTheirCaptionsAndColours_data();
    void arrowsWearTheirCaptionsAndColours();
    void seamsLieOverTheTilesAndNothingIsClipped();
    void numbersStandClearOfTheSeams_data();
    void numbersStandClearOfTheSeams();
    void menusCarryTheirCaptions();
    void versionBoxShowsTheVersionAndThreeLinesOfOurOwn();
};

void MorvelLayoutTest::loadDealsTheBoardInBandColoursWithTheClockStopped() {
    Load(kDeal);
    QCOMPARE(Shown(), kDeal);
    VerifyBandColours();
    QCOMPARE(random_->seeds(), 25);
    QCOMPARE(Caption("Label4"), "経過時間");
    QCOMPARE(Caption("Label2"), "0");
    QCOMPARE(Caption("Label5"), "手　　　数");
    QCOMPARE(Caption("Label3"), "0");
    QCOMPARE(window_->timer1()->tickInterval(), 0);
    QCOMPARE(window_->timer1()->objectName(), "Timer1");
    QVERIFY(!game_->clockRunning);
    QVERIFY(window_->isEnabled());
    QCOMPARE(window_->windowTitle(), "Morvel");
    QVERIFY(window_->windowIcon().availableSizes().contains(QSize(16, 16)));
    QVERIFY(window_->windowIcon().availableSizes().contains(QSize(32, 32)));
    QVERIFY(window_->windowIcon().availableSizes().contains(QSize(48, 48)));
    QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window_->centralWidget()->palette().color(QPalette::Window), QColor(0x80, 0x80, 0xFF));
    // Before the first press no tick comes, and a tick would still show 0.
    window_->Timer1_Timer();
    QCOMPARE(Caption("Label2"), "0");
    QCOMPARE(window_->timer1()->tickInterval(), 0);
}

void MorvelLayoutTest::controlsStandAtTheirPlaces_data() {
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
    for (int k = 0; k < 25; ++k) {
        row(forms::ControlName("Label1", k), "Frame1",
            QRect(360 + 360 * (k % 5), 360 + 360 * (k / 5), 375, 375), 15.75);
    }
    for (int b = 0; b < 5; ++b) {
        row(forms::ControlName("Command1", b), "Frame1", QRect(0, 360 + 360 * b, 375, 375), 0);
        row(forms::ControlName("Command1", b + 5), "Frame1", QRect(360 + 360 * b, 2160, 375, 375),
            0);
        row(forms::ControlName("Command1", b + 10), "Frame1", QRect(360 + 360 * b, 0, 375, 375), 0);
        row(forms::ControlName("Command1", b + 15), "Frame1", QRect(2160, 360 + 360 * b, 375, 375),
            0);
    }
}

void MorvelLayoutTest::controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, twips);
    QFETCH(double, points);
    Load(kDeal);
    QWidget* widget = window_->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->parentWidget()->objectName(), container);
    QCOMPARE(widget->geometry(),
             forms::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->font().families(), QStringList{forms::FontFamily(forms::kPGothic)});
        if (name.startsWith("Label1(")) {
            // One size for every tile: the designed one, or as much smaller as the font's
            // digits need to stand clear of the seams (numbersStandClearOfTheSeams).
            QVERIFY(label->font().pointSizeF() <= points);
            QVERIFY(label->font().pointSizeF() >= points * 0.6);
            QCOMPARE(label->font(), Tile(0)->font());
        } else {
            QCOMPARE(label->font().pointSizeF(), points);
        }
        QVERIFY(label->alignment() & Qt::AlignHCenter);
        if (!name.startsWith("Label1(")) {
            QCOMPARE(label->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xFF));
        }
    }
}

void MorvelLayoutTest::arrowsWearTheirCaptionsAndColours_data() {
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

void MorvelLayoutTest::arrowsWearTheirCaptionsAndColours() {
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
    if (graphical) {
        // The face in the middle of the arrow's edge shows exactly its row's band colour.
        QCOMPARE(arrow->backColour(), BandColour(band * 5 + 1));
        const QImage face = arrow->grab().toImage();
        QCOMPARE(face.pixelColor(4, arrow->height() - 5), BandColour(band * 5 + 1));
    }
}

void MorvelLayoutTest::seamsLieOverTheTilesAndNothingIsClipped() {
    Load(kDeal);
    QWidget* frame = window_->findChild<QWidget*>("Frame1");
    for (int i = 0; i < 8; ++i) {
        auto* seam = window_->findChild<forms::Line*>(forms::ControlName("Line1", i));
        QVERIFY(seam != nullptr);
        QCOMPARE(seam->parentWidget(), frame);
        const QLine expected = i < 4 ? QLine(48 + 24 * i, 24, 48 + 24 * i, 144)
                                     : QLine(144, 120 - 24 * (i - 4), 24, 120 - 24 * (i - 4));
        QCOMPARE(seam->ends(), expected);
    }
    // On screen the seams are dark across the coloured tiles, and each tile's inside keeps its
    // band colour: column 1's left seam at x 48, row 1's top seam at y 48.
    const QImage picture = frame->grab().toImage();
    for (const QPoint onSeam :
         {QPoint(48, 30), QPoint(48, 140), QPoint(30, 48), QPoint(140, 120)}) {
        QVERIFY2(picture.pixelColor(onSeam) == QColor(Qt::black),
                 qPrintable(QStringLiteral("%1,%2").arg(onSeam.x()).arg(onSeam.y())));
    }
    QCOMPARE(picture.pixelColor(24 + 3, 24 + 20), BandColour(kDeal[0]));
    QCOMPARE(picture.pixelColor(48 + 3, 48 + 20), BandColour(kDeal[6]));

    // The client area is the designed one below the menu bar; every control lies whole in it
    // or in the frame, every caption fits, and Tab walks the arrows by index.
    QWidget* client = window_->centralWidget();
    const QRect bar = window_->menuBar()->geometry();
    QCOMPARE(client->geometry(), QRect(QPoint(0, bar.bottom() + 1), forms::TwipsSize(2760, 3375)));
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QCOMPARE(testsupport::ControlsOutside(client), QStringList());
    QCOMPARE(testsupport::ControlsOutside(frame), QStringList());
    window_->game().cells = {25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                             12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1};
    QTest::mouseClick(Arrow(0), Qt::LeftButton);
    window_->game().moveCount = 99998;
    QTest::mouseClick(Arrow(15), Qt::LeftButton);
    window_->game().elapsedSeconds = 35999;
    window_->Timer1_Timer();
    QCOMPARE(Caption("Label2"), "36000");
    QCOMPARE(testsupport::ClippedCaptions(client), QStringList());
    QStringList arrows;
    for (int b = 0; b < morvel::kButtonCount; ++b) {
        arrows << forms::ControlName("Command1", b);
    }
    QCOMPARE(testsupport::TabOrder(window_), arrows);
}

void MorvelLayoutTest::numbersStandClearOfTheSeams_data() {
    QTest::addColumn<QString>("family");
    QTest::newRow("as installed") << QString();
    QTest::newRow("designed face") << QString::fromUtf8(forms::kPGothic);
    QTest::newRow("IPA P-Gothic") << "IPAPGothic";
    QTest::newRow("a wide face") << "DejaVu Sans";
}

// Every tile keeps two pixels of its own colour between its number's ink and each seam line
// drawn over its outer pixels, whichever face draws the digits.
void MorvelLayoutTest::numbersStandClearOfTheSeams() {
    QFETCH(QString, family);
    const QString designed = QString::fromUtf8(forms::kPGothic);
    if (!family.isEmpty()) {
        if (!QFontDatabase::families().contains(family)) {
            QSKIP("the face is not installed here");
        }
        QFont::removeSubstitutions(designed);
        if (family != designed) {
            QFont::insertSubstitution(designed, family);
        }
    }
    Load(kDeal);
    QFont::removeSubstitutions(designed);
    forms::InstallFontSubstitutes();
    if (!family.isEmpty()) {
        QCOMPARE(QFontInfo(Tile(0)->font()).family(), family);
    }

    for (int k = 0; k < morvel::kCellCount; ++k) {
        forms::Label* tile = Tile(k);
        const QImage picture = tile->grab().toImage();
        const QColor own = BandColour(kDeal[k]);
        const int last = picture.width() - 1;
        const int bottom = picture.height() - 1;
        QVERIFY(picture.width() == 25 && picture.height() == 25);
        bool inked = false;
        for (int x = 3; x <= last - 3 && !inked; ++x) {
            for (int y = 3; y <= bottom - 3 && !inked; ++y) {
                inked = picture.pixelColor(x, y) != own;
            }
        }
        QVERIFY2(inked, qPrintable(tile->objectName()));
        // Beside the seams that lie over column 0, the last column, row 0 and the last row.
        for (int along = 1; along < last; ++along) {
            for (const QPoint clear : {QPoint(1, along), QPoint(2, along), QPoint(last - 1, along),
                                       QPoint(last - 2, along), QPoint(along, 1), QPoint(along, 2),
                                       QPoint(along, bottom - 1), QPoint(along, bottom - 2)}) {
                QVERIFY2(picture.pixelColor(clear) == own,
                         qPrintable(QStringLiteral("%1 (%2) at %3,%4")
                                        .arg(tile->objectName(), tile->text())
                                        .arg(clear.x())
                                        .arg(clear.y())));
            }
        }
    }
}

void MorvelLayoutTest::menusCarryTheirCaptions() {
    Load(kDeal);
    auto* file = window_->menuBar()->findChild<QMenu*>("mfile");
    QVERIFY(file != nullptr);
    QCOMPARE(file->title(), "File");
    QStringList items;
    for (QAction* action : file->actions()) {
        items << action->objectName() + "=" + action->text();
        QVERIFY(action->shortcut().isEmpty());
    }
    QCOMPARE(items, (QStringList{"mnew=New Game", "mhi=Hi-Score", "mend=End"}));
    // Version is an item of the bar itself, with a Click of its own.
    QStringList bar;
    for (QAction* action : window_->menuBar()->actions()) {
        bar << (action->menu() != nullptr ? action->menu()->objectName() : action->objectName());
    }
    QCOMPARE(bar, (QStringList{"mfile", "mver"}));
    QCOMPARE(Item("mver")->text(), "Version");
    QVERIFY(Item("mver")->menu() == nullptr);
}

void MorvelLayoutTest::versionBoxShowsTheVersionAndThreeLinesOfOurOwn() {
    Load(kDeal);
    QVERIFY(testsupport::ClickMenuItem(window_, "mver"));
    QCOMPARE(messageBoxes().size(), 1);
    QCOMPARE(messageBoxes().front().title, "Morvel");
    QCOMPARE(messageBoxes().front().over, window_);
    const QStringList lines = messages().front().split("\r\n");
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], "Morvel VER 1.11");
    QCOMPARE(lines[1], "");
    QCOMPARE(lines[3], "");
    for (const int own : {2, 4, 5}) {
        QVERIFY2(!lines[own].trimmed().isEmpty() && !lines[own].contains('\n') &&
                     !lines[own].contains('\r'),
                 qPrintable(lines[own]));
    }
    // What the game is, that it is free software and under which licence, and nothing meant for
    // its developers.
    QVERIFY(lines[2].contains("パズル"));
    QCOMPARE(lines[5], "このソフトは MIT ライセンスのフリーソフトウェアです。");
    QVERIFY(!messages().front().contains(QRegularExpression("README|\\.md\\b|課題")));
    QVERIFY(window_->isEnabled());
}

VARN_WINDOW_TEST_MAIN(MorvelLayoutTest)
#include "morvelmain_layout_test.moc"
