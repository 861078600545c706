// The hi-score dialog of all four games, driven through its widgets on the offscreen platform.
#include "common/hi_s.h"

#include "common/fit_text.h"
#include "common/game_rows.h"
#include "common/hiscore_file.h"
#include "platform/core/sjis.h"
#include "platform/forms/forms.h"
#include "platform/forms/url_opener.h"
#include "testsupport/window_test.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

using scorekeep::Game;
using scorekeep::HI_S;
using scorekeep::HiScoreTable;
using scorekeep::ScoreContext;
namespace hi_s_rows = scorekeep::hi_s_rows;

// Makes Game storable in a QVariant, which is how the test data tables hold their Game columns.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(scorekeep::Game)

namespace {

// Feeds both the per-game data rows and the unloading in cleanup, so a game left out here would be
// neither tested nor closed.
constexpr Game kGames[] = {Game::Kelvo, Game::Zindo, Game::Morvel, Game::Pellik};

// Gives the row names and one part of the ranking page's URL. Pellik breaks out of the switch to
// the final return, so every path returns a value; the other per-game switches here have the same
// shape.
const char* GameName(Game game) {
    switch (game) {
        case Game::Kelvo:
            return "Kelvo";
        case Game::Zindo:
            return "Zindo";
        case Game::Morvel:
            return "Morvel";
        case Game::Pellik:
            break;
    }
    return "Pellik";
}

// The name is the widget's object name, since the geometry test looks it up with findChild. The
// measurements are twips.
struct Placed {
    const char* name;
    int left;
    int top;
    int width;
};

// Where each game's controls stand, in twips; every one is 255 high.
std::vector<Placed> Layout(Game game) {
    // Each list has to be complete: the geometry test compares its length with the dialog's number
    // of controls, so a control missing from the list fails just as a misplaced one does.
    switch (game) {
        case Game::Kelvo:
            return {{"Label2", 120, 120, 1335},    {"Label5", 120, 480, 1335},
                    {"Label8", 120, 840, 1335},    {"Label1", 1560, 120, 855},
                    {"Label4", 1560, 480, 855},    {"Label7", 1560, 840, 855},
                    {"Label3", 2520, 120, 735},    {"Label6", 2520, 480, 735},
                    {"Label9", 2520, 840, 735},    {"Label10", 120, 1200, 3135},
                    {"Command2", 120, 1560, 1935}, {"Command1", 2160, 1560, 1095}};
        case Game::Zindo:
            return {{"Label2", 120, 120, 1335},   {"Label5", 120, 480, 1335},
                    {"Label8", 120, 840, 1335},   {"Label1", 1560, 120, 855},
                    {"Label4", 1560, 480, 855},   {"Label7", 1560, 840, 855},
                    {"Command1", 720, 1200, 1095}};
        case Game::Morvel:
            return {{"Label13", 120, 120, 1335},   {"Label11", 1560, 120, 855},
                    {"Label12", 2520, 120, 855},   {"Label1", 120, 360, 1335},
                    {"Label2", 120, 600, 1335},    {"Label3", 120, 840, 1335},
                    {"Label7", 1560, 360, 855},    {"Label8", 1560, 600, 855},
                    {"Label9", 1560, 840, 855},    {"Label4", 2520, 360, 855},
                    {"Label5", 2520, 600, 855},    {"Label6", 2520, 840, 855},
                    {"Command1", 2520, 1200, 855}, {"Command2", 120, 1560, 3255}};
        case Game::Pellik:
            break;
    }
    // Pellik puts its narrow OK button on the same row as the caption Label6 and the figure
    // Label3, where Zindo has OK alone.
    return {{"Label2", 120, 120, 1335},   {"Label5", 120, 480, 1335}, {"Label8", 120, 840, 1335},
            {"Label1", 1560, 120, 855},   {"Label4", 1560, 480, 855}, {"Label7", 1560, 840, 855},
            {"Command1", 105, 1200, 495}, {"Label6", 720, 1200, 735}, {"Label3", 1560, 1200, 855}};
}

// The client area in twips, large enough to hold what Layout lists. For Kelvo the rightmost
// control ends at 2520 + 735 = 3255 of 3360 and the lowest at 1560 + 255 = 1815 of 1890.
QSize ClientTwips(Game game) {
    switch (game) {
        case Game::Kelvo:
            return {3360, 1890};
        case Game::Zindo:
            return {2520, 1545};
        case Game::Morvel:
            return {3495, 1935};
        case Game::Pellik:
            break;
    }
    return {2550, 1545};
}

// Label name, then the text it shows, for a table read from an empty file.
QStringList EmptyTexts(Game game) {
    // A flat list of pairs, which CompareTexts reads two at a time. Where a third column exists, a
    // rank's companion number stands in it, and Kelvo adds 手 to that number even when it is 0.
    switch (game) {
        case Game::Kelvo:
            return {"Label2", "",    "Label1", "0", "Label3", "0手", "Label5", "",   "Label4", "0",
                    "Label6", "0手", "Label8", "",  "Label7", "0",   "Label9", "0手"};
        case Game::Zindo:
            return {"Label2", "",  "Label1", "0", "Label5", "",
                    "Label4", "0", "Label8", "",  "Label7", "0"};
        case Game::Morvel:
            return {"Label1", "",  "Label7", "0", "Label4", "0", "Label2", "", "Label8", "0",
                    "Label5", "0", "Label3", "",  "Label9", "0", "Label6", "0"};
        case Game::Pellik:
            break;
    }
    return {"Label2", "",       "Label1", "0",      "Label5", "",       "Label4",
            "0",      "Label8", "",       "Label7", "0",      "Label3", "0"};
}

// The table keeps names in Shift-JIS while the literals here are UTF-8, so the name is converted
// on the way in. The last argument is the rank's second number, such as Kelvo's 15 that is shown
// as "15手".
scorekeep::ScoreEntry Entry(std::int32_t value, const char* utf8Name, std::int32_t companion) {
    return {value, platform::ToShiftJis(utf8Name), companion};
}

// A file as the game would have written it, with full-width names.
HiScoreTable Fixture(Game game) {
    HiScoreTable table;
    switch (game) {
        case Game::Kelvo:
            // The third rank is negative and nameless, so the test also covers a minus sign and an
            // empty name label beside a filled value.
            table.ranks = {Entry(1500, "ケルヴォ名人", 15), Entry(900, "ABC", 42),
                           Entry(-3, "", 0)};
            break;
        case Game::Zindo:
            table.ranks = {Entry(1234, "ＡＢＣ", 42), Entry(560, "狙撃手", 500), Entry(7, "z", 3)};
            break;
        case Game::Morvel:
            // Morvel's values rise from rank to rank, 57 before 36000, while the other fixtures
            // fall. Its companion column holds 120 for the first rank.
            table.ranks = {Entry(57, "名人", 120), Entry(36000, "", 0), Entry(36000, "", 0)};
            break;
        case Game::Pellik:
            // The second name is half-width katakana, which Shift-JIS stores in one byte per
            // character, next to a first name that takes two bytes per character.
            table.ranks = {Entry(12, "的中王", 0), Entry(3, "ｶﾀｶﾅ", 0), Entry(0, "", 0)};
            // This number belongs to the whole table and not to a rank; Pellik shows it in Label3.
            table.worstFailedRun = 7;
            break;
    }
    return table;
}

// The same pair format as EmptyTexts, with the values that Fixture stores. A change to one of the
// two fixture functions needs the matching change in the other.
QStringList FixtureTexts(Game game) {
    switch (game) {
        case Game::Kelvo:
            return {"Label2", "ケルヴォ名人", "Label1", "1500",   "Label3", "15手",   "Label5",
                    "ABC",    "Label4",       "900",    "Label6", "42手",   "Label8", "",
                    "Label7", "-3",           "Label9", "0手"};
        case Game::Zindo:
            return {"Label2", "ＡＢＣ", "Label1", "1234", "Label5", "狙撃手",
                    "Label4", "560",    "Label8", "z",    "Label7", "7"};
        case Game::Morvel:
            return {"Label1", "名人", "Label7", "57",    "Label4", "120",
                    "Label2", "",     "Label8", "36000", "Label5", "0",
                    "Label3", "",     "Label9", "36000", "Label6", "0"};
        case Game::Pellik:
            break;
    }
    return {"Label2", "的中王", "Label1", "12",     "Label5", "ｶﾀｶﾅ",   "Label4",
            "3",      "Label8", "",       "Label7", "0",      "Label3", "7"};
}

// Walks the name and text pairs. A failing check returns only from this helper: the test is marked
// as failed, but its caller carries on with the next statement.
void CompareTexts(const HI_S* dialog, const QStringList& expected) {
    for (qsizetype i = 0; i + 1 < expected.size(); i += 2) {
        const platform::forms::Label* label = dialog->controls().label(expected.at(i));
        QVERIFY2(label != nullptr, qPrintable(expected.at(i)));
        QCOMPARE(label->text(), expected.at(i + 1));
    }
}

// The smallest size a name steps down to in every variant.
constexpr double kNameFloor = hi_s_rows::kLabelFont.points * scorekeep::kNameFloorShare;

// The box round every pixel that is not the background.
QRect InkBounds(const QImage& image, const QColor& background) {
    // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. An image
    // without ink therefore yields a null rectangle of height 0. The colour must match exactly, so
    // faint antialiased edge pixels count as ink too.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// Deferred deletions normally wait for the event loop, which these tests do not return to between
// a close and the check after it. This delivers them at once, for all objects, so that QPointer
// and Instance show the outcome.
void DeleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Each test starts from a reset harness and an empty list of opened pages, writes a score file if
// it needs one, and then shows the dialog through HI_S::Show. The dialogs are kept per game and
// outlive the test function, so cleanup has to unload them before the next test.
class HiScoreDialogTest : public QObject, protected testsupport::WindowTest {
    Q_OBJECT
private slots:
    // For the whole run, opening a URL only records it and reports success, so no browser starts.
    // The lambda holds this object's pointer, which is why cleanupTestCase takes it out again.
    void initTestCase() {
        platform::SetUrlOpener([this](const QUrl& url) {
            opened_.append(url);
            return true;
        });
    }

    // Clearing the list lets a test compare opened_ with exactly the pages its own clicks opened.
    void init() {
        InitWindowTest();
        opened_.clear();
    }

    // Runs after failed tests as well, so it unloads all games without asking which are open. The
    // instances are checked only after the deferred deletions have been delivered, and the harness
    // is taken down last, when no dialog is left.
    void cleanup() {
        for (const Game game : kGames) {
            HI_S::Unload(game);
        }
        DeleteClosedWindows();
        for (const Game game : kGames) {
            QVERIFY(HI_S::Instance(game) == nullptr);
        }
        CleanupWindowTest();
    }

    void cleanupTestCase() { platform::SetUrlOpener({}); }

    // Qt Test calls the function with the _data suffix first and then runs the test once for each
    // row it added.
    void formAndControlsStandWhereTheTableSays_data() { gamesColumn(); }
    void formAndControlsStandWhereTheTableSays() {
        QFETCH(Game, game);
        HI_S* dialog = HI_S::Show(context(game, "https://example.org/ranking"));
        QCOMPARE(dialog->objectName(), QString("HI_S"));
        QCOMPARE(dialog->windowTitle(), QString("HI-SCORE"));
        const QSize client = ClientTwips(game);
        QCOMPARE(dialog->size(), platform::forms::TwipsSize(client.width(), client.height()));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QCOMPARE(dialog->palette().color(QPalette::Window), QColor(0x80, 0x80, 0xFF));
        // Qt::Tool consists of several bits, some shared with ordinary windows. testFlag asks for
        // all of them, where a plain & would also be true for a normal window.
        const bool toolWindow = game == Game::Kelvo || game == Game::Morvel;
        QCOMPARE(dialog->windowFlags().testFlag(Qt::Tool), toolWindow);
        QCOMPARE(bool(dialog->windowFlags() & Qt::WindowCloseButtonHint), game != Game::Morvel);
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
        const std::vector<Placed> layout = Layout(game);
        // The loop below finds missing or misplaced controls; this count finds extra ones.
        QCOMPARE(dialog->controls().all().size(), qsizetype(layout.size()));
        for (const Placed& placed : layout) {
            QWidget* widget = dialog->findChild<QWidget*>(placed.name);
            QVERIFY2(widget != nullptr, placed.name);
            QCOMPARE(widget->geometry(),
                     platform::forms::TwipsRect(placed.left, placed.top, placed.width, 255));
            QVERIFY(widget->isVisible());
        }
        QCOMPARE(dialog->controls().button("Command1")->text(), QString("OK"));
        // The name of rank 1 stands in Label1 in Morvel and in Label2 in the other games.
        const platform::forms::Label* name =
            dialog->controls().label(game == Game::Morvel ? "Label1" : "Label2");
        QCOMPARE(name->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xFF));
        QCOMPARE(name->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(name->font().pointSizeF(), 11.25);
        // QFontInfo reports the font actually in use, not the one asked for, so this fails when
        // the font is not available and Qt has substituted another.
        QCOMPARE(QFontInfo(name->font()).family(), QString("IPAPGothic"));
        QVERIFY2(testsupport::ClippedCaptions(dialog).isEmpty(),
                 qPrintable(testsupport::ClippedCaptions(dialog).join("; ")));
        QVERIFY2(testsupport::ControlsOutside(dialog).isEmpty(),
                 qPrintable(testsupport::ControlsOutside(dialog).join("; ")));
    }

    void fixedCaptions_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QColor>("back");
        // A default QColor is invalid. For a label it stands for "no fill of its own"; for the
        // button rows the colour is not looked at.
        const QColor none;
        QTest::newRow("Kelvo Label10")
            << Game::Kelvo << "Label10"
            << "ハイスコアランキング実施中！" << QColor(0xC0, 0xFF, 0xC0);
        QTest::newRow("Kelvo Command2") << Game::Kelvo << "Command2"
                                        << "ランキングはこちら" << none;
        QTest::newRow("Morvel Label13") << Game::Morvel << "Label13"
                                        << "名　前" << QColor(0xFF, 0x80, 0xFF);
        QTest::newRow("Morvel Label11") << Game::Morvel << "Label11"
                                        << "タイム" << QColor(0xFF, 0x80, 0xFF);
        QTest::newRow("Morvel Label12") << Game::Morvel << "Label12"
                                        << "手　数" << QColor(0xFF, 0x80, 0xFF);
        QTest::newRow("Morvel Command2") << Game::Morvel << "Command2"
                                         << "ハイスコアランキングや最新版はココ！" << none;
        QTest::newRow("Pellik Label6") << Game::Pellik << "Label6"
                                       << "屈辱！" << none;
    }
    void fixedCaptions() {
        QFETCH(Game, game);
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(QColor, back);
        HI_S* dialog = HI_S::Show(context(game, ""));
        QWidget* widget = dialog->controls().widget(control);
        QVERIFY(widget != nullptr);
        // The rows mix labels and buttons, so the kind of the widget found decides which
        // properties are compared.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), caption);
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            // A label with a colour in the table must fill its background, and one without must
            // leave the form showing through. The palette alone would not tell, because it holds a
            // colour either way.
            QCOMPARE(label->autoFillBackground(), back.isValid());
            if (back.isValid()) {
                QCOMPARE(label->palette().color(QPalette::Window), back);
            }
        } else {
            QCOMPARE(qobject_cast<QPushButton*>(widget)->text(), caption);
        }
    }

    void emptyFileShowsZerosAndCreatesTheFile_data() { gamesColumn(); }
    void emptyFileShowsZerosAndCreatesTheFile() {
        QFETCH(Game, game);
        // Nothing is saved beforehand. Showing the dialog must raise no message and must leave a
        // score file behind in the program folder.
        HI_S* dialog = HI_S::Show(context(game, ""));
        CompareTexts(dialog, EmptyTexts(game));
        QVERIFY(messages().isEmpty());
        QVERIFY(QFile::exists(
            scorekeep::HiScoreFile(scorekeep::RulesFor(game), programFolder()).path()));
    }

    void storedTableIsShown_data() { gamesColumn(); }
    void storedTableIsShown() {
        QFETCH(Game, game);
        // The file has to be written before Show, because the dialog reads it when it is created
        // and not again while it stays open.
        save(game, Fixture(game));
        CompareTexts(HI_S::Show(context(game, "")), FixtureTexts(game));
    }

    void failedLoadNamesTheFileAndShowsTheEmptyTable() {
        ScoreContext broken = context(Game::Kelvo, "");
        // Points at a folder that does not exist, so that the score file can be neither read nor
        // created.
        broken.scoreFolder = programFile("no-such-folder");
        HI_S* dialog = HI_S::Show(broken);
        QCOMPARE(messages().size(), 1);
        // The message must belong to the dialog, and the dialog must already be on screen when it
        // appears. Afterwards the dialog stays open with the same texts as for an empty file.
        QCOMPARE(messageBoxes().front().over, dialog);
        QVERIFY(messageBoxes().front().overShown);
        QVERIFY2(messages().front().contains("kelvo.DAT"), qPrintable(messages().front()));
        QVERIFY(dialog->isVisible());
        CompareTexts(dialog, EmptyTexts(Game::Kelvo));
    }

    void okHasTheFocusAndEnterCloses_data() { gamesColumn(); }
    void okHasTheFocusAndEnterCloses() {
        QFETCH(Game, game);
        HI_S* dialog = HI_S::Show(context(game, "https://example.org/"));
        // QApplication::focusWidget only names a widget of the active window, so the test waits
        // for activation before asking.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QWidget* ok = dialog->controls().button("Command1");
        QCOMPARE(QApplication::focusWidget(), ok);
        // OK is also the first stop of the tab order.
        QWidget* first = dialog->nextInFocusChain();
        // The focus chain is a ring through all the widgets, labels included, so those that Tab
        // does not stop at are passed over. Coming back to the dialog ends the walk; without that
        // check a form with no tab stop would loop for ever.
        while (first != dialog && !(first->focusPolicy() & Qt::TabFocus)) {
            first = first->nextInFocusChain();
        }
        QCOMPARE(first, ok);
        QTest::keyClick(ok, Qt::Key_Return);
        DeleteClosedWindows();
        QVERIFY(HI_S::Instance(game) == nullptr);
    }

    void okClickCloses() {
        // The QPointer turns null when the dialog is deleted, so it can be tested after the close
        // without touching a dead object.
        QPointer<HI_S> dialog = HI_S::Show(context(Game::Pellik, ""));
        QTest::mouseClick(dialog->controls().button("Command1"), Qt::LeftButton);
        DeleteClosedWindows();
        QVERIFY(dialog.isNull());
    }

    void closeBoxClosesExceptInMorvel_data() { gamesColumn(); }
    void closeBoxClosesExceptInMorvel() {
        QFETCH(Game, game);
        QPointer<HI_S> dialog = HI_S::Show(context(game, ""));
        // close() returns false when the window refuses the close event, as Morvel's must. The
        // others accept it and are gone once deferred deletions have run.
        QCOMPARE(dialog->close(), game != Game::Morvel);
        DeleteClosedWindows();
        QCOMPARE(dialog.isNull(), game != Game::Morvel);
        if (game == Game::Morvel) {
            QVERIFY(dialog->isVisible());
        }
    }

    // Esc does what the close box does, wherever the focus is; Morvel, whose only way out is
    // OK, stays open.
    void escapeClosesWhereTheCloseBoxDoes_data() { gamesColumn(); }
    void escapeClosesWhereTheCloseBoxDoes() {
        QFETCH(Game, game);
        QPointer<HI_S> dialog = HI_S::Show(context(game, "https://example.org/"));
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        // Tab moves the focus away from OK where there is a second stop, such as the ranking
        // button, so Esc is also tried from there. The check of opened_ below makes sure that it
        // does not set off that button.
        QTest::keyClick(focus, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        DeleteClosedWindows();
        QCOMPARE(dialog.isNull(), game != Game::Morvel);
        QCOMPARE(opened_, QList<QUrl>{});
    }

    void rankingButtonOpensTheConfiguredPage_data() {
        // Only these two games have the ranking button, Command2.
        QTest::addColumn<Game>("game");
        QTest::newRow("Kelvo") << Game::Kelvo;
        QTest::newRow("Morvel") << Game::Morvel;
    }
    void rankingButtonOpensTheConfiguredPage() {
        QFETCH(Game, game);
        // The game's name is part of the address, so a page mixed up between games would not
        // compare equal.
        const QString page = QString("https://example.org/%1/ranking").arg(GameName(game));
        HI_S* dialog = HI_S::Show(context(game, page));
        platform::forms::Button* ranking = dialog->controls().button("Command2");
        QVERIFY(ranking->isEnabled());
        QTest::mouseClick(ranking, Qt::LeftButton);
        QCOMPARE(opened_, QList<QUrl>{QUrl(page)});
        // Opening the page leaves the dialog as it was: the same instance, still visible.
        QVERIFY(HI_S::Instance(game) == dialog && dialog->isVisible());
    }

    void rankingButtonWithoutAPageIsDisabled_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<QString>("page");
        // Besides a missing page, the rows hold texts that are not web pages, a local file and a
        // command line. Each must leave the button visible but disabled.
        QTest::newRow("Kelvo empty") << Game::Kelvo << "";
        QTest::newRow("Morvel empty") << Game::Morvel << "";
        QTest::newRow("Kelvo file") << Game::Kelvo << "file:///etc/passwd";
        QTest::newRow("Morvel command") << Game::Morvel << "cmd.exe /c calc";
    }
    void rankingButtonWithoutAPageIsDisabled() {
        QFETCH(Game, game);
        QFETCH(QString, page);
        HI_S* dialog = HI_S::Show(context(game, page));
        platform::forms::Button* ranking = dialog->controls().button("Command2");
        QVERIFY(ranking->isVisible());
        QVERIFY(!ranking->isEnabled());
        QVERIFY(!ranking->toolTip().isEmpty());
        // Only the missing page has its exact wording compared; for the refused ones it is enough
        // that some tool tip explains the state.
        if (page.isEmpty()) {
            QCOMPARE(ranking->toolTip(), QString("ランキングページが設定されていません"));
        }
        QTest::mouseClick(ranking, Qt::LeftButton);
        // A disabled button swallows the click, so the handler is also called directly to show
        // that it opens nothing by itself.
        dialog->Command2_Click();
        QVERIFY(opened_.isEmpty());
    }

    // Names the box takes at its longest and the widest numbers a rank can hold: each shows
    // from its first character, in a font stepped down until it fits, and is cut at its end
    // with "…" only where even the smallest size for it is too wide.
    void longNamesAndNumbersKeepTheirBeginning_data() { gamesColumn(); }
    void longNamesAndNumbersKeepTheirBeginning() {
        QFETCH(Game, game);
        const char* const fullWidth = "ケルヴォ太郎ＡＢ１２漢字";
        const char* const ascii = "ABCDEFGHIJKL";
        const char* const ideographs = "山田太郎山田太郎山田太郎";
        HiScoreTable table;
        // The three names are twelve characters each: mixed full-width, plain ASCII and ideographs
        // only. The numbers are the ends of the int range, the negative one being longest with
        // eleven characters.
        table.ranks = {Entry(INT_MAX, fullWidth, INT_MAX), Entry(INT_MIN, ascii, INT_MIN),
                       Entry(0, ideographs, 0)};
        table.worstFailedRun = INT_MIN;
        save(game, table);
        HI_S* dialog = HI_S::Show(context(game, ""));

        const bool morvel = game == Game::Morvel;
        const QStringList names = morvel ? QStringList{"Label1", "Label2", "Label3"}
                                         : QStringList{"Label2", "Label5", "Label8"};
        const QStringList values =
            morvel ? QStringList{"Label7", "Label8"} : QStringList{"Label1", "Label4"};
        // Every game shows these five; the branches below add the columns that only some have.
        // Kelvo's are the widest, since 手 follows the number.
        QList<std::pair<QString, QString>> shown = {{names[0], fullWidth},
                                                    {names[1], ascii},
                                                    {names[2], ideographs},
                                                    {values[0], "2147483647"},
                                                    {values[1], "-2147483648"}};
        if (game == Game::Kelvo) {
            shown += {{"Label3", "2147483647手"}, {"Label6", "-2147483648手"}};
        } else if (morvel) {
            shown += {{"Label4", "2147483647"}, {"Label5", "-2147483648"}};
        } else if (game == Game::Pellik) {
            shown += {{"Label3", "-2147483648"}};
        }
        for (const auto& [name, full] : shown) {
            const platform::forms::Label* label = dialog->controls().label(name);
            const QString where = name + ": " + label->text();
            const int room = label->contentsRect().width();
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= room,
                     qPrintable(where));
            // Names step down no further than they read; numbers as far as they must.
            const double floor = names.contains(name) ? kNameFloor : scorekeep::kFitFloorPoints;
            QVERIFY2(label->font().pointSizeF() >= floor, qPrintable(where));
            // Measures the whole text at the smallest allowed size to decide which outcome is due.
            // If it fits there, it must appear uncut and without a tool tip; if not, it must stand
            // at exactly that size, end in "…" and have the full text as its tool tip.
            QFont smallest = label->font();
            smallest.setPointSizeF(floor);
            if (QFontMetrics(smallest).horizontalAdvance(full) <= room) {
                QCOMPARE(label->text(), full);
                QVERIFY(label->toolTip().isEmpty());
            } else {
                QCOMPARE(label->font().pointSizeF(), floor);
                QVERIFY2(label->text().endsWith(u'…'), qPrintable(where));
                // Without its last character, the "…", the text must be a beginning of the full
                // one: "ABCDEFG…" leaves "ABCDEFG". The next check rules out a label that shows
                // nothing but the "…".
                QVERIFY2(full.startsWith(label->text().chopped(1)), qPrintable(where));
                QVERIFY2(label->text().size() > 1, qPrintable(where));
                QCOMPARE(label->toolTip(), full);
            }
        }
        // A player sees the whole of these, whatever the font.
        for (const auto& [name, full] : shown.mid(1, 1) + shown.mid(3, 2)) {
            // The slices of the list pick entry 1, the ASCII name, and entries 3 and 4, the two
            // extreme values. These must not be cut in any game.
            QCOMPARE(dialog->controls().label(name)->text(), full);
        }
        // Only what is too wide steps down: rank 3's 0 keeps the size the table gives.
        QCOMPARE(dialog->controls().label(morvel ? "Label9" : "Label7")->font().pointSizeF(),
                 11.25);
    }

    // Twelve characters as the name box takes them, in each variant: the name stands in a font
    // no smaller than three quarters of the table's, so its glyphs keep three quarters of their
    // height, midway down its label and cut by neither edge; past that floor it ends in "…" and
    // its tool tip holds the whole.
    void longNamesStayReadable_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<QString>("name");
        // Each name is twelve characters long but of a different width, from half-width katakana
        // and small letters in the mixed one to full-width throughout. With four games this makes
        // sixteen rows.
        const std::pair<const char*, const char*> names[] = {
            {"full-width", "ケルヴォ太郎山田花子漢字"},
            {"ASCII capitals", "ABCDEFGHIJKL"},
            {"W", "WWWWWWWWWWWW"},
            {"mixed", "Ｗa山1ｶﾀＢcd漢字9"},
        };
        for (const Game game : kGames) {
            for (const auto& [kind, name] : names) {
                QTest::addRow("%s %s", GameName(game), kind) << game << QString::fromUtf8(name);
            }
        }
    }
    void longNamesStayReadable() {
        QFETCH(Game, game);
        QFETCH(QString, name);
        // Guards the data above: a name of another length would no longer test the longest one the
        // box takes.
        QCOMPARE(name.size(), 12);
        HiScoreTable table;
        table.ranks = {Entry(5, name.toUtf8().constData(), 5), Entry(0, "", 0), Entry(0, "", 0)};
        save(game, table);
        HI_S* dialog = HI_S::Show(context(game, ""));
        platform::forms::Label* label =
            dialog->controls().label(game == Game::Morvel ? "Label1" : "Label2");
        const QString shown = label->text();
        QVERIFY2(label->font().pointSizeF() >= kNameFloor, qPrintable(shown));
        QVERIFY(QFontMetrics(label->font()).horizontalAdvance(shown) <=
                label->contentsRect().width());
        if (shown == name) {
            QVERIFY(label->toolTip().isEmpty());
        } else {
            QCOMPARE(label->font().pointSizeF(), kNameFloor);
            QVERIFY(shown.endsWith(u'…'));
            QVERIFY(shown.size() > 1 && name.startsWith(shown.chopped(1)));
            QCOMPARE(label->toolTip(), name);
        }

        // As drawn: against the same text in the table's own size, on the label's colour.
        const QColor back = label->palette().color(QPalette::Window);
        // Grabs the label as it is painted, so the checks below measure real pixels and not font
        // metrics.
        const QRect ink = InkBounds(label->grab().toImage(), back);
        // Twice the label's size in both directions, to give the text at the table's larger size
        // room around it.
        QImage designed(label->size() * 2, QImage::Format_RGB32);
        designed.fill(back);
        {
            // The painter lives in its own block so that it has finished with the image before
            // InkBounds reads it.
            QPainter painter(&designed);
            QFont font = label->font();
            // Only the size differs from the label's font, and the text is the one shown, "…"
            // included, so the two ink heights compare the same glyphs.
            font.setPointSizeF(hi_s_rows::kLabelFont.points);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(designed.rect(), Qt::AlignCenter, shown);
        }
        const QRect whole = InkBounds(designed, back);
        const QString where = QStringLiteral("%1: ink %2 high at %3 in %4, %5 at the table's size")
                                  .arg(shown)
                                  .arg(ink.height())
                                  .arg(ink.top())
                                  .arg(label->height())
                                  .arg(whole.height());
        // Whole-number form of "at least three quarters, less one pixel for rounding". With 15
        // rows at the table's size the limit is 45 - 4 = 41, so 11 rows pass with 44 and 10 rows
        // fail with 40.
        QVERIFY2(ink.height() * 4 >= whole.height() * 3 - 4, qPrintable(where));
        // Leaves at least one row free of ink above and below, which shows that neither edge cuts
        // the glyphs. In a label 17 high the ink may span rows 1 to 15.
        QVERIFY2(ink.top() >= 1 && ink.bottom() <= label->height() - 2, qPrintable(where));
        QVERIFY2(ink.left() >= 0 && ink.right() <= label->width() - 1, qPrintable(where));
        if (label->font().pointSizeF() < hi_s_rows::kLabelFont.points) {
            // Compares the free rows on both sides of a name that was stepped down. In a label 17
            // high with ink in rows 3 to 12 there are 3 above and 17 - 1 - 12 = 4 below, a
            // difference of 1.
            const int above = ink.top();
            const int below = label->height() - 1 - ink.bottom();
            QVERIFY2(std::abs(above - below) <= 2, qPrintable(where));
        }
    }

    void noRankingButtonInZindoAndPellik() {
        for (const Game game : {Game::Zindo, Game::Pellik}) {
            QVERIFY(HI_S::Show(context(game, "https://example.org/"))
                        ->findChild<QWidget*>("Command2") == nullptr);
        }
    }

    void showingAgainBringsToFrontWithoutReloading_data() { gamesColumn(); }
    void showingAgainBringsToFrontWithoutReloading() {
        QFETCH(Game, game);
        HI_S* first = HI_S::Show(context(game, ""));
        CompareTexts(first, EmptyTexts(game));
        // Changes the file behind the open dialog. The second Show must return the same instance
        // with the old texts, and only a dialog created after Unload shows the new ones.
        save(game, Fixture(game));
        QCOMPARE(HI_S::Show(context(game, "")), first);
        QCOMPARE(HI_S::Instance(game), first);
        QVERIFY(first->isVisible());
        CompareTexts(first, EmptyTexts(game));
        HI_S::Unload(game);
        DeleteClosedWindows();
        QVERIFY(HI_S::Instance(game) == nullptr);
        CompareTexts(HI_S::Show(context(game, "")), FixtureTexts(game));
    }

    void unloadClosesEvenWithoutCloseBox() {
        QPointer<HI_S> dialog = HI_S::Show(context(Game::Morvel, ""));
        HI_S::Unload(Game::Morvel);
        // The second call comes while the deletion from the first may still be pending, and must
        // do no harm.
        HI_S::Unload(Game::Morvel);
        DeleteClosedWindows();
        QVERIFY(dialog.isNull());
    }

    void openDialogKeepsTheProgramRunning() {
        HI_S* dialog = HI_S::Show(context(Game::Kelvo, ""));
        // Qt sets this attribute by default only on ordinary windows, and Kelvo's dialog is a tool
        // window. With it, and without a parent, the open dialog counts when Qt decides whether
        // the last window has closed.
        QVERIFY(dialog->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(dialog->parentWidget() == nullptr);
    }

private:
    // Shared by the _data functions that run a test once per game, with the game's name as the row
    // name.
    static void gamesColumn() {
        QTest::addColumn<Game>("game");
        for (const Game game : kGames) {
            QTest::newRow(GameName(game)) << game;
        }
    }

    // Takes the score folder from the harness, the same folder save writes to, so a dialog shown
    // with this context finds the saved table.
    ScoreContext context(Game game, const QString& page) const {
        return {.game = game, .scoreFolder = programFolder(), .rankingUrl = page};
    }

    // Takes the table by value because StampTable changes it, and stamps it by the game's rules
    // before writing. As in CompareTexts, a failure here ends only this helper.
    void save(Game game, HiScoreTable table) const {
        table.StampTable(scorekeep::RulesFor(game));
        const scorekeep::HiScoreFile file(scorekeep::RulesFor(game), programFolder());
        scorekeep::FileError error;
        QVERIFY2(file.SaveTable(table, &error), error.message.c_str());
    }

    // The pages passed to the URL opener, in the order they were opened.
    QList<QUrl> opened_;
};

// The generated moc source is included after this because the Q_OBJECT class is defined in this
// .cpp and not in a header.
VARN_WINDOW_TEST_MAIN(HiScoreDialogTest)
#include "hi_s_test.moc"
