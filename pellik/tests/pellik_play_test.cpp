// Pellik's main window driven through its real widgets: the design at load, guesses by click and
// by key, the locked window after a miss, the retry that keeps the window, the run of games
// without a hit, the menus and the about box.
#include "common/game_over_rules.h"
#include "common/hi_s.h"
#include "common/hiscore.h"
#include "pellik/pellik.h"
#include "pellik/tests/pellik_fixture.h"
#include "platform/forms/forms.h"
#include "testsupport/file_bytes.h"
#include "testsupport/scripted_random.h"

#include <QAction>
#include <QFontInfo>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

using pellik::PELLIK;
using pellik::testing::kOn;
using testsupport::Find;
namespace forms = platform::forms;

namespace {

// Where text drawn from the top left in font puts its ink.
QRect InkOf(const QFont& font, const QString& text) {
    // Paints the text black on a white 400 by 100 picture and boxes its dark pixels. Text reaching
    // past the picture is cut off there and not measured.
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    // A null rectangle united with a pixel's 1 by 1 box gives that box, so the result grows from
    // the first dark pixel. Text without ink, such as an empty string, returns the null rectangle.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // On a scale from 0 for black to 255 for white, the pale edge pixels of smoothed text,
            // 160 and up, do not count as ink.
            if (qGray(image.pixel(x, y)) < 160) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// The bytes expected in PELLIK.DAT while no name has been entered: three ranks, each a zero score
// and an empty name, then the two numbers as 32-bit values. Tests use it both to put a file in
// place and to compare what the program wrote.
std::string StoredRecord(std::int32_t tag, std::int32_t worstRun) {
    std::string rank = testsupport::Le32(0) + testsupport::Counted("");
    return rank + rank + rank + testsupport::Le32(tag) + testsupport::Le32(worstRun);
}

}  // namespace

// A test loads the window with a scripted first prize, acts on it with mouse and key events, and
// then checks the labels, the game behind them and the log of the random source. Load, a hit and a
// retry each use one draw, which must be scripted beforehand; a miss uses none. A function ending
// in _data supplies the rows for the test of the same name, and init() and cleanup() run around
// each row.
class PellikWindowTest : public QObject, protected pellik::testing::PellikFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadShowsTheDesignState();
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void theCountShowsInYellowOverItsShadow();
    void controlsLieInsideAndTabWalksTheButtons();
    void menusCarryTheirCaptions();
    void aDigitKeyGuessesItsButtonWhicheverHasTheFocus_data();
    void aDigitKeyGuessesItsButtonWhicheverHasTheFocus();
    void otherKeysDoNothing_data();
    void otherKeysDoNothing();
    void hitsByMouseGrowTheCountTheMessageAndTheHistory();
    void aLongRunShowsItsPlainNumber();
    void aMissLocksTheWindowAgainstClicksKeysAndMenus();
    void retryKeepsTheWindowAndShowsAPlainZero();
    void missedGamesRaiseTheRunAndStoreOnlyANewWorst_data();
    void missedGamesRaiseTheRunAndStoreOnlyANewWorst();
    void aGameWithHitsEndsTheRunOfMisses();
    void enterOnTheGameOverDialogQuits();
    void aHitRunEntersANameAndShowsTheHiScores();
    void hiScoreMenuOpensTheTableBesideTheGame();
    void aTableOpenFromTheMenuShowsTheNameJustEntered();
    void endMenuEndsAtOnce();
    void aboutBoxTellsTheVersion();
    void closeBoxClosesOnlyWhileTheWindowTakesInput();
    void aCountPastItsWidthShowsTheRunTimeError();
};

void PellikWindowTest::init() {
    InitPellikTest();
}

void PellikWindowTest::cleanup() {
    CleanupPellikTest();
}

void PellikWindowTest::loadShowsTheDesignState() {
    Load(kOn[1]);
    QCOMPARE(window_->windowTitle(), QString("Pellik！"));
    QCOMPARE(window_->centralWidget()->size(), forms::TwipsSize(3420, 2775));
    // Equal smallest and largest sizes mean that the player cannot resize the window.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QVERIFY(!(window_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window_->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!window_->windowIcon().isNull());
    QCOMPARE(window_->palette().color(QPalette::Window), QColor(0x80, 0x80, 0xFF));

    QCOMPARE(window_->game().winner, 1);
    // Loading seeds the generator once and then draws once, in that order. The scripted 0.5 is
    // that draw and puts the prize on button 1.
    QCOMPARE(random_->log(), (std::vector<std::string>{"SeedFromClock", "Next"}));
    // Both labels start with the full-width zero of the control table; plain digits come with the
    // first hit or a retry.
    QCOMPARE(Caption("Label1(1)"), QString("０"));
    QCOMPARE(Caption("Label1(0)"), QString("０"));
    QCOMPARE(Caption("Label4"), QString());
    QCOMPARE(Caption("Label5"), QString());
    // The buttons lead the tab order, so one of them always has the focus.
    QCOMPARE(QApplication::focusWidget(), Button(0));
    // The chain leads straight from one button to the next, with no label between them.
    QCOMPARE(Button(0)->nextInFocusChain(), Button(1));
    QCOMPARE(Button(1)->nextInFocusChain(), Button(2));
    QVERIFY(Dialog("GMEND") == nullptr);
}

// The rows restate the control table by hand, in twips, so that a change to either side shows up
// as a failure.
void PellikWindowTest::controlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("back");  // "" transparent or the face of a button
    QTest::addColumn<QString>("fore");
    QTest::addColumn<int>("align");
    const auto row = [](const char* name, QRect twips, const char* caption, double points,
                        bool bold, const char* back, const char* fore, Qt::Alignment align) {
        QTest::newRow(name) << QString(name) << twips << QString::fromUtf8(caption) << points
                            << bold << QString(back) << QString(fore) << int(align);
    };
    row("Command1(0)", {120, 120, 975, 975}, "１", 27.75, false, "", "", Qt::AlignHCenter);
    row("Command1(1)", {1200, 120, 975, 975}, "２", 27.75, false, "", "", Qt::AlignHCenter);
    row("Command1(2)", {2280, 120, 975, 975}, "３", 27.75, false, "", "", Qt::AlignHCenter);
    // Colours are in lower case, as QColor::name() writes them, although the control table uses
    // capitals.
    row("Label2", {120, 1200, 1695, 375}, "ただいま", 20.25, true, "#8080ff", "#000000",
        Qt::AlignHCenter);
    // The count in front has no ground of its own. A filled one would cover the shadow label that
    // lies under it.
    row("Label1(1)", {2280, 1200, 615, 375}, "０", 20.25, false, "", "#ffff00", Qt::AlignLeft);
    row("Label1(0)", {2310, 1230, 615, 345}, "０", 20.25, false, "#8080ff", "#c0c000",
        Qt::AlignLeft);
    row("Label3", {2760, 1200, 495, 375}, "回", 20.25, false, "#8080ff", "#000000", Qt::AlignLeft);
    row("Label4", {120, 1680, 3135, 615}, "", 26.25, false, "#c0c0ff", "#000000", Qt::AlignHCenter);
    row("Label6", {120, 2400, 615, 255}, "履歴", 12, false, "#c0c0ff", "#000000", Qt::AlignHCenter);
    row("Label5", {720, 2400, 2535, 255}, "", 11.25, false, "#c0c0ff", "#000000", Qt::AlignLeft);
}

void PellikWindowTest::controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(QString, back);
    QFETCH(QString, fore);
    QFETCH(int, align);
    Load(kOn[0]);
    auto* widget = Find(window_, name);
    QVERIFY(widget != nullptr);
    // The expected place goes through the same twips conversion as the forms code, so rounding to
    // pixels cannot make the two differ.
    QCOMPARE(widget->geometry(),
             forms::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    QCOMPARE(widget->font().families(), QStringList{forms::FontFamily(forms::kPGothic)});
    // The family asked for is checked above; QFontInfo tells which font is really drawn. The width
    // check below means something only with that font, so the test needs it installed.
    QCOMPARE(QFontInfo(widget->font()).family(), QString("IPAPGothic"));
    QCOMPARE(widget->font().pointSizeF(), points);
    QCOMPARE(widget->font().bold(), bold);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), caption);
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), align);
        // An empty back column stands for a transparent label, which must not fill its ground.
        QCOMPARE(label->autoFillBackground(), !back.isEmpty());
        if (!back.isEmpty()) {
            QCOMPARE(label->palette().color(QPalette::Window).name(), back);
        }
        QCOMPARE(label->palette().color(QPalette::WindowText).name(), fore);
        // What a label shows at the start fits its width, with the substitute fonts too.
        const QFontMetrics metrics(label->font());
        // The advance and the right edge of the ink can differ, as a glyph may reach past its
        // advance, so the larger of the two has to fit.
        QVERIFY(std::max(metrics.horizontalAdvance(caption),
                         metrics.boundingRect(caption).right()) <= label->width());
        // Labels are done here; what follows is for the three buttons, whose text and tab focus
        // are checked.
        return;
    }
    auto* button = qobject_cast<QPushButton*>(widget);
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(), caption);
    QVERIFY(button->focusPolicy() & Qt::TabFocus);
}

// The yellow digit lies over its olive copy, which shows two pixels right and down of it.
void PellikWindowTest::theCountShowsInYellowOverItsShadow() {
    Load(kOn[0]);
    // The hit changes the text from the full-width zero to "1" through ShowCount, which sets the
    // count and its shadow together.
    Hit(0, kOn[0]);
    QCOMPARE(Caption("Label1(1)"), QString("1"));
    const QImage picture = window_->centralWidget()->grab().toImage();
    // The box holds both labels: the shadow ends at 2310 + 615 = 2925 twips, which is 2280 + 645,
    // and the 405 is the count's height of 375 plus the same 30 of offset.
    const QRect box = forms::TwipsRect(2280, 1200, 645, 405);
    int yellow = 0;
    int olive = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Each comparison adds 0 or 1. Only exact colours count, so smoothed edge pixels
            // blended with the ground are left out.
            yellow += c == QColor(0xFF, 0xFF, 0x00);
            olive += c == QColor(0xC0, 0xC0, 0x00);
        }
    }
    // The limits are low floors, not exact counts, which depend on how the font is drawn. Olive
    // gets the lower one because the yellow digit covers part of it.
    QVERIFY2(yellow > 10, qPrintable(QString::number(yellow)));
    QVERIFY2(olive > 5, qPrintable(QString::number(olive)));
}

void PellikWindowTest::controlsLieInsideAndTabWalksTheButtons() {
    Load(kOn[0]);
    QCOMPARE(testsupport::ControlsOutside(window_->centralWidget()), QStringList{});
    // The substitute font's line, descent included, is taller than the count's boxes (25 and
    // 23 pixels); everything else fits. What the player reads, a count in front, shows whole
    // between its top and bottom edges and the box of "回".
    for (const QString& clipped : testsupport::ClippedCaptions(window_)) {
        QVERIFY2(clipped.startsWith("Label1("), qPrintable(clipped));
    }
    const auto* count = Find<QLabel>(window_, "Label1(1)");
    // The count's box is 615 twips wide, but "回" starts 2760 - 2280 = 480 twips from its left
    // edge. At 15 twips a pixel the digit has 32 pixels, not 41.
    const int room = Find(window_, "Label3")->x() - count->x();
    // The full-width zero of the start is tried along with the ten plain digits, since it is a
    // different and wider character.
    QStringList counts{"０"};
    for (int n = 0; n <= 9; ++n) {
        counts << QString::number(n);
    }
    for (const QString& digits : counts) {
        const QRect ink = InkOf(count->font(), digits);
        // The bottom and right of a QRect are its last pixels inside, so they must be strictly
        // less than the height and the room.
        QVERIFY2(ink.top() >= 0 && ink.bottom() < count->height() && ink.right() < room,
                 qPrintable(digits));
    }
    QCOMPARE(testsupport::TabOrder(window_),
             (QStringList{"Command1(0)", "Command1(1)", "Command1(2)"}));
}

void PellikWindowTest::menusCarryTheirCaptions() {
    Load(kOn[0]);
    const QList<QAction*> bar = window_->menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->text(), QString("FILE"));
    // FILE's object name sits on the menu it opens, while ABOUT has no menu and carries its name
    // on the action itself.
    QCOMPARE(bar[0]->menu()->objectName(), QString("MFILE"));
    QStringList items;
    for (QAction* item : bar[0]->menu()->actions()) {
        items << item->objectName() + "=" + item->text();
    }
    QCOMPARE(items, (QStringList{"MHI_S=HI-SCORE", "MEND=END"}));
    QCOMPARE(bar[1]->objectName(), QString("MAB"));
    QCOMPARE(bar[1]->text(), QString("ABOUT"));
    // Without a submenu, a click on ABOUT triggers it directly.
    QVERIFY(bar[1]->menu() == nullptr);
}

void PellikWindowTest::aDigitKeyGuessesItsButtonWhicheverHasTheFocus_data() {
    QTest::addColumn<int>("focus");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("prize");
    QTest::addColumn<bool>("hit");
    QTest::newRow("1 on ３ hits １") << 2 << "1" << false << 0 << true;
    // The key chooses button 0, although button 2 has the focus and the prize is behind button 1.
    // The guess misses, and the history shows "2".
    QTest::newRow("1 on ３ misses beside ２") << 2 << "1" << false << 1 << false;
    QTest::newRow("3 on １ hits ３") << 0 << "3" << false << 2 << true;
    QTest::newRow("2 on ２ hits ２") << 1 << "2" << false << 1 << true;
    QTest::newRow("keypad 2 on ３") << 2 << "2" << true << 1 << true;
}

void PellikWindowTest::aDigitKeyGuessesItsButtonWhicheverHasTheFocus() {
    QFETCH(int, focus);
    QFETCH(QString, key);
    QFETCH(bool, keypad);
    QFETCH(int, prize);
    QFETCH(bool, hit);
    Load(kOn[prize]);
    Button(focus)->setFocus();
    // Only a hit moves the prize, so only then is a second draw scripted. The check at the end
    // that no draws remain shows that it was used.
    if (hit) {
        random_->Script({kOn[2]});
    }
    // Qt numbers the digit keys in a row, so Key_0 + 1 is Key_1. The text goes along with the
    // event because the handler compares characters, which also makes the keypad digit work.
    QTest::sendKeyEvent(QTest::Click, Button(focus), Qt::Key(Qt::Key_0 + key.toInt()), key,
                        keypad ? Qt::KeypadModifier : Qt::NoModifier);

    QCOMPARE(Caption("Label5"), QString::number(prize + 1));
    QCOMPARE(window_->game().hits, hit ? 1 : 0);
    // A miss on the first guess leaves the count untouched, so it still shows the full-width zero.
    QCOMPARE(Caption("Label1(1)"), QString::fromUtf8(hit ? "1" : "０"));
    QCOMPARE(Caption("Label4"), QString::fromUtf8(hit ? "まずは" : "ハズレ！"));
    QCOMPARE(Dialog("GMEND") != nullptr, !hit);
    QCOMPARE(random_->remaining(), std::size_t{0});
}

void PellikWindowTest::otherKeysDoNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("0") << int(Qt::Key_0) << "0" << 0;
    QTest::newRow("4") << int(Qt::Key_4) << "4" << 0;
    QTest::newRow("a") << int(Qt::Key_A) << "a" << 0;
    // The full-width digit is a different character from '1', so the key handler must not take it
    // for a guess.
    QTest::newRow("full-width １") << int(Qt::Key_unknown) << "１" << 0;
    // Space would normally press the button that has the focus. The handler swallows it, so it
    // must not guess either.
    QTest::newRow("Space") << int(Qt::Key_Space) << " " << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << 0;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "\r" << int(Qt::KeypadModifier);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << 0;
    QTest::newRow("F1") << int(Qt::Key_F1) << "" << 0;
}

void PellikWindowTest::otherKeysDoNothing() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    Load(kOn[1]);
    // Every key is sent to each button while it has the focus and to the window itself, so no
    // route to a guess is left untried.
    for (int focus = 0; focus < pellik::kButtons; ++focus) {
        Button(focus)->setFocus();
        QTest::sendKeyEvent(QTest::Click, Button(focus), Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        QTest::sendKeyEvent(QTest::Click, window_, Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
    }
    // The one draw is the load's, so no hit took place. A miss draws nothing, but it would have
    // lengthened the history and opened the dialog, which the next checks rule out.
    QCOMPARE(random_->draws(), 1);
    QCOMPARE(window_->game().history, std::string());
    QCOMPARE(Caption("Label5"), QString());
    QCOMPARE(Caption("Label1(1)"), QString("０"));
    QVERIFY(Dialog("GMEND") == nullptr);
    QVERIFY(window_->isEnabled());
}

void PellikWindowTest::hitsByMouseGrowTheCountTheMessageAndTheHistory() {
    // The message changes with each hit up to the eighth and stays the same from there; the ninth
    // entry repeats it to show this.
    const char* const messages[] = {"まずは",   "なかなか",   "おお？",     "やるねえ",  "すごい",
                                    "勝負士！", "エスパー！", "すごすぎ！", "すごすぎ！"};
    // The prize wanders 1, 3, 3, 2, ... and the player follows it.
    const int prizes[] = {0, 2, 2, 1, 0, 1, 2, 0, 0, 1};
    // Ten prizes serve nine hits and the closing miss. Each hit clicks the present prize and
    // scripts the one after it, so the last round, n = 8, reads prizes[9].
    Load(kOn[prizes[0]]);
    QString history;
    for (int n = 0; n < 9; ++n) {
        Hit(prizes[n], kOn[prizes[n + 1]]);
        // The history holds button digits, one more than the index: the first hits on 0, 2 and 2
        // make "1", "13" and "133".
        history += QString::number(prizes[n] + 1);
        QCOMPARE(Caption("Label1(1)"), QString::number(n + 1));
        QCOMPARE(Caption("Label1(0)"), QString::number(n + 1));
        QCOMPARE(Caption("Label4"), QString::fromUtf8(messages[n]));
        QCOMPARE(Caption("Label5"), history);
    }
    // The last prize is on button 1, so (1 + 1) % 3 picks button 2, a certain miss. The history
    // still gains "2", the digit of the prize.
    Click((prizes[9] + 1) % 3);
    QCOMPARE(Caption("Label5"), history + "2");
    QCOMPARE(Caption("Label4"), QString("ハズレ！"));
    QCOMPARE(Caption("Label1(1)"), QString("9"));
    auto* dialog = qobject_cast<scorekeep::GMEND*>(Dialog("GMEND"));
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->controls().label("Label2")->text(), QString("9"));
    // The generator is seeded once at load and once for each of the nine hits; the miss does not
    // seed it.
    QCOMPARE(random_->seeds(), 10);
}

void PellikWindowTest::aLongRunShowsItsPlainNumber() {
    Load(kOn[0]);
    // The run is set directly in the game, as playing it out would take too long. One more hit
    // makes 123456, which must show whole and without digit grouping.
    window_->game().hits = 123455;
    Hit(0, kOn[0]);
    QCOMPARE(Caption("Label1(1)"), QString("123456"));
    QCOMPARE(Caption("Label1(0)"), QString("123456"));
    QCOMPARE(Caption("Label4"), QString("すごすぎ！"));
}

void PellikWindowTest::aMissLocksTheWindowAgainstClicksKeysAndMenus() {
    Load(kOn[2]);
    Click(0);
    QCOMPARE(Caption("Label4"), QString("ハズレ！"));
    QCOMPARE(Caption("Label1(1)"), QString("０"));
    QVERIFY(!window_->isEnabled());
    QWidget* dialog = testsupport::WaitForWindow("GMEND");
    QVERIFY(dialog != nullptr);
    // The dialog is not modal, so it is the disabled window itself that has to refuse the input
    // tried below.
    QVERIFY(!dialog->isModal());
    // To the window manager the dialog belongs to the window: above it, minimised with it.
    QCOMPARE(dialog->windowHandle()->transientParent(), window_->windowHandle());

    // The prize is behind button 2, so a click there or the key 3 would be a hit if it got through
    // and would ask for another draw.
    for (int i = 0; i < pellik::kButtons; ++i) {
        QTest::mouseClick(Button(i), Qt::LeftButton);
        QTest::sendKeyEvent(QTest::Click, Button(i), Qt::Key_3, "3", Qt::NoModifier);
    }
    QMenuBar* bar = window_->menuBar();
    // ABOUT is clicked first and would show a message box; FILE comes second and would open a
    // popup.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(bar->actions()[1]).center());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(bar->actions()[0]).center());
    QVERIFY(QApplication::activePopupWidget() == nullptr);

    // One digit means that one guess was taken, the miss that opened the dialog.
    QCOMPARE(Caption("Label5"), QString("3"));
    QCOMPARE(random_->draws(), 1);
    QVERIFY(messageBoxes().isEmpty());
    QVERIFY(Dialog("HI_S") == nullptr);
    QCOMPARE(endProgramCalls(), 0);
    QCOMPARE(Dialog("GMEND"), dialog);
}

void PellikWindowTest::retryKeepsTheWindowAndShowsAPlainZero() {
    Load(kOn[0]);
    Hit(0, kOn[1]);
    // The hit moved the prize to button 1, so this click misses and ends the game with one hit.
    Click(2);
    auto* dialog = Find<QPushButton>(testsupport::WaitForWindow("GMEND"), "Command2");
    QCOMPARE(dialog->text(), QString("もういっちょ"));
    PELLIK* before = window_;

    // The retry draws a new prize during the click, so its draw has to be ready first.
    random_->Script({kOn[2]});
    QTest::mouseClick(dialog, Qt::LeftButton);
    // Carries out deletions that Qt has put off until later, so that the closed dialog is really
    // gone when it is looked for below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(window_.data(), before);
    QVERIFY(window_->isEnabled());
    QVERIFY(Dialog("GMEND") == nullptr);
    // A retry shows the plain digit, unlike the full-width zero of the first load.
    QCOMPARE(Caption("Label1(1)"), QString("0"));
    QCOMPARE(Caption("Label1(0)"), QString("0"));
    QCOMPARE(Caption("Label4"), QString());
    QCOMPARE(Caption("Label5"), QString());
    QCOMPARE(window_->game().hits, 0);
    QCOMPARE(window_->game().winner, 2);
    // One seeding each for the load, the hit and the retry.
    QCOMPARE(random_->seeds(), 3);

    // The next game plays on in the same window and ends in a dialog of its own.
    Hit(2, kOn[0]);
    QCOMPARE(Caption("Label1(1)"), QString("1"));
    QCOMPARE(Caption("Label5"), QString("3"));
    Click(1);
    QVERIFY(testsupport::WaitForWindow("GMEND") != nullptr);
    QVERIFY(!window_->isEnabled());
}

void PellikWindowTest::missedGamesRaiseTheRunAndStoreOnlyANewWorst_data() {
    QTest::addColumn<bool>("fileBefore");
    QTest::addColumn<int>("storedWorst");
    QTest::addColumn<int>("firstStored");  // the first run written; 0 none
    QTest::newRow("no file") << false << 0 << 1;
    // With a stored worst of 2, the first two misses leave the file alone and the third writes 3.
    // With 3 stored, a run of three only equals it and nothing is written.
    QTest::newRow("worst 2") << true << 2 << 3;
    QTest::newRow("worst 3") << true << 3 << 0;
}

// Three games in a row without a hit, each retried with the 0 key on the focused quit button.
void PellikWindowTest::missedGamesRaiseTheRunAndStoreOnlyANewWorst() {
    QFETCH(bool, fileBefore);
    QFETCH(int, storedWorst);
    QFETCH(int, firstStored);
    if (fileBefore) {
        // The file must be in place before the window loads and plays.
        PutProgramFile("PELLIK.DAT", QByteArray::fromStdString(StoredRecord(0, storedWorst)));
    }
    Load(kOn[0]);
    for (int game = 1; game <= 3; ++game) {
        // The load and each retry put the prize on button 0, so button 1 misses in every round.
        Click(1);
        scorekeep::GMEND* dialog = GameOverDialog();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->controls().label("Label7")->text(), QString::number(game));
        QVERIFY(dialog->controls().label("Label7")->isVisible());
        // A game without hits shows the length of the run in Label7 and hides Label2, the count of
        // hits.
        QVERIFY(!dialog->controls().label("Label2")->isVisible());
        // The run lives in the fixture, and the window reaches it through a pointer, so it keeps
        // growing across retries.
        QCOMPARE(run_.games, game);
        // In the row "worst 2", games 1 and 2 expect the stored 2, and game 3, from firstStored
        // on, expects its own number.
        const int expected = firstStored != 0 && game >= firstStored ? game : storedWorst;
        if (expected == 0) {
            QCOMPARE(FileBytes(), std::string());
        } else {
            QCOMPARE(testsupport::ToHex(FileBytes()),
                     testsupport::ToHex(StoredRecord(0, expected)));
        }

        QPushButton* quit = dialog->controls().button("Command1");
        QCOMPARE(QApplication::focusWidget(), quit);
        random_->Script({kOn[0]});
        QTest::keyClick(quit, Qt::Key_0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(Dialog("GMEND") == nullptr);
        QVERIFY(window_->isEnabled());
        QCOMPARE(Caption("Label1(1)"), QString("0"));
    }
    QCOMPARE(endProgramCalls(), 0);
}

void PellikWindowTest::aGameWithHitsEndsTheRunOfMisses() {
    // Stands for four earlier games without a hit. A single hit in the next game must bring the
    // run back to 0.
    run_.games = 4;
    Load(kOn[0]);
    Hit(0, kOn[0]);
    Click(2);
    auto* dialog = qobject_cast<scorekeep::GMEND*>(testsupport::WaitForWindow("GMEND"));
    QVERIFY(dialog != nullptr);
    QCOMPARE(run_.games, 0);
    QVERIFY(!dialog->controls().label("Label7")->isVisible());
    QVERIFY(dialog->controls().label("Label2")->isVisible());
    QCOMPARE(dialog->controls().label("Label2")->text(), QString("1"));
}

void PellikWindowTest::enterOnTheGameOverDialogQuits() {
    Load(kOn[0]);
    Click(2);
    QWidget* dialog = GameOverDialog();
    QVERIFY(dialog != nullptr);
    // The quit button has the focus when the dialog opens, so Enter alone ends the program.
    QCOMPARE(QApplication::focusWidget(), Find<QPushButton>(dialog, "Command1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The guarded pointer turns null once the window is deleted, which shows that quitting takes
    // the game window along with the dialog.
    QVERIFY(window_.isNull());
    QCOMPARE(endProgramCalls(), 1);
}

void PellikWindowTest::aHitRunEntersANameAndShowsTheHiScores() {
    Load(kOn[1]);
    // The next prize stays on button 1, so the same button hits twice, and the click on button 2
    // then ends a run of two.
    Hit(1, kOn[1]);
    Hit(1, kOn[0]);
    Click(2);
    auto* dialog = qobject_cast<scorekeep::GMEND*>(testsupport::WaitForWindow("GMEND"));
    QVERIFY(dialog != nullptr);
    auto* name = dialog->controls().textBox("PNAME");
    QVERIFY(name->isVisible());
    QCOMPARE(dialog->controls().label("Label3")->text(), QString("HI-Score"));
    QTest::keyClicks(name, "AB");
    // Enter in the name box completes the entry, which stores the name and opens the table.
    QTest::keyClick(name, Qt::Key_Return);

    QWidget* table = testsupport::WaitForWindow("HI_S");
    QVERIFY(table != nullptr);
    // The table belongs to the game window, not to the dialog it was opened from.
    QCOMPARE(table->windowHandle()->transientParent(), window_->windowHandle());
    QCOMPARE(Find<QLabel>(table, "Label1")->text(), QString("2"));
    QCOMPARE(Find<QLabel>(table, "Label2")->text(), QString("AB"));
    // The file begins with the best rank: four bytes for the score 2, then the counted name. The
    // name fills the other four of the eight, two of them its letters.
    QCOMPARE(testsupport::ToHex(FileBytes().substr(0, 8)),
             testsupport::ToHex(testsupport::Le32(2) + testsupport::Counted("AB")));
    // Entering a name does not end the dialog's hold on the window; it stays locked.
    QVERIFY(!window_->isEnabled());
    QCOMPARE(dialog->controls().label("Label3")->text(), QString("的中回数"));
}

void PellikWindowTest::hiScoreMenuOpensTheTableBesideTheGame() {
    PutProgramFile("PELLIK.DAT", QByteArray::fromStdString(StoredRecord(110, 7)));
    Load(kOn[0]);
    QVERIFY(testsupport::ClickMenuItem(window_, "MHI_S"));
    QWidget* table = testsupport::WaitForWindow("HI_S");
    QVERIFY(table != nullptr);
    QVERIFY(!table->isModal());
    // Label3 shows the 7 that was stored as the longest run without a hit.
    QCOMPARE(Find<QLabel>(table, "Label3")->text(), QString("7"));
    QVERIFY(window_->isEnabled());
    // The table is not modal, so a guess still lands while it is open.
    Hit(0, kOn[0]);
    QCOMPARE(Caption("Label1(1)"), QString("1"));
}

// The table the player opened from the menu before the game ended is the one the name entry
// brings forward, and it shows the name just entered; opened from the menu again, it only reads.
void PellikWindowTest::aTableOpenFromTheMenuShowsTheNameJustEntered() {
    Load(kOn[1]);
    QVERIFY(testsupport::ClickMenuItem(window_, "MHI_S"));
    QWidget* table = testsupport::WaitForWindow("HI_S");
    QVERIFY(table != nullptr);
    // No file was put in place, so the first rank has no name yet.
    QCOMPARE(Find<QLabel>(table, "Label2")->text(), QString());
    Hit(1, kOn[0]);
    Click(2);
    scorekeep::GMEND* dialog = GameOverDialog();
    QVERIFY(dialog != nullptr);
    auto* name = dialog->controls().textBox("PNAME");
    QTest::keyClicks(name, "AB");
    QTest::keyClick(name, Qt::Key_Return);

    // The same pointer as before means that the open table was refreshed and no second one was
    // created.
    QCOMPARE(testsupport::TopLevel("HI_S"), table);
    QCOMPARE(Find<QLabel>(table, "Label2")->text(), QString("AB"));
    QCOMPARE(Find<QLabel>(table, "Label1")->text(), QString("1"));
}

void PellikWindowTest::endMenuEndsAtOnce() {
    Load(kOn[0]);
    QVERIFY(testsupport::ClickMenuItem(window_, "MEND"));
    // The call is counted right after the menu click, with no question to answer in between.
    QCOMPARE(endProgramCalls(), 1);
}

void PellikWindowTest::aboutBoxTellsTheVersion() {
    Load(kOn[0]);
    QMenuBar* bar = window_->menuBar();
    QAction* about = window_->findChild<QAction*>("MAB");
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(about).center());
    QCOMPARE(messageBoxes().size(), 1);
    const testsupport::ShownMessage& box = messageBoxes().front();
    QCOMPARE(box.title, QString("Tobbit！"));
    // The box belongs to the game window.
    QCOMPARE(box.over.data(), window_.data());
    // The version, two line breaks, the credit, two more, the latest version, one, the close.
    const QStringList lines = box.text.split("\r\n");
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QString("Pellik！ VER 1.12"));
    // The blank lines part the version, the credit and the closing lines; being empty strings in
    // the list, they come out as doubled breaks.
    QVERIFY(lines[1].isEmpty() && lines[3].isEmpty());
    for (const int i : {2, 4, 5}) {
        QVERIFY2(!lines[i].trimmed().isEmpty(), qPrintable(QString::number(i)));
    }
    // Looks for a line feed without a carriage return before it, which the split on CR LF above
    // would leave inside a line.
    QVERIFY(!box.text.contains(QRegularExpression("[^\r]\n")));
    // What the game is, that it is free software and under which licence, and nothing meant for
    // its developers (the place of a file of the source tree, their lists).
    QVERIFY(lines[2].contains("ゲーム"));
    QCOMPARE(lines[5], QString("このソフトは MIT ライセンスのフリーソフトウェアです。"));
    QVERIFY(!box.text.contains(QRegularExpression("README|\\.md\\b|課題")));
    QVERIFY(window_->isEnabled());
}

void PellikWindowTest::closeBoxClosesOnlyWhileTheWindowTakesInput() {
    Load(kOn[0]);
    Click(1);
    QVERIFY(testsupport::WaitForWindow("GMEND") != nullptr);
    // The miss has disabled the window, so its close box must have no effect until the retry
    // enables it again.
    testsupport::ClickCloseBox(window_);
    // The null check comes first, so a window that did close makes the test fail instead of being
    // read after its deletion.
    QVERIFY(!window_.isNull() && window_->isVisible());

    random_->Script({kOn[0]});
    QTest::mouseClick(Find<QPushButton>(Dialog("GMEND"), "Command2"), Qt::LeftButton);
    testsupport::ClickCloseBox(window_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window_.isNull());
    // Closing the window by its box does not go through the call that END and the quit button
    // make.
    QCOMPARE(endProgramCalls(), 0);
}

void PellikWindowTest::aCountPastItsWidthShowsTheRunTimeError() {
    Load(kOn[0]);
    // The largest 64-bit value leaves no room for one more hit. Play cannot reach it, so it is set
    // directly.
    window_->game().hits = std::numeric_limits<std::int64_t>::max();
    // The prize is on button 0, so the guess is right and the count would have to grow.
    Click(0);
    QCOMPARE(messages().size(), 1);
    // The error is reported to the player once and the program ends, instead of the count wrapping
    // round to a negative number.
    QVERIFY(messages().front().contains("'6'"));
    QCOMPARE(endProgramCalls(), 1);
}

VARN_WINDOW_TEST_MAIN(PellikWindowTest)
#include "pellik_play_test.moc"
