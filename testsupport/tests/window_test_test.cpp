// The window fixture: the run kept out of home, the records of message boxes and of the end, and
// the helpers that find, click and read the real widgets.
#include "testsupport/window_test.h"
#include "platform/forms/forms.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// A main window with one menu of two items, the second greyed, and an item of the bar itself,
// counting the clicks it gets.
class MenuWindow : public QMainWindow {
public:
    // The object names matter more than the captions here, since Find and ClickMenuItem look
    // children up by object name.
    MenuWindow() {
        setObjectName("Form1");
        QMenu* file = menuBar()->addMenu("File(&F)");
        file->setObjectName("FILE");
        for (const char* name : {"gsta", "GEND"}) {
            QAction* item = file->addAction(QString::fromLatin1(name));
            item->setObjectName(name);
            // The lambda copies the pointer name, which points at a string literal and so stays
            // valid after the loop has moved on.
            connect(item, &QAction::triggered, this, [this, name] { clicked << name; });
        }
        // findChild searches through the menu bar and the menu, and finds the item by the name
        // given in the loop above; before that loop it would give null.
        findChild<QAction*>("GEND")->setEnabled(false);
        QAction* version = menuBar()->addAction("Version");
        version->setObjectName("mver");
        connect(version, &QAction::triggered, this, [this] { clicked << "mver"; });
        auto* button = new QPushButton("Start", this);
        button->setObjectName("Command1");
        setCentralWidget(button);
    }

    // Names of the triggered items in order, so a comparison shows a missing, a doubled and a
    // misdirected click alike.
    QStringList clicked;
};

}  // namespace

// Qt Test runs each private slot as a test of its own, with init() before it and cleanup() after
// it. QObject comes first among the bases, as moc requires.
class WindowFixtureTest : public QObject, protected testsupport::WindowTest {
    Q_OBJECT

private slots:
    void init() { InitWindowTest(); }
    void cleanup() { CleanupWindowTest(); }

    void theRunKeepsOutOfHome() {
#ifdef _WIN32
        // Windows hands out the profile's own folders whatever the environment says; what the
        // run keeps to itself is the per-user registry, a key of its own without the player's
        // environment, which every player's registry holds.
        HKEY environment = nullptr;
        // Only "not found" passes: the key that stands in for HKEY_CURRENT_USER starts out empty,
        // while any other result would mean that the override is not in force.
        QCOMPARE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Environment", 0, KEY_READ, &environment),
                 LONG(ERROR_FILE_NOT_FOUND));
#else
        // RunWindowTests points HOME and the XDG folders below a temporary folder, so each
        // location must begin with the temporary path.
        const QString temporary = QDir(QDir::tempPath()).canonicalPath();
        for (const auto location :
             {QStandardPaths::HomeLocation, QStandardPaths::ConfigLocation,
              QStandardPaths::GenericDataLocation, QStandardPaths::CacheLocation}) {
            const QString path = QStandardPaths::writableLocation(location);
            QVERIFY2(path.startsWith(temporary), qPrintable(path));
        }
#endif
        QVERIFY(programFolder() != settingsFolder());
        // This has to come before PutProgramFile, which ends the emptiness of the fresh folder.
        QVERIFY(QDir(programFolder()).isEmpty());
        PutProgramFile("KELVO1.MID", "MThd");
        QFile file(programFile("KELVO1.MID"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "MThd");
    }

    void messageBoxesAndTheEndAreRecorded() {
        QWidget over;
        platform::forms::MessageBoxOk(&over, "first", "Title");
        // A message box may stand over no window; the recorder keeps it all the same, with its
        // visible flag false.
        platform::forms::MessageBoxOk(nullptr, "second");
        QCOMPARE(messages(), (QStringList{"first", "second"}));
        QCOMPARE(messageBoxes().front().over, &over);
        QCOMPARE(messageBoxes().front().title, "Title");
        // Checked before the call, so that the 1 below can only come from EndProgram. The handler
        // just counts, which lets the test go on after the "end".
        QCOMPARE(endProgramCalls(), 0);
        platform::forms::EndProgram();
        QCOMPARE(endProgramCalls(), 1);
    }

    void cleanupLeavesNoWindowBehind() {
        (new MenuWindow)->show();
        QVERIFY(testsupport::WaitForWindow("Form1") != nullptr);
        CleanupWindowTest();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
        // Sets up folders and handlers again, so that cleanup() meets the same state as after the
        // other tests.
        InitWindowTest();
    }

    void findGivesTheNamedWidgetOfItsType() {
        MenuWindow window;
        QCOMPARE(testsupport::Find<QPushButton>(&window, "Command1"), window.centralWidget());
        QCOMPARE(testsupport::Find<QAction>(&window, "gsta"), window.findChild<QAction*>("gsta"));
        // The expectation is used up by the failure that Find reports. Find is therefore called on
        // its own and its result compared afterwards: a compare that passes while the expectation
        // is still open would count as an unexpected pass.
        QEXPECT_FAIL("", "no such control", Continue);
        QPushButton* missing = testsupport::Find<QPushButton>(&window, "Command2");
        QCOMPARE(missing, nullptr);
        QEXPECT_FAIL("", "a control of another type", Continue);
        // FILE exists but is a QMenu, so the name matches and the type does not.
        QPushButton* menu = testsupport::Find<QPushButton>(&window, "FILE");
        QCOMPARE(menu, nullptr);
    }

    void clickMenuItemClicksOnlyWhatThePlayerCould() {
        // Left to cleanup(), which deletes the top-level windows.
        auto* window = new MenuWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(testsupport::ClickMenuItem(window, "gsta"));
        QCOMPARE(window->clicked, QStringList{"gsta"});
        // mver sits on the bar itself, so this takes the other path through ClickMenuItem, with
        // one click and no menu to open.
        QVERIFY(testsupport::ClickMenuItem(window, "mver"));
        QCOMPARE(window->clicked, (QStringList{"gsta", "mver"}));
        QEXPECT_FAIL("", "a greyed item takes no click", Continue);
        const bool greyed = testsupport::ClickMenuItem(window, "GEND");
        QVERIFY(!greyed);
        // The items stay enabled in themselves; only the window refuses. Both paths of
        // ClickMenuItem check this separately, hence one try with gsta and one with mver.
        window->setEnabled(false);
        QEXPECT_FAIL("", "a disabled window takes no click", Continue);
        const bool disabled = testsupport::ClickMenuItem(window, "gsta");
        QVERIFY(!disabled);
        QEXPECT_FAIL("", "a disabled window's bar takes no click", Continue);
        const bool disabledBar = testsupport::ClickMenuItem(window, "mver");
        QVERIFY(!disabledBar);
        // Still the two names from before: none of the three refused clicks reached an item.
        QCOMPARE(window->clicked, (QStringList{"gsta", "mver"}));
    }

    void pixelAtReadsWhatTheWidgetPaints() {
        QWidget panel;
        panel.resize(40, 30);
        panel.setAutoFillBackground(true);
        // Two colours in turn show that the second replaces the first. The panel is never shown,
        // as PixelAt renders it by itself.
        for (const QColor colour : {QColor(Qt::green), QColor(0xFF, 0xFF, 0x80)}) {
            platform::forms::SetBackColour(&panel, colour);
            QCOMPARE(testsupport::PixelAt(&panel, QPoint(20, 15)), colour);
        }
    }

    void layoutPropertiesNameTheControlsThatBreakThem() {
        QWidget client;
        client.resize(200, 100);
        // The parent is set before the geometry, because setParent moves a widget to the corner of
        // its new parent.
        const auto place = [&client](QWidget* widget, const char* name, QRect at) {
            widget->setParent(&client);
            widget->setObjectName(name);
            widget->setGeometry(at);
        };
        place(new QLabel("fits"), "Label1", {0, 0, 100, 30});
        place(new QLabel("a caption far too wide for its box"), "Label2", {0, 30, 40, 30});
        // Wide enough but only 4 pixels high, so it is the height that clips it.
        place(new QLabel("short"), "Label3", {0, 60, 100, 4});
        place(new QPushButton("&Start"), "Command1", {100, 0, 100, 30});
        place(new QPushButton("NEW GAME NEW GAME"), "Command2", {100, 30, 30, 30});
        // Reaches to 250 across and 110 down in a client of 200 by 100, while its short caption
        // fits its own box.
        place(new QPushButton("out"), "Command3", {150, 80, 100, 30});
        // Spread out with blanks wider than its box: whole once the blanks narrow, not before.
        auto* spread = new platform::forms::Label;
        spread->setText(QString::fromUtf8("手　　　　　　数"));
        spread->setNarrowBlanks(true);
        place(spread, "Label4", {0, 64, 40, 30});
        auto* crammed = new platform::forms::Label;
        // Seven characters remain once the single blank is left out, still too many for 40 pixels.
        crammed->setText(QString::fromUtf8("手数手数手数　数"));
        crammed->setNarrowBlanks(true);
        place(crammed, "Label5", {40, 64, 40, 30});
        auto* hidden = new QPushButton("a hidden caption far too wide");
        place(hidden, "Command4", {0, 0, 10, 10});
        // Hidden explicitly, so showing the client does not bring it up and all three layout
        // checks pass over it.
        hidden->hide();
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));

        QCOMPARE(testsupport::ControlsOutside(&client), QStringList{"Command3"});
        QStringList clipped;
        for (const QString& entry : testsupport::ClippedCaptions(&client)) {
            // An entry begins with the control's name and a blank; the rest holds measurements
            // that depend on the font.
            clipped << entry.section(' ', 0, 0);
        }
        clipped.sort();
        QCOMPARE(clipped, (QStringList{"Command2", "Label2", "Label3", "Label5"}));
        // Now the blanks count towards the width, and the same caption in the same box is clipped.
        spread->setNarrowBlanks(false);
        QVERIFY(testsupport::ClippedCaptions(&client).join(' ').contains("Label4"));
        // Labels take no focus; the buttons follow one another as they were made.
        QCOMPARE(testsupport::TabOrder(&client), (QStringList{"Command1", "Command2", "Command3"}));
        client.findChild<QWidget*>("Command2")->setEnabled(false);
        QCOMPARE(testsupport::TabOrder(&client), (QStringList{"Command1", "Command3"}));
    }
};

VARN_WINDOW_TEST_MAIN(WindowFixtureTest)
#include "window_test_test.moc"
