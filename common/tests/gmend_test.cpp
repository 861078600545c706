// The game-over dialog of the four games, driven through its real widgets.
#include "common/gmend.h"
#include "common/game_rows.h"
#include "common/hiscore_file.h"
#include "platform/core/sjis.h"
#include "platform/forms/forms.h"
#include "testsupport/file_bytes.h"
#include "testsupport/window_test.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include <cstdint>
#include <optional>
#include <string>

using scorekeep::Game;
using scorekeep::GameActions;
using scorekeep::GameResult;
using scorekeep::GMEND;
using scorekeep::HiScoreTable;
using scorekeep::ScoreContext;
namespace forms = platform::forms;

Q_DECLARE_METATYPE(scorekeep::Game)

namespace {

using testsupport::Counted;
using testsupport::Le32;
using testsupport::TopLevel;

// Types text the way a keyboard delivers it, one character per key, Japanese included.
void Type(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

QString Text(const GMEND* dialog, const char* name) {
    QWidget* w = dialog->controls().widget(name);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        return button->text();
    }
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        return box->text();
    }
    return {};
}

bool Shown(const GMEND* dialog, const char* name) {
    return dialog->controls().widget(name)->isVisibleTo(const_cast<GMEND*>(dialog));
}

void VerifyButtonsMode(const GMEND* dialog) {
    QVERIFY(Shown(dialog, "Command1"));
    QVERIFY(Shown(dialog, "Command2"));
    QVERIFY(!Shown(dialog, "Label5"));
    QVERIFY(!Shown(dialog, "PNAME"));
}

void VerifyNameMode(const GMEND* dialog) {
    QVERIFY(!Shown(dialog, "Command1"));
    QVERIFY(!Shown(dialog, "Command2"));
    QVERIFY(Shown(dialog, "Label5"));
    QVERIFY(Shown(dialog, "PNAME"));
}

GameResult Result(std::int32_t value, std::int32_t companion = 0) {
    GameResult result;
    result.rankedValue = value;
    result.companionValue = companion;
    return result;
}

// A result that does not enter a fresh table: nothing beats the empty ranks' 0, and Morvel's
// empty ranks read 36000 seconds.
GameResult NotQualifying(Game game) {
    return Result(game == Game::Morvel ? 36000 : 0, 5);
}

}  // namespace

class GmendTest : public QObject, protected testsupport::WindowTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void qualifying_data();
    void qualifying();
    void nameEntry_data();
    void nameEntry();
    void enterAtOnceRepeatsRankOne();
    void afterTheTableTheButtonEnterPressesHasTheFocus_data();
    void afterTheTableTheButtonEnterPressesHasTheFocus();
    void nameIsLimitedTo12();
    void pastedLineBreakStaysOutOfTheName();
    void buttons_data();
    void buttons();
    void enterAtOpening_data();
    void enterAtOpening();
    void kelvoWait_data();
    void kelvoWait();
    void kelvoEasyAsksNothingButCreatesTheFile();
    void pellikFailedRun();
    void pellikZeroKeyRetries();
    void closeRequestRefused();
    void unusableFile_data();
    void unusableFile();
    void escapeGivesUpOnlyAFailedEntry();

private:
    GMEND* Open(Game game, GameResult result);
    void Save(Game game, const HiScoreTable& table);
    QByteArray FileBytes(Game game) const;
    QString FilePath(Game game) const;
    static void Drain();

    int retries_ = 0;
    int quits_ = 0;
    scorekeep::FailedGameRun failedRun_;  // as the program keeps it, through every retry
};

void GmendTest::init() {
    InitWindowTest();
    retries_ = 0;
    quits_ = 0;
    failedRun_ = {};
}

void GmendTest::cleanup() {
    CleanupWindowTest();
}

void GmendTest::Drain() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

GMEND* GmendTest::Open(Game game, GameResult result) {
    const ScoreContext context{game, programFolder(), QString(), &failedRun_};
    GameActions actions{[this] { ++retries_; }, [this] { ++quits_; }};
    return GMEND::Show(context, std::move(result), std::move(actions));
}

QString GmendTest::FilePath(Game game) const {
    return scorekeep::HiScoreFile(scorekeep::RulesFor(game), programFolder()).path();
}

void GmendTest::Save(Game game, const HiScoreTable& table) {
    QFile file(FilePath(game));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const std::string bytes = scorekeep::EncodeRecord(scorekeep::RulesFor(game), table);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

QByteArray GmendTest::FileBytes(Game game) const {
    QFile file(FilePath(game));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

void GmendTest::layout_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label3");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("retry");
    QTest::addColumn<QString>("quit");
    QTest::addColumn<QRect>("label1");
    QTest::addColumn<QPoint>("label4");
    QTest::addColumn<QPoint>("command2");
    QTest::addColumn<QPoint>("command1");
    QTest::addColumn<QPoint>("label5");
    QTest::addColumn<QPoint>("pname");
    QTest::addColumn<QString>("fore");
    QTest::addColumn<bool>("taskBar");
    QTest::addColumn<QStringList>("tabOrder");
    const QStringList retryFirst{"Command2", "Command1", "PNAME"};
    const QStringList quitFirst{"Command1", "Command2", "PNAME"};

    const auto at = [](int x, int y) { return QPoint(x / 15, y / 15); };
    QTest::newRow("kelvo") << Game::Kelvo << forms::TwipsSize(4380, 1425) << "ＧＡＭＥ　ＯＶＥＲ"
                           << "Score"
                           << "点"
                           << "NEW GAME"
                           << "END" << forms::TwipsRect(360, 120, 3615, 420) << at(3600, 600)
                           << at(360, 960) << at(2400, 960) << at(360, 1080) << at(2400, 1080)
                           << "#80ffff" << false << retryFirst;
    QTest::newRow("zindo") << Game::Zindo << forms::TwipsSize(4380, 1425) << "げ～むお～ば～"
                           << "Score"
                           << "点"
                           << "まだやる"
                           << "もうやめ" << forms::TwipsRect(360, 120, 3615, 420) << at(3600, 600)
                           << at(360, 960) << at(2400, 960) << at(360, 1080) << at(2400, 1080)
                           << "#ffff00" << true << quitFirst;
    QTest::newRow("morvel") << Game::Morvel << forms::TwipsSize(3840, 1335) << "CONGRATULATIONS！"
                            << "Time"
                            << "秒"
                            << "RETRY"
                            << "END" << forms::TwipsRect(120, 120, 3615, 300) << at(3360, 480)
                            << at(120, 840) << at(2160, 840) << at(120, 960) << at(2160, 960)
                            << "#00ffff" << false << quitFirst;
    QTest::newRow("pellik") << Game::Pellik << forms::TwipsSize(3510, 1545) << "ＧＡＭＥ　ＯＶＥＲ"
                            << "的中回数"
                            << "回"
                            << "もういっちょ"
                            << "もうええわ" << forms::TwipsRect(150, 105, 3255, 420)
                            << at(3030, 600) << at(150, 1080) << at(1830, 1080) << at(150, 1200)
                            << at(1830, 1200) << "#00ffff" << true << quitFirst;
}

void GmendTest::layout() {
    QFETCH(Game, game);
    QFETCH(QSize, client);
    QFETCH(QString, title);
    QFETCH(QString, label3);
    QFETCH(QString, unit);
    QFETCH(QString, retry);
    QFETCH(QString, quit);
    QFETCH(QRect, label1);
    QFETCH(QPoint, label4);
    QFETCH(QPoint, command2);
    QFETCH(QPoint, command1);
    QFETCH(QPoint, label5);
    QFETCH(QPoint, pname);
    QFETCH(QString, fore);
    QFETCH(bool, taskBar);
    QFETCH(QStringList, tabOrder);

    GMEND* dialog = Open(game, NotQualifying(game));
    const forms::Controls& c = dialog->controls();

    QCOMPARE(dialog->objectName(), QString("GMEND"));
    QCOMPARE(dialog->windowTitle(), QString("ＧＡＭＥ　ＯＶＥＲ"));
    QCOMPARE(dialog->size(), client);
    QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
    // In the task bar or not, a dialog to the window manager.
    QCOMPARE(dialog->windowType(), taskBar ? Qt::Dialog : Qt::Tool);
    QCOMPARE(dialog->palette().color(QPalette::Window), forms::Colour("#8080FF"));

    QCOMPARE(Text(dialog, "Label1"), title);
    QCOMPARE(c.widget("Label1")->geometry(), label1);
    QCOMPARE(c.widget("Label1")->palette().color(QPalette::WindowText).name(), fore);
    QCOMPARE(c.widget("Label1")->font().italic(), true);
    QCOMPARE(Text(dialog, "Label3"), label3);
    QCOMPARE(Text(dialog, "Label4"), unit);
    QCOMPARE(c.widget("Label4")->pos(), label4);
    QCOMPARE(Text(dialog, "Command2"), retry);
    QCOMPARE(c.widget("Command2")->geometry(), QRect(command2, forms::TwipsSize(1575, 375)));
    QCOMPARE(Text(dialog, "Command1"), quit);
    QCOMPARE(c.widget("Command1")->geometry(), QRect(command1, forms::TwipsSize(1575, 375)));
    QCOMPARE(Text(dialog, "Label5"), QString("名前を入力"));
    QCOMPARE(c.widget("Label5")->geometry(), QRect(label5, forms::TwipsSize(1575, 255)));
    QCOMPARE(c.widget("PNAME")->geometry(), QRect(pname, forms::TwipsSize(1575, 270)));
    QCOMPARE(c.textBox("PNAME")->maxChars(), 12);
    QCOMPARE(c.textBox("PNAME")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(Text(dialog, "Label2"), game == Game::Morvel ? QString("36001") : QString("0"));
    QCOMPARE(c.widget("Label6") != nullptr, game == Game::Pellik);
    VerifyButtonsMode(dialog);

    QVERIFY2(testsupport::ClippedCaptions(dialog).isEmpty(),
             qPrintable(testsupport::ClippedCaptions(dialog).join("; ")));
    QVERIFY2(testsupport::ControlsOutside(dialog).isEmpty(),
             qPrintable(testsupport::ControlsOutside(dialog).join("; ")));

    QStringList chain;
    for (QWidget* w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus) {
            chain.append(w->objectName());
        }
    }
    QCOMPARE(chain, tabOrder);
}

// A result equal to rank 3 keeps the buttons; one step better asks for a name.
void GmendTest::qualifying_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<int>("rank3");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("asks");
    QTest::newRow("kelvo equal") << Game::Kelvo << 500 << 500 << false;
    QTest::newRow("kelvo better") << Game::Kelvo << 500 << 501 << true;
    QTest::newRow("zindo equal") << Game::Zindo << 500 << 500 << false;
    QTest::newRow("zindo better") << Game::Zindo << 500 << 501 << true;
    QTest::newRow("morvel equal") << Game::Morvel << 90 << 90 << false;
    QTest::newRow("morvel faster") << Game::Morvel << 90 << 89 << true;
    QTest::newRow("pellik equal") << Game::Pellik << 4 << 4 << false;
    QTest::newRow("pellik better") << Game::Pellik << 4 << 5 << true;
}

void GmendTest::qualifying() {
    QFETCH(Game, game);
    QFETCH(int, rank3);
    QFETCH(int, value);
    QFETCH(bool, asks);

    const bool lower = game == Game::Morvel;
    HiScoreTable table;
    table.ranks[0] = {lower ? rank3 - 20 : rank3 + 20, "A", 1};
    table.ranks[1] = {lower ? rank3 - 10 : rank3 + 10, "B", 2};
    table.ranks[2] = {rank3, "C", 3};
    Save(game, table);
    const QByteArray before = FileBytes(game);

    GMEND* dialog = Open(game, Result(value, 7));
    if (asks) {
        VerifyNameMode(dialog);
    } else {
        VerifyButtonsMode(dialog);
    }
    QCOMPARE(FileBytes(game), before);
    QVERIFY(messages().isEmpty());
}

void GmendTest::nameEntry_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("companion");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("label3");
    QTest::addColumn<QString>("label3During");
    QTest::addColumn<QByteArray>("file");

    const std::string abc = "ABC";
    const std::string none;
    const std::string zero = Le32(0);
    QTest::newRow("kelvo") << Game::Kelvo << 500 << 42 << "500"
                           << "Score"
                           << "Score"
                           << QByteArray::fromStdString(Le32(500) + Counted(abc) + Le32(42) + zero +
                                                        Counted(none) + zero + zero +
                                                        Counted(none) + zero + Le32(146) +
                                                        Le32(500 * scorekeep::kCheckWordFactor));
    QTest::newRow("zindo") << Game::Zindo << 1234 << 42 << "1234"
                           << "Score"
                           << "HI-Score"
                           << QByteArray::fromHex(
                                  "d204000003004142432a000000"
                                  "0000000000000000000000000000000000000000"
                                  "78000000");
    QTest::newRow("morvel") << Game::Morvel << 99 << 42 << "100"
                            << "Time"
                            << "Time"
                            << QByteArray::fromStdString(
                                   Counted(abc) + Le32(42) + Le32(99) + Counted(none) + zero +
                                   Le32(36000) + Counted(none) + zero + Le32(36000) + Le32(110));
    QTest::newRow("pellik") << Game::Pellik << 7 << 42 << "7"
                            << "的中回数"
                            << "HI-Score"
                            << QByteArray::fromStdString(Le32(7) + Counted(abc) + zero +
                                                         Counted(none) + zero + Counted(none) +
                                                         Le32(110) + zero);
}

// A fresh file: the box opens empty, the typed name and the result land in the file byte for
// byte, the buttons come back and the hi-score dialog shows the new table.
void GmendTest::nameEntry() {
    QFETCH(Game, game);
    QFETCH(int, value);
    QFETCH(int, companion);
    QFETCH(QString, shown);
    QFETCH(QString, label3);
    QFETCH(QString, label3During);
    QFETCH(QByteArray, file);

    GMEND* dialog = Open(game, Result(value, companion));
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    VerifyNameMode(dialog);
    QCOMPARE(Text(dialog, "Label2"), shown);
    QCOMPARE(Text(dialog, "Label3"), label3During);
    QWidget* box = dialog->controls().widget("PNAME");
    QCOMPARE(QApplication::focusWidget(), box);

    QTest::keyClicks(box, "ABC");
    QTest::keyClick(box, Qt::Key_Return);

    QCOMPARE(FileBytes(game).toHex(' '), file.toHex(' '));
    VerifyButtonsMode(dialog);
    QCOMPARE(Text(dialog, "Label3"), label3);
    QVERIFY(TopLevel("HI_S") != nullptr);
    QVERIFY(messages().isEmpty());
    QCOMPARE(retries_ + quits_, 0);
}

void GmendTest::afterTheTableTheButtonEnterPressesHasTheFocus_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Kelvo") << Game::Kelvo << "Command2";
    QTest::newRow("Zindo") << Game::Zindo << "Command1";
    QTest::newRow("Morvel") << Game::Morvel << "Command1";
    QTest::newRow("Pellik") << Game::Pellik << "Command1";
}

// The name entered, the table comes up over the dialog; put away, it gives the keys back to the
// dialog, whatever the desktop does, to the button that Enter presses, which wears the focus mark.
void GmendTest::afterTheTableTheButtonEnterPressesHasTheFocus() {
    QFETCH(Game, game);
    QFETCH(QString, focused);
    GMEND* dialog = Open(game, Result(game == Game::Morvel ? 30 : 5, 5));
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog->controls().widget("PNAME"), Qt::Key_Return);
    QWidget* table = testsupport::WaitForWindow("HI_S");
    QVERIFY(table != nullptr);
    QVERIFY(testsupport::WaitForKeys(table));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(TopLevel("HI_S") == nullptr);

    QVERIFY(testsupport::WaitForKeys(dialog));
    QPushButton* button = dialog->controls().button(focused);
    QCOMPARE(QApplication::focusWidget(), button);
    QStyleOptionButton option;
    option.initFrom(button);
    QVERIFY(option.state & QStyle::State_HasFocus);
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(focused == "Command2" ? retries_ : quits_, 1);
}

// The box holds rank 1's name, wholly selected, so Enter at once enters that name again;
// typing replaces it, Japanese included, stored in Shift-JIS.
void GmendTest::enterAtOnceRepeatsRankOne() {
    HiScoreTable table;
    table.ranks[0] = {900, platform::ToShiftJis("げ～む"), 9};
    table.ranks[1] = {800, "B", 8};
    table.ranks[2] = {700, "C", 7};
    Save(Game::Zindo, table);

    GMEND* dialog = Open(Game::Zindo, Result(950, 11));
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    auto* box = dialog->controls().textBox("PNAME");
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), QString("げ～む"));
    QCOMPARE(box->selectedText(), QString("げ～む"));
    QTest::keyClick(box, Qt::Key_Return);

    std::optional<HiScoreTable> saved =
        scorekeep::HiScoreFile(scorekeep::RulesFor(Game::Zindo), programFolder())
            .LoadTable(nullptr);
    QVERIFY(saved.has_value());
    QCOMPARE(saved->ranks[0].rankedValue, 950);
    QCOMPARE(saved->ranks[0].nameBytes, platform::ToShiftJis("げ～む"));
    QCOMPARE(saved->ranks[0].companionValue, 11);
    QCOMPARE(saved->ranks[1].rankedValue, 900);
    QCOMPARE(saved->ranks[1].nameBytes, platform::ToShiftJis("げ～む"));
    QCOMPARE(saved->ranks[2].rankedValue, 800);
    dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        forms::Unload(w);
    }
    Drain();

    dialog = Open(Game::Zindo, Result(1000, 1));
    box = dialog->controls().textBox("PNAME");
    Type(box, "なまえ");
    QCOMPARE(box->text(), QString("なまえ"));
    QTest::keyClick(box, Qt::Key_Enter);
    const QByteArray bytes = FileBytes(Game::Zindo);
    QCOMPARE(bytes.mid(4, 8).toHex(' '),
             QByteArray::fromStdString(Counted(platform::ToShiftJis("なまえ"))).toHex(' '));
}

void GmendTest::nameIsLimitedTo12() {
    GMEND* dialog = Open(Game::Kelvo, Result(10, 1));
    QWidget* box = dialog->controls().widget("PNAME");
    QTest::keyClicks(box, "ABCDEFGHIJKLMNO");
    Type(box, "あい");
    QCOMPARE(Text(dialog, "PNAME"), QString("ABCDEFGHIJKL"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(FileBytes(Game::Kelvo).mid(4, 14), QByteArray::fromStdString(Counted("ABCDEFGHIJKL")));
}

// A name pasted with a line break is stored on one line.
void GmendTest::pastedLineBreakStaysOutOfTheName() {
    GMEND* dialog = Open(Game::Zindo, Result(10, 1));
    auto* box = dialog->controls().textBox("PNAME");
    QGuiApplication::clipboard()->setText("AB\r\nC");
    box->paste();
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(FileBytes(Game::Zindo).mid(4, 5), QByteArray::fromStdString(Counted("ABC")));
}

void GmendTest::buttons_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("retries");
    for (const auto& [name, game] : {std::pair{"kelvo", Game::Kelvo},
                                     {"zindo", Game::Zindo},
                                     {"morvel", Game::Morvel},
                                     {"pellik", Game::Pellik}}) {
        QTest::addRow("%s retry", name) << game << "Command2" << 1;
        QTest::addRow("%s quit", name) << game << "Command1" << 0;
    }
}

// Each button runs its action once and the dialog unloads itself afterwards.
void GmendTest::buttons() {
    QFETCH(Game, game);
    QFETCH(QString, button);
    QFETCH(int, retries);

    QPointer<GMEND> dialog = Open(game, NotQualifying(game));
    QTest::mouseClick(dialog->controls().widget(button), Qt::LeftButton);
    QCOMPARE(retries_, retries);
    QCOMPARE(quits_, 1 - retries);
    Drain();
    QVERIFY(dialog.isNull());
}

void GmendTest::enterAtOpening_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::KeyboardModifiers>("keypad");
    const Qt::KeyboardModifiers main = Qt::NoModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    QTest::newRow("kelvo") << Game::Kelvo << "Command2" << main;
    QTest::newRow("zindo") << Game::Zindo << "Command1" << main;
    QTest::newRow("morvel") << Game::Morvel << "Command1" << main;
    QTest::newRow("pellik") << Game::Pellik << "Command1" << main;
    QTest::newRow("kelvo keypad") << Game::Kelvo << "Command2" << keypad;
    QTest::newRow("pellik keypad") << Game::Pellik << "Command1" << keypad;
}

// Enter, on the main keys or the keypad, right after the buttons appear: a new game in Kelvo,
// the end in the other three.
void GmendTest::enterAtOpening() {
    QFETCH(Game, game);
    QFETCH(QString, focus);
    QFETCH(Qt::KeyboardModifiers, keypad);

    QPointer<GMEND> dialog = Open(game, NotQualifying(game));
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused != nullptr);
    QCOMPARE(focused->objectName(), focus);

    QTest::keyClick(focused, keypad ? Qt::Key_Enter : Qt::Key_Return, keypad);
    QCOMPARE(retries_, focus == "Command2" ? 1 : 0);
    QCOMPARE(quits_, focus == "Command1" ? 1 : 0);
    Drain();
    QVERIFY(dialog.isNull());
}

void GmendTest::kelvoWait_data() {
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("wait");
    QTest::addColumn<int>("rank3");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("writtenBack");
    QTest::addColumn<bool>("asks");
    QTest::newRow("120 under wait") << 120 << true << 118 << "119" << 119 << true;
    QTest::newRow("0 under wait") << 0 << true << 0 << "-1" << -1 << false;
    QTest::newRow("wait costs the rank") << 120 << true << 119 << "119" << 119 << false;
    QTest::newRow("no wait") << 120 << false << 119 << "120" << -1000 << true;
}

// The Wait tick costs a point: shown, ranked and handed back to the game.
void GmendTest::kelvoWait() {
    QFETCH(int, score);
    QFETCH(bool, wait);
    QFETCH(int, rank3);
    QFETCH(QString, shown);
    QFETCH(int, writtenBack);
    QFETCH(bool, asks);

    HiScoreTable table;
    table.ranks = {{{rank3 + 2, "A", 1}, {rank3 + 1, "B", 1}, {rank3, "C", 1}}};
    Save(Game::Kelvo, table);
    int back = -1000;
    GameResult result = Result(score, 3);
    result.waitTicked = wait;
    result.writeBackScore = [&back](std::int32_t s) { back = s; };
    GMEND* dialog = Open(Game::Kelvo, result);
    QCOMPARE(Text(dialog, "Label2"), shown);
    QCOMPARE(back, writtenBack);
    if (!asks) {
        VerifyButtonsMode(dialog);
        return;
    }
    VerifyNameMode(dialog);
    QTest::keyClick(dialog->controls().widget("PNAME"), Qt::Key_Return);
    std::optional<HiScoreTable> saved =
        scorekeep::HiScoreFile(scorekeep::RulesFor(Game::Kelvo), programFolder())
            .LoadTable(nullptr);
    QVERIFY(saved.has_value());
    QCOMPARE(saved->ranks[2].rankedValue, shown.toInt());
}

void GmendTest::kelvoEasyAsksNothingButCreatesTheFile() {
    QVERIFY(!QFile::exists(FilePath(Game::Kelvo)));
    GameResult result = Result(9999, 3);
    result.easyTicked = true;
    GMEND* dialog = Open(Game::Kelvo, result);
    VerifyButtonsMode(dialog);
    QCOMPARE(Text(dialog, "Label2"), QString("9999"));
    QVERIFY(QFile::exists(FilePath(Game::Kelvo)));
    QCOMPARE(FileBytes(Game::Kelvo).size(), 0);
}

// Games without a hit count up in Label7 in place of the score; the file gets the run the
// moment it beats the stored worst one; a game with hits starts the count again.
void GmendTest::pellikFailedRun() {
    HiScoreTable table;
    table.ranks = {{{9, "A", 0}, {8, "B", 0}, {7, "C", 0}}};
    table.worstFailedRun = 2;
    Save(Game::Pellik, table);
    const QByteArray stored = FileBytes(Game::Pellik);

    const auto play = [this](std::int32_t hits) {
        GMEND* dialog = Open(Game::Pellik, Result(hits));
        const QString run = Text(dialog, "Label7");
        const bool failedShown = Shown(dialog, "Label6") && Shown(dialog, "Label7") &&
                                 !Shown(dialog, "Label2") && !Shown(dialog, "Label3") &&
                                 !Shown(dialog, "Label4");
        const bool hitsShown = !Shown(dialog, "Label6") && !Shown(dialog, "Label7") &&
                               Shown(dialog, "Label2") && Shown(dialog, "Label3") &&
                               Shown(dialog, "Label4");
        QTest::mouseClick(dialog->controls().widget("Command2"), Qt::LeftButton);
        Drain();
        return std::tuple{run, failedShown, hitsShown};
    };

    QCOMPARE(play(1), std::tuple(QString("0"), false, true));
    QCOMPARE(play(0), std::tuple(QString("1"), true, false));
    QCOMPARE(play(0), std::tuple(QString("2"), true, false));
    QCOMPARE(FileBytes(Game::Pellik), stored);
    QCOMPARE(play(0), std::tuple(QString("3"), true, false));
    QCOMPARE(failedRun_.games, 3);

    std::optional<HiScoreTable> saved =
        scorekeep::HiScoreFile(scorekeep::RulesFor(Game::Pellik), programFolder())
            .LoadTable(nullptr);
    QVERIFY(saved.has_value());
    HiScoreTable expected = table;
    expected.worstFailedRun = 3;
    QCOMPARE(*saved, expected);
    QCOMPARE(saved->formatTag, 0);

    QCOMPARE(play(2), std::tuple(QString("0"), false, true));
    QCOMPARE(failedRun_.games, 0);
    QCOMPARE(retries_, 5);
}

// The 0 key on the focused quit button starts a new game; other keys there do nothing.
void GmendTest::pellikZeroKeyRetries() {
    QPointer<GMEND> dialog = Open(Game::Pellik, Result(0));
    QWidget* quit = dialog->controls().widget("Command1");
    QTest::keyClick(quit, '1');
    QTest::keyClick(quit, 'a');
    QCOMPARE(retries_ + quits_, 0);
    QTest::keyClick(quit, '0');
    QCOMPARE(retries_, 1);
    QCOMPARE(quits_, 0);
    Drain();
    QVERIFY(dialog.isNull());

    dialog = Open(Game::Zindo, NotQualifying(Game::Zindo));
    QTest::keyClick(dialog->controls().widget("Command1"), '0');
    QCOMPARE(retries_, 1);
    QVERIFY(!dialog.isNull());
}

// No close box, and the window manager's close request is refused in both modes.
void GmendTest::closeRequestRefused() {
    for (const int score : {0, 10}) {
        quits_ = 0;
        QPointer<GMEND> dialog = Open(Game::Zindo, Result(score));
        QVERIFY(!dialog->close());
        QCloseEvent event;
        QApplication::sendEvent(dialog, &event);
        Drain();
        QVERIFY(!dialog.isNull());
        QVERIFY(dialog->isVisible());
        QCOMPARE(quits_, 0);
        if (score > 0) {
            QTest::keyClick(dialog->controls().widget("PNAME"), Qt::Key_Return);
            QVERIFY(!dialog->close());
            Drain();
            QVERIFY(!dialog.isNull());
        }
        QTest::mouseClick(dialog->controls().widget("Command1"), Qt::LeftButton);
        Drain();
        QVERIFY(dialog.isNull());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            forms::Unload(w);
        }
        Drain();
    }
}

void GmendTest::unusableFile_data() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("reportsAtOpening");
    QTest::addColumn<bool>("asks");
    QTest::newRow("kelvo name entry") << Game::Kelvo << 10 << "kelvo.DAT" << 1 << true;
    QTest::newRow("pellik run of misses") << Game::Pellik << 0 << "PELLIK.DAT" << 2 << false;
}

// A hi-score file that cannot be used is reported with its name, for the load and again for
// each save; the dialog asks against an empty table. A name whose save failed stays in the box,
// and Enter saves it once the cause is gone.
void GmendTest::unusableFile() {
    QFETCH(Game, game);
    QFETCH(int, value);
    QFETCH(QString, file);
    QFETCH(int, reportsAtOpening);
    QFETCH(bool, asks);

    QVERIFY(QDir(programFolder()).mkdir(file));
    QPointer<GMEND> dialog = Open(game, Result(value, 1));
    QCOMPARE(messages().size(), reportsAtOpening);
    for (const testsupport::ShownMessage& box : messageBoxes()) {
        QVERIFY2(box.text.contains(file), qPrintable(box.text));
        // Over the dialog on screen, where the player sees what it concerns.
        QCOMPARE(box.over, dialog);
        QVERIFY(box.overShown);
    }
    if (asks) {
        VerifyNameMode(dialog);
        QWidget* box = dialog->controls().widget("PNAME");
        QTest::keyClicks(box, "Ann");
        for (int attempt = 1; attempt <= 2; ++attempt) {
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(messages().size(), reportsAtOpening + attempt);
            QVERIFY2(messages().back().contains(file), qPrintable(messages().back()));
            VerifyNameMode(dialog);
            QCOMPARE(Text(dialog, "PNAME"), QString("Ann"));
        }
        QVERIFY(TopLevel("HI_S") == nullptr);
        QVERIFY(QDir(programFolder()).rmdir(file));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(messages().size(), reportsAtOpening + 2);
        QCOMPARE(FileBytes(game).mid(4, 5), QByteArray::fromStdString(Counted("Ann")));
        QVERIFY(TopLevel("HI_S") != nullptr);
    }
    VerifyButtonsMode(dialog);
    QTest::mouseClick(dialog->controls().widget("Command2"), Qt::LeftButton);
    QCOMPARE(retries_, 1);
}

// Esc gives a name up only after its save failed: the buttons come back and nothing is kept.
void GmendTest::escapeGivesUpOnlyAFailedEntry() {
    GMEND* dialog = Open(Game::Zindo, Result(10, 1));
    QWidget* box = dialog->controls().widget("PNAME");
    QTest::keyClicks(box, "Ann");
    QTest::keyClick(box, Qt::Key_Escape);
    VerifyNameMode(dialog);
    QCOMPARE(Text(dialog, "PNAME"), QString("Ann"));

    QVERIFY(QFile::remove(FilePath(Game::Zindo)));
    QVERIFY(QDir(programFolder()).mkdir("ZINDO.DAT"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(messages().size(), 1);
    VerifyNameMode(dialog);
    QTest::keyClick(box, Qt::Key_Escape);
    VerifyButtonsMode(dialog);
    QCOMPARE(Text(dialog, "Label3"), QString("Score"));
    QVERIFY(TopLevel("HI_S") == nullptr);
    QCOMPARE(retries_ + quits_, 0);
}

VARN_WINDOW_TEST_MAIN(GmendTest)
#include "gmend_test.moc"
