// The forms toolkit on the offscreen platform: units, fonts, controls and window behaviour.
#include "platform/forms/forms.h"
#include "platform/forms/main_window.h"
#include "platform/forms/url_opener.h"

#include <qpa/qwindowsysteminterface.h>
#include <QAction>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QRawFont>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace forms = platform::forms;

namespace {

// Types each character as one key, as an input method hands over Japanese text.
void TypeText(QWidget* widget, const QString& text) {
    for (const char32_t c : text.toUcs4()) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
    }
}

// The colours the games give their buttons: Kelvo's cell and its three scoring colours, and
// Morvel's row bands.
const char* const kButtonColours[] = {"#FFFF80", "#8080FF", "#FF0000", "#80FF80",
                                      "#FF8080", "#FF80FF", "#80FFFF"};

// A game's main window with a handler for each item of its menu table.
class GameWindow : public QMainWindow {
public:
    void mnew_Click() { clicks << "mnew"; }
    void mhi_Click() { clicks << "mhi"; }
    void mmus_Click() { clicks << "mmus"; }
    void mver_Click() { clicks << "mver"; }

    QStringList clicks;
};

QIcon TestIcon() {
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    return QIcon(picture);
}

// Items with plain captions and with access keys, a tick, and an item of the bar itself.
const forms::Menu<GameWindow> kGameMenus[] = {
    {.name = "mfile",
     .caption = "File",
     .items = {{.name = "mnew", .caption = "New Game", .click = &GameWindow::mnew_Click},
               {.name = "mhi",
                .caption = "Hi-Score(&H)",
                .shortcut = Qt::CTRL | Qt::Key_H,
                .click = &GameWindow::mhi_Click},
               {.name = "mmus",
                .caption = "Music(&M)",
                .shortcut = Qt::Key_F2,
                .checkable = true,
                .tickedAtDesign = true,
                .click = &GameWindow::mmus_Click},
               {.name = "mend", .caption = "End"}}},
    {.name = "mver", .caption = "Version", .click = &GameWindow::mver_Click},
};

// Shows main, then disables it under dialog, which takes the keys, as a game over does.
bool DisableUnderDialog(QWidget& main, QWidget& dialog) {
    forms::SetUpWindow(&main, {.caption = "Zindo", .clientWidth = 3840, .clientHeight = 6330});
    main.setAttribute(Qt::WA_DeleteOnClose, false);
    forms::ShowModeless(&main);
    if (!QTest::qWaitForWindowActive(&main)) {
        return false;
    }
    forms::SetUpWindow(&dialog, {.caption = "GMEND", .clientWidth = 4380, .clientHeight = 1425});
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    forms::SetWindowEnabled(&main, false);
    forms::ShowModeless(&dialog);
    return QTest::qWaitForWindowActive(&dialog);
}

}  // namespace

class FormsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        forms::InstallFontSubstitutes();
        forms::InstallFontSubstitutes();
    }

    void twipsAndColours() {
        QCOMPARE(forms::Twips(15), 1);
        QCOMPARE(forms::Twips(3360), 224);
        QCOMPARE(forms::TwipsRect(120, 480, 1335, 255), QRect(8, 32, 89, 17));
        QCOMPARE(forms::TwipsSize(2520, 1545), QSize(168, 103));
        QCOMPARE(forms::Colour("#8080FF"), QColor(0x80, 0x80, 0xFF));
        QCOMPARE(forms::Colour("#c0ffc0"), QColor(0xC0, 0xFF, 0xC0));
        QCOMPARE(forms::RgbColour(0xFF80FF), QColor(0xFF, 0x80, 0xFF));
        QCOMPARE(forms::RgbColour(0x00C0FF), QColor(0x00, 0xC0, 0xFF));
        for (const char* bad : {"", "8080FF", "#8080F", "#8080FG", "#8080FF0"}) {
            QVERIFY2(!forms::Colour(bad).isValid(), bad);
        }
    }

    // The one order of substitutes every system tries, whatever order it lists its fonts in.
    void designedFacesGiveWayToTheFirstSubstituteTheSystemHas_data() {
        QTest::addColumn<QString>("designed");
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QString>("substitute");
        const QString gothic = QString::fromUtf8(forms::kPGothic);
        const QString mincho = QString::fromUtf8(forms::kPMincho);
        QTest::newRow("Japanese Windows") << gothic << QStringList{gothic, "Meiryo UI"} << "";
        QTest::newRow("the designed face by its English name")
            << gothic << QStringList{"IPAPGothic", "ms pgothic"} << "MS PGothic";
        QTest::newRow("Windows with Japanese faces")
            << gothic << QStringList{"Yu Gothic UI", "IPAPGothic", "Meiryo UI"} << "Meiryo UI";
        QTest::newRow("Windows 10 without Meiryo")
            << gothic << QStringList{"Segoe UI", "Yu Gothic UI"} << "Yu Gothic UI";
        QTest::newRow("a free desktop")
            << gothic << QStringList{"DejaVu Sans", "IPAPGothic", "IPAPMincho"} << "IPAPGothic";
        QTest::newRow("no Japanese face at all") << gothic << QStringList{"Arial"} << "IPAPGothic";
        QTest::newRow("Mincho on Japanese Windows") << mincho << QStringList{mincho} << "";
        QTest::newRow("Mincho on Windows")
            << mincho << QStringList{"IPAPMincho", "Yu Mincho"} << "Yu Mincho";
        QTest::newRow("Mincho on a free desktop")
            << mincho << QStringList{"IPAPGothic", "IPAPMincho"} << "IPAPMincho";
        QTest::newRow("Mincho with nothing") << mincho << QStringList{} << "IPAPMincho";
    }
    void designedFacesGiveWayToTheFirstSubstituteTheSystemHas() {
        QFETCH(QString, designed);
        QFETCH(QStringList, families);
        QFETCH(QString, substitute);
        QCOMPARE(forms::FontSubstitute(designed.toUtf8().constData(), families), substitute);
    }

    void japaneseFontsHaveJapaneseGlyphs_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("expected");
        QTest::newRow("P-Gothic") << QString::fromUtf8(forms::kPGothic) << "IPAPGothic";
        QTest::newRow("P-Mincho") << QString::fromUtf8(forms::kPMincho) << "IPAPMincho";
    }
    void japaneseFontsHaveJapaneseGlyphs() {
        QFETCH(QString, family);
        QFETCH(QString, expected);
        QCOMPARE(QFont::substitutes(family).filter(expected, Qt::CaseInsensitive).size(), 1);
        const QByteArray name = family.toUtf8();
        const QFont font = forms::MakeFont(
            {.family = name.constData(), .points = 20.25, .bold = true, .italic = true});
        QCOMPARE(QFontInfo(font).family(), expected);
        // Asked for by the substitute alone, so that Qt looks up no fallback fonts in advance.
        QCOMPARE(font.families().size(), 1);
        QCOMPARE(font.families().first().compare(expected, Qt::CaseInsensitive), 0);
        QCOMPARE(forms::FontFamily(name.constData()), font.families().first());
        QCOMPARE(font.pointSizeF(), 20.25);
        QVERIFY(font.bold() && font.italic());
        const QRawFont raw = QRawFont::fromFont(font);
        for (const char32_t c : {U'ゲ', U'手', U'屈', U'Ａ'}) {
            QVERIFY(raw.supportsCharacter(c));
        }
        QVERIFY(!raw.supportsCharacter(U'♔'));
#ifndef _WIN32
        // A character the face lacks is drawn all the same, from a font that has it. (Qt's
        // offscreen platform on Windows, where the tests run, falls back only to faces of the
        // text's own writing system; its windows platform to the system's symbol faces.)
        QTextLayout layout(QString::fromUtf8("得♔"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QCOMPARE(runs.size(), 2);
        const auto drawnIn = [&expected](const QGlyphRun& run) {
            return run.rawFont().familyName().compare(expected, Qt::CaseInsensitive) == 0;
        };
        QCOMPARE(drawnIn(runs[0]) + drawnIn(runs[1]), 1);
        const QGlyphRun& other = drawnIn(runs[0]) ? runs[1] : runs[0];
        QVERIFY(other.rawFont().supportsCharacter(U'♔'));
        QVERIFY(other.glyphIndexes().value(0) != 0);
#endif
    }
    void aFamilyTheSystemHasIsAskedForByItsName() {
        QCOMPARE(forms::FontFamily("DejaVu Sans"), QString("DejaVu Sans"));
        QCOMPARE(forms::MakeFont({.family = "DejaVu Sans"}).families(), QStringList{"DejaVu Sans"});
    }

    // Never shown, not even with its form; its names in the order given.
    void fileListStaysHiddenAndKeepsItsNames() {
        QWidget form;
        auto* list = new forms::FileList(&form);
        list->setObjectName("File1");
        list->setNames({"KELVO2.MID", "KELVO1.MID"});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!list->isVisible());
        QCOMPARE(form.findChild<forms::FileList*>("File1"), list);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0), QString("KELVO2.MID"));
        QCOMPARE(list->item(1), QString("KELVO1.MID"));
        QCOMPARE(list->item(2), QString());
        QCOMPARE(list->item(-1), QString());
        list->setNames({});
        QCOMPARE(list->count(), 0);
    }

    void buildsControlsByName() {
        static constexpr forms::Control rows[] = {
            {.name = "Label1",
             .kind = forms::Kind::Label,
             .left = 0,
             .top = 0,
             .width = 300,
             .height = 300,
             .caption = "下"},
            {.name = "Command1",
             .index = 5,
             .kind = forms::Kind::GraphicalButton,
             .left = 150,
             .top = 150,
             .width = 855,
             .height = 735,
             .caption = "0",
             .back = "#FFFF80"},
            {.name = "Line1",
             .index = 0,
             .kind = forms::Kind::Line,
             .left = 120,
             .top = 2640,
             .width = 5670,
             .height = 2640,
             .fore = "#FFFFFF",
             .lineWidth = 2},
            {.name = "Text1",
             .kind = forms::Kind::TextBox,
             .width = 1500,
             .height = 270,
             .visible = false},
        };
        QWidget form;
        const forms::Controls controls = forms::BuildControls(&form, rows);
        QCOMPARE(controls.all().size(), 4);
        forms::Button* button = controls.button("Command1(5)");
        QVERIFY(button != nullptr && button->graphical());
        QCOMPARE(button->objectName(), QString("Command1(5)"));
        QCOMPARE(button->geometry(), QRect(10, 10, 57, 49));
        QCOMPARE(button->backColour(), QColor(0xFF, 0xFF, 0x80));
        button->setBackColour(forms::Colour("#FF8080"));
        QCOMPARE(button->palette().color(QPalette::Button), QColor(0xFF, 0x80, 0x80));
        // The face shows the colour whatever style the desktop uses.
        const QColor face = button->grab().toImage().pixelColor(6, button->height() / 2);
        QVERIFY2(face.red() > face.green() + 60 && face.red() > face.blue() + 60,
                 qPrintable(face.name()));
        QCOMPARE(controls.line("Line1(0)")->ends(), QLine(8, 176, 378, 176));
        QCOMPARE(controls.line("Line1(0)")->colour(), QColor(Qt::white));
        QVERIFY(controls.textBox("Text1")->isHidden());
        QVERIFY(controls.label("Command1(5)") == nullptr);
        // The label was made first but lies beneath the button, as the toolkit drew it.
        QCOMPARE(form.childAt(12, 12), button);
    }

    // A frame holds the rows that name it: their places are the frame's, a button in it lies
    // above the labels, and a line made after a label lies above that label.
    void frameHoldsTheControlsThatNameIt() {
        static constexpr forms::Control rows[] = {
            {.name = "Frame1",
             .kind = forms::Kind::Frame,
             .left = 120,
             .top = 720,
             .width = 2535,
             .height = 2535,
             .back = "#8080FF"},
            {.name = "Label1",
             .index = 0,
             .container = "Frame1",
             .left = 360,
             .top = 360,
             .width = 375,
             .height = 375,
             .back = "#FF8080"},
            {.name = "Command1",
             .index = 0,
             .kind = forms::Kind::GraphicalButton,
             .container = "Frame1",
             .left = 0,
             .top = 360,
             .width = 375,
             .height = 375},
            {.name = "Line1",
             .index = 0,
             .kind = forms::Kind::Line,
             .container = "Frame1",
             .left = 720,
             .top = 360,
             .width = 720,
             .height = 2160},
            {.name = "Label2", .left = 0, .top = 0, .width = 3000, .height = 3000},
        };
        QWidget form;
        form.resize(300, 300);
        const forms::Controls controls = forms::BuildControls(&form, rows);
        QFrame* frame = controls.frame("Frame1");
        QVERIFY(frame != nullptr);
        QCOMPARE(frame->parentWidget(), &form);
        QCOMPARE(frame->geometry(), QRect(8, 48, 169, 169));
        forms::Label* tile = controls.label("Label1(0)");
        QCOMPARE(tile->parentWidget(), frame);
        QCOMPARE(tile->geometry(), QRect(24, 24, 25, 25));
        forms::Button* button = controls.button("Command1(0)");
        QCOMPARE(button->parentWidget(), frame);
        QCOMPARE(button->geometry(), QRect(0, 24, 25, 25));
        forms::Line* line = controls.line("Line1(0)");
        QCOMPARE(line->parentWidget(), frame);
        QCOMPARE(line->ends(), QLine(48, 24, 48, 144));
        // The tile overlaps the button by a pixel: the button is on top; the line crosses the
        // tile: the line is on top, though it lets the mouse through to the tile.
        QCOMPARE(frame->childAt(24, 30), button);
        QCOMPARE(frame->childAt(48, 30), tile);
        const QList<QObject*> order = frame->children();
        QVERIFY(order.indexOf(line) > order.indexOf(tile));
        // The frame, a windowed control, lies above a label of the form that it overlaps.
        QCOMPARE(form.childAt(100, 100), frame);

        static constexpr forms::Control orphan[] = {
            {.name = "Label1", .container = "Frame9", .width = 375, .height = 375},
        };
        QWidget other;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, forms::BuildControls(&other, orphan));
        static constexpr forms::Control notAFrame[] = {
            {.name = "Label9", .width = 375, .height = 375},
            {.name = "Label1", .container = "Label9", .width = 375, .height = 375},
        };
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, forms::BuildControls(&other, notAFrame));
    }

    // A caption spread out by ideographic blanks and wider than its label keeps both ends on
    // its one line, its characters at their size; one that fits is drawn as any label is.
    void spreadCaptionNarrowsItsBlanksToFit() {
        static constexpr forms::Control rows[] = {
            {.name = "Label5",
             .width = 975,
             .height = 255,
             .caption = "手　　　数",
             .back = "#C0C0FF",
             .font = {forms::kPGothic, 11.25},
             .align = forms::Align::Centre,
             .narrowBlanks = true},
            {.name = "Label4",
             .top = 300,
             .width = 975,
             .height = 255,
             .caption = "経過時間",
             .font = {forms::kPGothic, 11.25},
             .align = forms::Align::Centre,
             .narrowBlanks = true},
        };
        QWidget form;
        const forms::Controls controls = forms::BuildControls(&form, rows);
        forms::Label* spread = controls.label("Label5");
        const QFontMetricsF built(forms::MakeFont({forms::kPGothic, 11.25}));
        QVERIFY(built.horizontalAdvance(spread->text()) > spread->width());
        // The characters keep their font; only the blanks are drawn narrower.
        QCOMPARE(spread->font(), forms::MakeFont({forms::kPGothic, 11.25}));
        // Across the label's one line the ink makes two runs, each as wide as its character's
        // own ink, with the label's edges clear: both characters show whole, none is cut.
        const QImage picture = spread->grab().toImage();
        std::vector<int> runs;
        bool inRun = false;
        for (int x = 0; x < picture.width(); ++x) {
            bool ink = false;
            for (int y = 0; y < picture.height(); ++y) {
                ink = ink || qGray(picture.pixel(x, y)) < 100;
            }
            if (ink && !inRun) {
                runs.push_back(0);
            }
            if (ink) {
                ++runs.back();
            }
            inRun = ink;
            QVERIFY2(!ink || (x > 0 && x < picture.width() - 1), qPrintable(QString::number(x)));
        }
        QCOMPARE(runs.size(), std::size_t{2});
        // Only the fringe of a character's ink is lighter than the threshold.
        const QString characters[] = {QString::fromUtf8("手"), QString::fromUtf8("数")};
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const int inked = qFloor(built.tightBoundingRect(characters[i]).width());
            QVERIFY2(runs[i] >= inked - 2,
                     qPrintable(QStringLiteral("%1 of %2").arg(runs[i]).arg(inked)));
        }
        // The caption that fits looks as it would without narrowing.
        forms::Label* fits = controls.label("Label4");
        const QImage narrowed = fits->grab().toImage();
        fits->setNarrowBlanks(false);
        QCOMPARE(fits->grab().toImage(), narrowed);
    }

    // The face is exactly the back colour, for Kelvo's cells in each of their colours and
    // Morvel's bands, inside a raised bevel that sinks while the button is pressed; a disabled
    // button keeps its face.
    void graphicalButtonShowsExactlyItsBackColour_data() {
        QTest::addColumn<QString>("colour");
        for (const char* colour : kButtonColours) {
            QTest::newRow(colour) << QString(colour);
        }
    }
    void graphicalButtonShowsExactlyItsBackColour() {
        QFETCH(QString, colour);
        const QColor back = forms::Colour(colour.toStdString());
        QWidget form;
        auto* button = new forms::Button(&form, true);
        button->setGeometry(10, 10, 57, 49);
        form.resize(100, 100);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint centre(28, 24);
        const QPoint last(56, 48);
        // The second time round each face comes from the kept faces.
        for (int pass = 0; pass < 2; ++pass) {
            button->setBackColour(back);
            QImage face = button->grab().toImage();
            QCOMPARE(face.pixelColor(centre), back);
            QCOMPARE(face.pixelColor(QPoint(0, 0)), QColor(Qt::white));
            QCOMPARE(face.pixelColor(last), QColor(Qt::black));
            QCOMPARE(face.pixelColor(QPoint(1, 1)), QColor(0xDF, 0xDF, 0xDF));
            QCOMPARE(face.pixelColor(last - QPoint(1, 1)), QColor(0x80, 0x80, 0x80));

            button->setDown(true);
            face = button->grab().toImage();
            QCOMPARE(face.pixelColor(centre), back);
            QCOMPARE(face.pixelColor(QPoint(0, 0)), QColor(Qt::black));
            QCOMPARE(face.pixelColor(last), QColor(Qt::white));
            button->setDown(false);

            button->setEnabled(false);
            QCOMPARE(button->grab().toImage().pixelColor(centre), back);
            button->setEnabled(true);
            button->setBackColour(Qt::blue);
        }
    }

    // Kelvo's cells at load: disabled, yellow, with an etched "0" in grey and white.
    void disabledButtonEtchesItsCaption() {
        QWidget form;
        auto* button = new forms::Button(&form, true);
        button->setFont(forms::MakeFont({forms::kPGothic, 20.25}));
        button->setGeometry(0, 0, 57, 49);
        button->setText("0");
        button->setBackColour(forms::Colour("#FFFF80"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Inside the bevel: pixels of the grey, of the white (whose blue the yellow face lacks)
        // and of the black.
        const auto countInside = [button](const std::function<bool(QRgb)>& wanted) {
            const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int count = 0;
            for (int y = 3; y < image.height() - 3; ++y) {
                for (int x = 3; x < image.width() - 3; ++x) {
                    count += wanted(image.pixel(x, y)) ? 1 : 0;
                }
            }
            return count;
        };
        const auto grey = [](QRgb p) { return p == qRgb(0x80, 0x80, 0x80); };
        const auto white = [](QRgb p) { return qBlue(p) >= 0xE0; };
        const auto black = [](QRgb p) { return p == qRgb(0, 0, 0); };
        QCOMPARE(countInside(grey), 0);
        QCOMPARE(countInside(white), 0);
        QVERIFY(countInside(black) > 10);
        button->setEnabled(false);
        QVERIFY(countInside(grey) > 10);
        QVERIFY(countInside(white) > 5);
        QCOMPARE(countInside(black), 0);
    }

    // A focused button, graphical or standard, draws the dotted mark inside its face, and the
    // mark stands out from every colour the games give their buttons and from the desktop's.
    void focusedButtonShowsTheFocusMark_data() {
        QTest::addColumn<QString>("colour");
        for (const char* colour : kButtonColours) {
            QTest::newRow(colour) << QString(colour);
        }
        QTest::newRow("standard") << QString();
    }
    void focusedButtonShowsTheFocusMark() {
        QFETCH(QString, colour);
        QWidget form;
        auto* other = new forms::Button(&form);
        auto* button = new forms::Button(&form, !colour.isEmpty());
        other->setGeometry(0, 60, 57, 49);
        button->setGeometry(0, 0, 57, 49);
        button->setText("4");
        if (!colour.isEmpty()) {
            button->setBackColour(forms::Colour(colour.toStdString()));
        }
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        other->setFocus();
        const QImage unfocused = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        button->setFocus();
        QVERIFY(button->hasFocus());
        const QImage focused = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect mark = button->rect().adjusted(3, 3, -3, -3);
        // The face beside the mark, clear of the caption, whose strokes fall elsewhere in each
        // system's default font.
        const QColor face = unfocused.pixelColor(mark.left() + 2, mark.center().y());
        int dots = 0;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                if (focused.pixel(x, y) == unfocused.pixel(x, y)) {
                    continue;
                }
                const bool onMark = (x == mark.left() || x == mark.right() || y == mark.top() ||
                                     y == mark.bottom()) &&
                                    mark.contains(x, y);
                QVERIFY2(onMark, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                const QColor dot = focused.pixelColor(x, y);
                const int contrast =
                    std::max({qAbs(dot.red() - face.red()), qAbs(dot.green() - face.green()),
                              qAbs(dot.blue() - face.blue())});
                QVERIFY2(contrast >= 128, qPrintable(dot.name() + " on " + face.name()));
                ++dots;
            }
        }
        // Every other pixel of the mark's edge, less those the caption already covers.
        QVERIFY2(dots >= (mark.width() + mark.height()) * 3 / 4, qPrintable(QString::number(dots)));
    }

    // However the text is set: through the label, through a plain QLabel pointer as any Qt code
    // would, or so while the label is hidden and then shown.
    void labelSizesItselfFromTheEdgeItKeeps_data() {
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("way");
        const std::pair<const char*, forms::Align> aligns[] = {
            {"left", forms::Align::Left},
            {"right", forms::Align::Right},
            {"centre", forms::Align::Centre},
        };
        const char* ways[] = {"Label::setText", "QLabel::setText", "QLabel::setText hidden"};
        for (const auto& [alignName, align] : aligns) {
            for (int way = 0; way < 3; ++way) {
                QTest::addRow("%s, %s", alignName, ways[way]) << int(align) << way;
            }
        }
    }
    void labelSizesItselfFromTheEdgeItKeeps() {
        QFETCH(int, align);
        QFETCH(int, way);
        QWidget form;
        auto* label = new forms::Label(&form);
        label->setFont(forms::MakeFont({.family = forms::kPGothic, .points = 15.75, .bold = true}));
        label->setAlign(static_cast<forms::Align>(align));
        label->setAutoSize(true);
        label->setTwipsGeometry(3300, 600, 195, 315);
        const QRect anchor = forms::TwipsRect(3300, 600, 195, 315);
        QLabel* plain = label;
        for (const QString& text : {QString("0"), QString("12345"), QString("7"), QString("-1")}) {
            switch (way) {
                case 0:
                    label->setText(text);
                    break;
                case 1:
                    label->setVisible(true);
                    plain->setText(text);
                    break;
                default:
                    label->setVisible(false);
                    plain->setText(text);
                    label->setVisible(true);
                    break;
            }
            const QRect box = label->geometry();
            QCOMPARE(box.width(), QFontMetrics(label->font()).horizontalAdvance(text));
            QCOMPARE(box.top(), anchor.top());
            switch (static_cast<forms::Align>(align)) {
                case forms::Align::Left:
                    QCOMPARE(box.left(), anchor.left());
                    break;
                case forms::Align::Right:
                    QCOMPARE(box.right(), anchor.right());
                    break;
                case forms::Align::Centre:
                    QVERIFY(qAbs(box.center().x() - anchor.center().x()) <= 1);
                    break;
            }
        }
    }

    void labelWithoutAutoSizeKeepsItsBox() {
        forms::Label label;
        label.setTwipsGeometry(120, 120, 1335, 255);
        label.setText("ずっと長い長い長い長い長い長い長い名前");
        QCOMPARE(label.geometry(), forms::TwipsRect(120, 120, 1335, 255));
        QSignalSpy doubleClicks(&label, &forms::Label::doubleClicked);
        QTest::mouseDClick(&label, Qt::LeftButton);
        QCOMPARE(doubleClicks.count(), 1);
    }

    // A transparent text over its opaque shadow: the text is listed first, as it comes first in
    // the table, and still shows; a later row over both covers both.
    void labelNamingTheControlItLiesOverStaysJustAboveIt() {
        static constexpr forms::Control rows[] = {
            {.name = "Label1",
             .index = 1,
             .width = 1200,
             .height = 600,
             .caption = "８８８８",
             .fore = "#FFFF00",
             .font = {forms::kPGothic, 30},
             .singleLine = true,
             .over = "Label1(0)"},
            {.name = "Label1", .index = 0, .width = 1200, .height = 600, .back = "#8080FF"},
            {.name = "Label3", .left = 600, .width = 600, .height = 600, .back = "#FF0000"},
            {.name = "Label9", .width = 300, .height = 300, .over = "NoSuchLabel"},
        };
        QWidget form;
        form.resize(forms::TwipsSize(1200, 600));
        const forms::Controls controls = forms::BuildControls(&form, rows);
        const QObjectList& stack = form.children();
        const auto at = [&](const char* name) { return stack.indexOf(controls.widget(name)); };
        QVERIFY(at("Label1(0)") < at("Label1(1)"));
        QVERIFY(at("Label1(1)") < at("Label3"));
        QVERIFY(at("Label3") < at("Label9"));

        const QImage picture = form.grab().toImage();
        const int half = forms::Twips(600);
        int yellowLeft = 0;
        int yellowRight = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixelColor(x, y) == QColor(0xFF, 0xFF, 0x00)) {
                    ++(x < half ? yellowLeft : yellowRight);
                }
            }
        }
        QVERIFY2(yellowLeft > 0, "the text lies beneath its shadow");
        QCOMPARE(yellowRight, 0);
    }

    void textBoxLimitsTypedCharacters() {
        forms::TextBox box;
        box.setMaxChars(4);
        box.show();
        QTest::keyClicks(&box, "ABCDEF");
        QCOMPARE(box.text(), QString("ABCD"));
        box.clear();
        TypeText(&box, "あいうえお");
        QCOMPARE(box.text(), QString("あいうえ"));
        box.clear();
        TypeText(&box, QString::fromUcs4(U"😀😀😀😀😀"));
        QCOMPARE(box.text(), QString::fromUcs4(U"😀😀😀😀"));
        // A longer name put in by the program stays, and the player can still shorten it.
        box.setText("ABCDEFG");
        QTest::keyClick(&box, Qt::Key_End);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), QString("ABCDEF"));
        QTest::keyClicks(&box, "X");
        QCOMPARE(box.text(), QString("ABCDEF"));
        box.selectAll();
        QTest::keyClicks(&box, "Z");
        QCOMPARE(box.text(), QString("Z"));
    }

    // A pasted text with line breaks joins onto the box's one line, within the limit.
    void textBoxKeepsPastedTextOnOneLine() {
        forms::TextBox box;
        box.setMaxChars(6);
        box.show();
        QGuiApplication::clipboard()->setText("AB\nCD\r\nEF");
        box.paste();
        QCOMPARE(box.text(), QString("ABCDEF"));
        QCOMPARE(box.cursorPosition(), 6);
        box.setCursorPosition(2);
        box.paste();
        QCOMPARE(box.text(), QString("ABCDEF"));
        box.clear();
        QGuiApplication::clipboard()->setText("X\rY");
        box.paste();
        QTest::keyClicks(&box, "Z");
        QCOMPARE(box.text(), QString("XYZ"));
    }

    // A paste longer than the room left puts in as much as fits, line breaks dropped first, and
    // leaves the caret after it; the name box holds 12 characters.
    void textBoxTakesAsMuchOfAPasteAsFits_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selectFrom");  // -1: no selection, the caret at selectLength
        QTest::addColumn<int>("selectLength");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        const QString five = "１２３４５";
        const QString twelve = "１２３４５６７８９０１２";
        const QString fifteen = "１２３４５６７８９０１２３４５";
        QTest::newRow("5 into an empty box") << "" << -1 << 0 << five << five << 5;
        QTest::newRow("12 into an empty box") << "" << -1 << 0 << twelve << twelve << 12;
        QTest::newRow("15 into an empty box") << "" << -1 << 0 << fifteen << twelve << 12;
        QTest::newRow("5 between two") << "AB" << -1 << 1 << five << "A" + five + "B" << 6;
        QTest::newRow("15 between two")
            << "AB" << -1 << 1 << fifteen << "A" + fifteen.left(10) + "B" << 11;
        QTest::newRow("15 into a full box")
            << "ABCDEFGHIJKL" << -1 << 12 << fifteen << "ABCDEFGHIJKL" << 12;
        QTest::newRow("5 over a selection")
            << "ABCDEFGH" << 2 << 3 << five << "AB" + five + "FGH" << 7;
        QTest::newRow("12 over a selection")
            << "ABCDEFGHIJKL" << 2 << 3 << twelve << "AB" + twelve.left(3) + "FGHIJKL" << 5;
        QTest::newRow("15 over the whole name")
            << "ABCDEFGHIJKL" << 0 << 12 << fifteen << twelve << 12;
        QTest::newRow("15 with line breaks")
            << "" << -1 << 0 << "１２３\r\n４５６７８９０１２\n３４５" << twelve << 12;
        QTest::newRow("pairs kept whole") << "AB" << -1 << 2 << QString::fromUcs4(U"😀😃😄😀😃😄😀😃😄😀😃😄")
                                          << "AB" + QString::fromUcs4(U"😀😃😄😀😃😄😀😃😄😀") << 22;
    }
    void textBoxTakesAsMuchOfAPasteAsFits() {
        QFETCH(QString, before);
        QFETCH(int, selectFrom);
        QFETCH(int, selectLength);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(int, caret);
        forms::TextBox box;
        box.setMaxChars(12);
        box.show();
        QTest::keyClicks(&box, before);
        if (selectFrom >= 0) {
            box.setSelection(selectFrom, selectLength);
        } else {
            box.setCursorPosition(selectLength);
        }
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), after);
        QCOMPARE(box.cursorPosition(), caret);
        QVERIFY(!box.hasSelectedText());
    }

    void keyPressSeesTheKeyBeforeTheBox() {
        forms::TextBox box;
        box.show();
        QList<int> codes;
        QStringList textsBefore;
        forms::SetKeyPress(&box, [&](int& keyAscii) {
            codes.append(keyAscii);
            textsBefore.append(box.text());
            if (keyAscii == 'x') {
                keyAscii = 0;
            } else if (keyAscii == 'a') {
                keyAscii = 'A';
            }
        });
        QTest::keyClicks(&box, "bxa");
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClick(&box, Qt::Key_Left);
        QCOMPARE(codes, (QList<int>{'b', 'x', 'a', 8, 13}));
        QCOMPARE(textsBefore, (QStringList{"", "b", "b", "bA", "b"}));
        QCOMPARE(box.text(), QString("b"));
    }

    void keyPressHandlerMayDeleteTheWidget() {
        QPointer<forms::TextBox> box = new forms::TextBox;
        box->show();
        forms::SetKeyPress(box, [&](int& keyAscii) {
            if (keyAscii == 13) {
                delete box.data();
            }
        });
        QTest::keyClick(box.data(), Qt::Key_Return);
        QVERIFY(box.isNull());
    }

    void formHearsOnlyKeysNoControlHasTaken() {
        QWidget form;
        forms::Button button(&form);
        QList<int> formKeys;
        forms::SetKeyPress(&form, [&](int& keyAscii) { formKeys.append(keyAscii); });
        form.show();
        button.setFocus();
        QTest::keyClick(&button, Qt::Key_0);
        QVERIFY(formKeys.isEmpty());
        button.clearFocus();
        QTest::keyClick(&form, Qt::Key_0);
        QCOMPARE(formKeys, QList<int>{'0'});
        // A widget that takes no focus of its own is no control, even where Qt has left the
        // focus, as on the menu bar after a single Alt: a key it passes on is the form's.
        auto* bar = new QWidget(&form);
        bar->show();
        bar->setFocus();
        QCOMPARE(form.focusWidget(), bar);
        QTest::keyClick(bar, Qt::Key_0);
        QCOMPARE(formKeys, (QList<int>{'0', '0'}));
    }

    void enterOnAFocusedButtonClicksIt() {
        QWidget form;
        forms::Button button(&form);
        form.show();
        button.setFocus();
        QSignalSpy clicks(&button, &QPushButton::clicked);
        QTest::keyClick(&button, Qt::Key_Return);
        QTest::keyClick(&button, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicks.count(), 2);
        QTest::keyClick(&button, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(clicks.count(), 2);
    }

    void defaultAndCancelButtons() {
        static constexpr forms::Control rows[] = {
            {.name = "Text1", .kind = forms::Kind::TextBox, .width = 1500, .height = 270},
            {.name = "cmdOK",
             .kind = forms::Kind::Button,
             .top = 600,
             .width = 1335,
             .height = 375,
             .caption = "OK",
             .isDefault = true,
             .isCancel = true},
        };
        QWidget form;
        const forms::Controls controls = forms::BuildControls(&form, rows);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        controls.textBox("Text1")->setFocus();
        QSignalSpy clicks(controls.button("cmdOK"), &QPushButton::clicked);
        QTest::keyClick(controls.textBox("Text1"), Qt::Key_Return);
        QTest::keyClick(controls.textBox("Text1"), Qt::Key_Escape);
        QCOMPARE(clicks.count(), 2);
    }

    void disabledWindowTakesNoShortcutClickOrKey() {
        QMainWindow window;
        QMenu* file = window.menuBar()->addMenu("File(&F)");
        QAction* hiScore = file->addAction("Hi-Score(&H)");
        hiScore->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
        auto* central = new QWidget;
        window.setCentralWidget(central);
        auto* button = new forms::Button(central);
        button->setGeometry(0, 0, 50, 30);
        int keys = 0;
        forms::SetKeyPress(button, [&](int&) { ++keys; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        QSignalSpy triggered(hiScore, &QAction::triggered);
        QSignalSpy clicks(button, &QPushButton::clicked);
        QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_1);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(keys, 1);

        forms::SetWindowEnabled(&window, false);
        QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                        Qt::Key_H, Qt::ControlModifier);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_1);
        QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(keys, 1);
        QVERIFY(!file->isVisible());

        forms::SetWindowEnabled(&window, true);
        QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
        QCOMPARE(triggered.count(), 2);
    }

    void disabledWindowRefusesItsCloseBoxButNotTheProgram() {
        QPointer<QWidget> window = new QWidget;
        forms::SetUpWindow(window, {.caption = "Kelvo", .clientWidth = 3000, .clientHeight = 2000});
        forms::ShowModeless(window);
        forms::SetWindowEnabled(window, false);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());

        forms::SetWindowEnabled(window, true);
        forms::SetWindowEnabled(window, false);
        forms::Unload(window);
        QVERIFY(!window->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());

        QWidget enabledAgain;
        forms::SetWindowEnabled(&enabledAgain, false);
        forms::SetWindowEnabled(&enabledAgain, true);
        enabledAgain.show();
        QVERIFY(enabledAgain.close());
    }

    // A click on the disabled main window leaves the keys with the dialog that is up, where the
    // player is typing; enabled again, the window takes them like any other.
    void disabledWindowHandsItsActivationBack() {
        QWidget main;
        QWidget dialog;
        QVERIFY(DisableUnderDialog(main, dialog));

        // The desktop activates the window that was clicked, disabled or not.
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            main.windowHandle());
        QVERIFY(main.isActiveWindow());
        QVERIFY(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }, 5000));
        QVERIFY(!main.isActiveWindow());

        forms::SetWindowEnabled(&main, true);
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            main.windowHandle());
        QVERIFY(main.isActiveWindow());
        QTest::qWait(20);
        QVERIFY(main.isActiveWindow());
    }

    // The hi-score table that the name entry opened over the game-over dialog is put away;
    // a click on the disabled main window then hands the keys to the game-over dialog, the
    // window that had them before the table.
    void activationGoesBackPastAWindowNowClosed() {
        QWidget main;
        QWidget dialog;
        QVERIFY(DisableUnderDialog(main, dialog));
        QPointer<QWidget> table = new QWidget;
        forms::SetUpWindow(table,
                           {.caption = "HI-SCORE", .clientWidth = 2520, .clientHeight = 1545});
        forms::ShowModeless(table);
        QVERIFY(QTest::qWaitForWindowActive(table));
        QVERIFY(table->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(table.isNull());

        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            main.windowHandle());
        QVERIFY(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }, 5000));
        QVERIFY(!main.isActiveWindow());
    }

    // The game-over dialog was minimised on its own while the main window stayed disabled: a
    // click on the main window brings the dialog back and gives it the keys.
    void disabledWindowBringsBackItsMinimisedDialog() {
        QWidget main;
        QWidget dialog;
        QVERIFY(DisableUnderDialog(main, dialog));
        dialog.showMinimized();
        QVERIFY(dialog.isMinimized());

        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            main.windowHandle());
        QVERIFY(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }, 5000));
        QVERIFY(!dialog.isMinimized());
    }

    // Every dialog, in the task bar or not, is transient for the main window of the moment, so
    // the window manager keeps it above that window and minimises it with it. Unloaded, the main
    // window lets its dialogs go, so that an open one keeps the program running; the next main
    // window (a new game's) takes them on.
    void dialogsBelongToTheMainWindowOfTheMoment() {
        const auto showMainWindow = [] {
            auto* window = new GameWindow;
            forms::SetUpMainWindow(window, {.window = {.caption = "Kelvo",
                                                       .clientWidth = 5130,
                                                       .clientHeight = 2985,
                                                       .minimiseBox = true}});
            forms::ShowModeless(window);
            return window;
        };
        QPointer<GameWindow> first = showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(first));
        QCOMPARE(first->windowHandle()->transientParent(), nullptr);

        QPointer<QWidget> inTaskBar = new QWidget;
        forms::SetUpWindow(inTaskBar,
                           {.caption = "HI-SCORE", .clientWidth = 2520, .clientHeight = 1545});
        QPointer<QWidget> tool = new QWidget;
        forms::SetUpWindow(tool, {.caption = "GAME OVER",
                                  .clientWidth = 4380,
                                  .clientHeight = 1425,
                                  .closeBox = false,
                                  .inTaskBar = false});
        for (QWidget* dialog : {inTaskBar.data(), tool.data()}) {
            forms::ShowModeless(dialog);
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QCOMPARE(dialog->windowHandle()->transientParent(), first->windowHandle());
        }
        QCOMPARE(inTaskBar->windowType(), Qt::Dialog);
        QCOMPARE(tool->windowType(), Qt::Tool);

        forms::Unload(first);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        for (QWidget* dialog : {inTaskBar.data(), tool.data()}) {
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->windowHandle()->transientParent(), nullptr);
            QVERIFY(dialog->testAttribute(Qt::WA_QuitOnClose));
        }

        QPointer<GameWindow> second = showMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(second));
        for (QWidget* dialog : {inTaskBar.data(), tool.data()}) {
            QCOMPARE(dialog->windowHandle()->transientParent(), second->windowHandle());
        }
        forms::Unload(tool);
        forms::Unload(inTaskBar);
        forms::Unload(second);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(tool.isNull() && inTaskBar.isNull() && second.isNull());
    }

    void windowWithoutCloseBoxRefusesTheWindowManager() {
        QPointer<QWidget> window = new QWidget;
        forms::SetUpWindow(window, {.caption = "HI-SCORE",
                                    .clientWidth = 3495,
                                    .clientHeight = 1935,
                                    .back = "#8080FF",
                                    .closeBox = false,
                                    .inTaskBar = false});
        QVERIFY(!(window->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(window->windowFlags().testFlag(Qt::Tool));
        QVERIFY(window->testAttribute(Qt::WA_QuitOnClose));
        QCOMPARE(window->size(), QSize(233, 129));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        forms::ShowModeless(window);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        forms::Unload(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
    }

    void windowWithCloseBoxCloses() {
        QPointer<QWidget> window = new QWidget;
        forms::SetUpWindow(window,
                           {.caption = "HI-SCORE", .clientWidth = 2520, .clientHeight = 1545});
        QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!window->windowFlags().testFlag(Qt::Tool));
        forms::ShowModeless(window);
        QVERIFY(window->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
    }

    // The client area below the menu bar is exactly the designed one, for the games' windows,
    // for a bar drawn in a large font, and for a window too narrow for its menus.
    void mainWindowClientAreaIsTheDesignedOne_data() {
        QTest::addColumn<QSize>("twips");
        QTest::addColumn<double>("barPoints");
        QTest::newRow("Kelvo") << QSize(5130, 2985) << 0.0;
        QTest::newRow("Zindo") << QSize(3840, 6330) << 0.0;
        QTest::newRow("Morvel") << QSize(2760, 3375) << 0.0;
        QTest::newRow("Pellik") << QSize(3420, 2775) << 0.0;
        QTest::newRow("large menu font") << QSize(3420, 2775) << 20.0;
        QTest::newRow("narrow bar") << QSize(900, 600) << 14.0;
    }
    void mainWindowClientAreaIsTheDesignedOne() {
        QFETCH(QSize, twips);
        QFETCH(double, barPoints);
        QPointer<GameWindow> window = new GameWindow;
        QWidget* client = forms::SetUpMainWindow(window, {.window = {.caption = "Morvel",
                                                                     .clientWidth = twips.width(),
                                                                     .clientHeight = twips.height(),
                                                                     .back = "#8080FF"}});
        if (barPoints > 0) {
            window->menuBar()->setFont(forms::MakeFont({.points = barPoints}));
        }
        forms::BuildMenuBar<GameWindow>(window, kGameMenus);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect bar = window->menuBar()->geometry();
        QVERIFY(bar.height() > 0);
        QCOMPARE(window->centralWidget(), client);
        QCOMPARE(client->geometry(), QRect(QPoint(0, bar.bottom() + 1),
                                           forms::TwipsSize(twips.width(), twips.height())));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(client->palette().color(QPalette::Window), QColor(0x80, 0x80, 0xFF));
        forms::Unload(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
    }

    void mainWindowTakesItsDescription() {
        GameWindow window;
        forms::SetUpMainWindow(&window, {.window = {.caption = "Pellik！",
                                                    .clientWidth = 3420,
                                                    .clientHeight = 2775,
                                                    .minimiseBox = true},
                                         .icon = &TestIcon});
        QCOMPARE(window.windowTitle(), QString("Pellik！"));
        QVERIFY(!window.windowIcon().isNull());
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::Tool));
        QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint centre = window.screen()->availableGeometry().center();
        QVERIFY(qAbs(window.frameGeometry().center().x() - centre.x()) <= 1);
        QVERIFY(qAbs(window.frameGeometry().center().y() - centre.y()) <= 1);
    }

    // Every new game builds a fresh main window; an icon drawn afresh for each once left its
    // pixmaps in the window system's pixmap cache, one more copy every game, for hours. Every
    // window shows the same pixmaps, drawn once.
    void everyMainWindowShowsTheIconDrawnOnce() {
        std::vector<qint64> keys;
        for (int game = 0; game < 3; ++game) {
            GameWindow window;
            forms::SetUpMainWindow(
                &window, {.window = {.caption = "Zindo", .clientWidth = 3840, .clientHeight = 6330},
                          .icon = &TestIcon});
            window.setAttribute(Qt::WA_DeleteOnClose, false);
            keys.push_back(window.windowIcon().pixmap(16).cacheKey());
        }
        QCOMPARE(keys, std::vector<qint64>(3, keys.front()));
    }

    // A box opened from the bar by the keyboard (Alt, the item, Enter) and closed again: the
    // desktop hands the window its keys back late, and Qt gives them to the bar, which walks no
    // more and hears no key, so the game's keys did nothing until a click. The keys go back to
    // the control that had them; a bar the player walks keeps them.
    void theKeysComeBackToTheControlNotToTheIdleMenuBar_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("walking");
        QTest::addColumn<bool>("toTheControl");
        QTest::newRow("the window comes back") << int(Qt::ActiveWindowFocusReason) << false << true;
        QTest::newRow("the player taps Alt") << int(Qt::MenuBarFocusReason) << true << false;
        QTest::newRow("the window comes back while the bar walks")
            << int(Qt::ActiveWindowFocusReason) << true << false;
    }
    void theKeysComeBackToTheControlNotToTheIdleMenuBar() {
        QFETCH(int, reason);
        QFETCH(bool, walking);
        QFETCH(bool, toTheControl);
        GameWindow window;
        QWidget* client = forms::SetUpMainWindow(
            &window, {.window = {.caption = "Pellik", .clientWidth = 3420, .clientHeight = 2775}});
        const forms::Controls controls =
            forms::BuildControls(client, std::vector<forms::Control>{{.name = "Command1",
                                                                      .kind = forms::Kind::Button,
                                                                      .width = 900,
                                                                      .height = 900,
                                                                      .caption = "1"}});
        const forms::MenuActions menus = forms::BuildMenuBar<GameWindow>(&window, kGameMenus);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget* button = controls.widget("Command1");
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());

        QMenuBar* bar = window.menuBar();
        if (walking) {
            bar->setActiveAction(menus.action("mver"));
        }
        bar->setFocus(static_cast<Qt::FocusReason>(reason));
        QVERIFY(bar->hasFocus());
        QCoreApplication::processEvents();
        QCOMPARE(button->hasFocus(), toTheControl);
        QCOMPARE(bar->hasFocus(), !toTheControl);
    }

    void menuTableBuildsNamedItemsWithTheirHandlers() {
        GameWindow window;
        forms::SetUpMainWindow(
            &window, {.window = {.caption = "Morvel", .clientWidth = 2760, .clientHeight = 3375}});
        const forms::MenuActions menus = forms::BuildMenuBar<GameWindow>(&window, kGameMenus);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QMenu* file = menus.menu("mfile");
        QVERIFY(file != nullptr);
        QCOMPARE(file->objectName(), QString("mfile"));
        QCOMPARE(file->title(), QString("File"));
        QStringList names;
        for (QAction* action : file->actions()) {
            names << action->objectName();
        }
        QCOMPARE(names, (QStringList{"mnew", "mhi", "mmus", "mend"}));
        QCOMPARE(menus.action("mnew")->text(), QString("New Game"));
        QVERIFY(menus.action("mnew")->shortcut().isEmpty());
        QVERIFY(!menus.action("mnew")->isCheckable());
        QCOMPARE(menus.action("mhi")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
        QVERIFY(menus.action("mmus")->isCheckable() && menus.action("mmus")->isChecked());
        QCOMPARE(window.findChild<QAction*>("mend"), menus.action("mend"));

        QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_F2);
        QVERIFY(!menus.action("mmus")->isChecked());
        menus.action("mnew")->trigger();
        menus.action("mend")->trigger();

        // The bar's own item runs its Click without opening any menu.
        QAction* version = menus.action("mver");
        QVERIFY(version != nullptr && version->menu() == nullptr);
        QVERIFY(window.menuBar()->actions().contains(version));
        QTest::mouseClick(window.menuBar(), Qt::LeftButton, Qt::NoModifier,
                          window.menuBar()->actionGeometry(version).center());
        QCOMPARE(window.clicks, (QStringList{"mhi", "mmus", "mnew", "mver"}));
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    void hooksRecordMessagesAndTheEnd() {
        QStringList messages;
        forms::SetMessageBoxHandler([&](QWidget*, const QString& text, const QString& title) {
            messages << title << text;
        });
        QCoreApplication::setApplicationName("kelvo");
        forms::MessageBoxOk(nullptr, "読めません");
        forms::SetMessageBoxHandler({});
        QCOMPARE(messages, (QStringList{"kelvo", "読めません"}));
        int ends = 0;
        forms::SetEndProgramHandler([&] { ++ends; });
        forms::EndProgram();
        forms::SetEndProgramHandler({});
        QCOMPARE(ends, 1);
    }

    void webPageOpenerTakesOnlyWebAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << "http://example.org/ranking" << true;
        QTest::newRow("https") << "https://example.org/r?game=kelvo" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://example.org/" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("bare path") << "/usr/bin/xterm" << false;
        QTest::newRow("command line") << "calc.exe /c del" << false;
        QTest::newRow("no host") << "http:///ranking" << false;
        QTest::newRow("mailto") << "mailto:a@example.org" << false;
    }
    void webPageOpenerTakesOnlyWebAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QList<QUrl> urls;
        platform::SetUrlOpener([&](const QUrl& url) {
            urls.append(url);
            return true;
        });
        QCOMPARE(platform::OpenWebPage(address), opened);
        QCOMPARE(platform::IsWebAddress(address), opened);
        platform::SetUrlOpener({});
        QCOMPARE(urls.size(), opened ? 1 : 0);
        if (opened) {
            QCOMPARE(urls.front().scheme().startsWith("http"), true);
        }
    }
};

QTEST_MAIN(FormsTest)
#include "forms_test.moc"
