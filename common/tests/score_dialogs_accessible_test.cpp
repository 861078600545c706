// The game-over and hi-score dialogs of the four games as a screen reader reads them: dialogs,
// every control apart in every state, the result said with its unit, the name box named and
// labelled by its caption, the run of games without a hit as one sentence, and the ranks of the
// table by their places.
#include "common/gmend.h"
#include "common/hi_s.h"
#include "common/tools/dialog_samples.h"
#include "platform/forms/forms.h"
#include "testsupport/accessible_tree.h"
#include "testsupport/window_test.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>

using scorekeep::Game;
using testsupport::ControlsInTree;
using testsupport::IndistinctControls;
using testsupport::LabelsOf;
using testsupport::RoleOf;
using testsupport::SpokenNameOf;

// Lets a Game travel through the test data columns as a QVariant. The macro has to stand outside
// any namespace and ahead of the first use of the type in a column.
Q_DECLARE_METATYPE(scorekeep::Game)

namespace {

// Deferred deletions normally wait until control returns to the event loop, which does not happen
// between two dialogs opened in one test function. Sending those events here, with no receiver
// given so that they go out for all objects, carries out the pending deletions before the next
// dialog opens.
void Close(QWidget* dialog) {
    platform::forms::Unload(dialog);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Qt Test finds the private slots by name: a slot ending in _data supplies the rows for the test
// of the same name, and init and cleanup run around each row, not just once per function.
class ScoreDialogsAccessibleTest : public QObject, protected testsupport::WindowTest {
    Q_OBJECT

private slots:
    void init() { InitWindowTest(); }
    void cleanup() { CleanupWindowTest(); }

    void everyDialogReadsAsADialogWithEveryControlApart();
    void theResultIsSaidWithItsUnit_data();
    void theResultIsSaidWithItsUnit();
    void theNameBoxIsNamedAndLabelledByItsCaption();
    void aRunOfGamesWithoutAHitIsOneSentence();
    void theRanksReadByTheirPlaces_data();
    void theRanksReadByTheirPlaces();

private:
    // Only the ranked value is set; the rest of the result keeps its defaults, so what the dialog
    // says depends on the game, this value and the program folder's contents.
    QWidget* GameOver(Game game, std::int32_t value) {
        scorekeep::GameResult result;
        result.rankedValue = value;
        return scorekeep::GMEND::Show(
            {.game = game, .scoreFolder = programFolder(), .rankingUrl = {}}, result, {});
    }
};

// Every dialog in every state the game shows it in, on tables with the longest names.
void ScoreDialogsAccessibleTest::everyDialogReadsAsADialogWithEveryControlApart() {
    for (const scorekeep::tools::DialogSample& sample : scorekeep::tools::DialogSamples()) {
        // Each sample gets an empty folder of its own, so nothing one sample leaves there reaches
        // the next. The folder is removed at the end of the pass, after the dialog has been
        // closed.
        QTemporaryDir folder;
        QWidget* dialog = sample.show(folder.path());
        // The null check must come first, because the role query below uses the dialog. The
        // sample's name is put in the message since one function runs through them all.
        QVERIFY2(dialog != nullptr, qPrintable(sample.name));
        QCOMPARE(QAccessible::queryAccessibleInterface(dialog)->role(), QAccessible::Dialog);
        QVERIFY2(IndistinctControls(dialog).isEmpty(),
                 qPrintable(sample.name + ": " + IndistinctControls(dialog).join(", ")));
        Close(dialog);
    }
}

void ScoreDialogsAccessibleTest::theResultIsSaidWithItsUnit_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    QTest::newRow("kelvo") << Game::Kelvo << 120 << "120 点";
    QTest::newRow("zindo") << Game::Zindo << 455 << "455 点";
    // The stored value is 41 but the dialog must say 42, so the added second belongs to the
    // display and not to the result passed in.
    QTest::newRow("morvel shows one second more") << Game::Morvel << 41 << "42 秒";
    QTest::newRow("pellik") << Game::Pellik << 3 << "3 回";
}

void ScoreDialogsAccessibleTest::theResultIsSaidWithItsUnit() {
    QFETCH(Game, game);
    QFETCH(int, value);
    QFETCH(QString, name);
    QWidget* dialog = GameOver(game, value);
    QCOMPARE(SpokenNameOf(dialog, "Label2"), name);
    QCOMPARE(LabelsOf(dialog, "Label2"), QStringList{"Label3"});
    // The unit is already part of Label2's spoken name, so Label4 must not turn up in the tree as
    // a control of its own.
    QVERIFY(!ControlsInTree(dialog).contains("Label4"));
}

void ScoreDialogsAccessibleTest::theNameBoxIsNamedAndLabelledByItsCaption() {
    QWidget* dialog = GameOver(Game::Zindo, 455);
    // isVisible is also false when a parent is hidden, so this fails if the dialog itself was not
    // shown.
    QVERIFY(testsupport::Find<QWidget>(dialog, "PNAME")->isVisible());
    QCOMPARE(RoleOf(dialog, "PNAME"), QAccessible::EditableText);
    QCOMPARE(SpokenNameOf(dialog, "PNAME"), "名前を入力");
    QCOMPARE(LabelsOf(dialog, "PNAME"), QStringList{"Label5"});
    QCOMPARE(LabelsOf(dialog, "Label2"), QStringList{"Label3"});
    QCOMPARE(SpokenNameOf(dialog, "Label3"), "HI-Score");
}

void ScoreDialogsAccessibleTest::aRunOfGamesWithoutAHitIsOneSentence() {
    // A Pellik result of 0 is a miss. With the other result fields at their defaults, the sentence
    // must already count this game, hence a run of 1 and not 0.
    QWidget* dialog = GameOver(Game::Pellik, 0);
    QCOMPARE(SpokenNameOf(dialog, "Label7"), "ただいま連続 1 回ハズレ");
    QVERIFY(!ControlsInTree(dialog).contains("Label6"));
}

// A spoken name joins the place, the column and the value, for example third place, moves, 0. The
// unit is part of it only in some games: Kelvo's moves end in one and Morvel's do not. An empty
// label list means that no other control may be reported as the label, while Morvel's values must
// name Label11 or Label12.
void ScoreDialogsAccessibleTest::theRanksReadByTheirPlaces_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("kelvo, a name") << Game::Kelvo << "Label2"
                                   << "1位 名前" << QStringList{};
    QTest::newRow("kelvo, moves") << Game::Kelvo << "Label9"
                                  << "3位 手数 0手" << QStringList{};
    QTest::newRow("zindo, a score") << Game::Zindo << "Label4"
                                    << "2位 得点 0" << QStringList{};
    // Here a time of 0 is read as 0, without the extra second that the game-over dialog adds.
    QTest::newRow("morvel, a time") << Game::Morvel << "Label7"
                                    << "1位 タイム 0" << QStringList{"Label11"};
    QTest::newRow("morvel, moves") << Game::Morvel << "Label6"
                                   << "3位 手数 0" << QStringList{"Label12"};
    QTest::newRow("morvel, a header said without its blank") << Game::Morvel << "Label13"
                                                             << "名前" << QStringList{};
    QTest::newRow("pellik, hits") << Game::Pellik << "Label7"
                                  << "3位 的中 0 回" << QStringList{};
    QTest::newRow("pellik, the worst run") << Game::Pellik << "Label3"
                                           << "連続ハズレ 0 回" << QStringList{"Label6"};
}

void ScoreDialogsAccessibleTest::theRanksReadByTheirPlaces() {
    // QFETCH looks columns up by the variable's name, so these names and types must match the
    // addColumn calls exactly; a mismatch shows only at run time.
    QFETCH(Game, game);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QStringList, labels);
    QWidget* dialog =
        scorekeep::HI_S::Show({.game = game, .scoreFolder = programFolder(), .rankingUrl = {}});
    QCOMPARE(SpokenNameOf(dialog, control), name);
    QCOMPARE(LabelsOf(dialog, control), labels);
}

// The moc file included after this is needed because the Q_OBJECT class is defined in a .cpp file.
// It must stay below the class, since the generated code uses its full definition.
VARN_WINDOW_TEST_MAIN(ScoreDialogsAccessibleTest)
#include "score_dialogs_accessible_test.moc"
