// The forms as a screen reader reads them on the offscreen platform: names and roles from the
// control table, decoration left out, labels related both ways, presses that click, dialogs,
// menus of a disabled window, and the hold on name changes.
#include "platform/forms/forms.h"
#include "platform/forms/main_window.h"
#include "testsupport/accessible_tree.h"
#include "testsupport/window_test.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace forms = platform::forms;
using forms::Kind;
using testsupport::ControlsInTree;
using testsupport::Face;
using testsupport::HeardNames;
using testsupport::IndistinctControls;
using testsupport::LabelledByIt;
using testsupport::LabelsOf;
using testsupport::PressAsAReader;
using testsupport::SpokenNameOf;

namespace {

// A bit of every game's table: a caption and the value it heads, a shadow, a line, cells named
// by their place, a shooter and a target, a frame of tiles and the name box with its label.
// clang-format off
const forms::Control kRows[] = {
    {.name = "Label3", .caption = "得点"},
    {.name = "Label4", .caption = "0", .accessibleName = "得点 %1", .labelledBy = "Label3"},
    {.name = "ten", .index = 0, .caption = "0", .decorative = true},
    {.name = "Line1", .index = 1, .kind = Kind::Line, .left = 0, .top = 0, .width = 600,
     .height = 0},
    {.name = "Command1", .index = 7, .kind = Kind::GraphicalButton, .caption = "0",
     .accessibleName = "左上 %1"},
    {.name = "Command1", .index = 9, .kind = Kind::GraphicalButton, .caption = "0",
     .accessibleName = "右上 %1"},
    {.name = "OK", .kind = Kind::Button, .caption = "OK"},
    {.name = "sb", .index = 0, .kind = Kind::Picture, .accessibleName = "1番の発射台"},
    {.name = "tg", .index = 0, .kind = Kind::Picture, .accessibleName = "1番の的 高さ%1"},
    {.name = "Frame1", .kind = Kind::Frame, .accessibleName = "盤面"},
    {.name = "Label1", .index = 0, .container = "Frame1", .caption = "13",
     .accessibleName = "1行1列 %1"},
    {.name = "Label5", .caption = "名前を入力"},
    {.name = "PNAME", .kind = Kind::TextBox, .labelledBy = "Label5"},
};
// clang-format on

// A game's main window with one menu item.
class GameWindow : public QMainWindow {
public:
    void stm_Click() { ++starts; }
    int starts = 0;
};

const forms::Menu<GameWindow> kMenus[] = {
    {.name = "mfile",
     .caption = "File",
     .items = {{.name = "stm", .caption = "Start", .click = &GameWindow::stm_Click}}},
};

}  // namespace

class AccessibleTest : public QObject, protected testsupport::WindowTest {
    Q_OBJECT

private slots:
    void init() {
        InitWindowTest();
        form_ = std::make_unique<QWidget>();
        forms::SetUpWindow(form_.get(),
                           {.caption = "HI-SCORE", .clientWidth = 3000, .clientHeight = 3000});
        form_->setAttribute(Qt::WA_DeleteOnClose, false);
        controls_ = forms::BuildControls(form_.get(), kRows);
        list_ = new forms::FileList(form_.get());
        list_->setObjectName("File1");
        QObject::connect(controls_.picture("sb(0)"), &forms::Picture::clicked, form_.get(),
                         [this] { ++shots_; });
        shots_ = 0;
    }
    void cleanup() {
        form_.reset();
        CleanupWindowTest();
    }

    void controlsReadAsTheirRowsSay_data();
    void controlsReadAsTheirRowsSay();
    void aNameFollowsItsCaption();
    void decorationIsLeftOutOfTheTree();
    void labelsAreRelatedBothWays();
    void aReadersPressClicksOnceItsRequestIsAnswered();
    void aControlThatTakesNoInputIgnoresAReadersPress();
    void dialogsReadAsDialogsAndMainWindowsAsWindows();
    void aDisabledWindowTakesNoMenuCommandEvenFromAReader();
    void heldNameChangesAreToldOnceWhenTheHoldEnds();

private:
    std::unique_ptr<QWidget> form_;
    forms::Controls controls_;
    forms::FileList* list_ = nullptr;
    int shots_ = 0;
};

void AccessibleTest::controlsReadAsTheirRowsSay_data() {
    testsupport::AddReadingColumns();
    const auto row = &testsupport::AddReadingRow;
    row("Label3", QAccessible::StaticText, "得点");         // a caption
    row("Label4", QAccessible::StaticText, "得点 0");       // the value it heads
    row("Command1(7)", QAccessible::PushButton, "左上 0");  // a cell
    row("OK", QAccessible::PushButton, "OK");
    row("sb(0)", QAccessible::PushButton, "1番の発射台");  // a picture that answers clicks
    row("tg(0)", QAccessible::Graphic, "1番の的 高さ");    // a picture without a value yet
    row("Frame1", QAccessible::Grouping, "盤面");
    row("Label1(0)", QAccessible::StaticText, "1行1列 13");  // a tile inside the frame
    row("PNAME", QAccessible::EditableText, "名前を入力");   // named by its label
}

void AccessibleTest::controlsReadAsTheirRowsSay() {
    testsupport::VerifyReadingRow(form_.get());
}

void AccessibleTest::aNameFollowsItsCaption() {
    controls_.button("Command1(7)")->setText("7");
    controls_.label("Label4")->setText("120");
    controls_.picture("tg(0)")->setSpokenValue("84");
    QCOMPARE(SpokenNameOf(form_.get(), "Command1(7)"), "左上 7");
    QCOMPARE(SpokenNameOf(form_.get(), "Label4"), "得点 120");
    QCOMPARE(SpokenNameOf(form_.get(), "tg(0)"), "1番の的 高さ84");
    // A name set in code wins over the row's.
    controls_.button("OK")->setAccessibleName("閉じる");
    QCOMPARE(SpokenNameOf(form_.get(), "OK"), "閉じる");
}

// The shadow, the line and the file list are nowhere in the tree, and the tree's indexes agree
// with what it holds.
void AccessibleTest::decorationIsLeftOutOfTheTree() {
    const QStringList tree = ControlsInTree(form_.get());
    for (const char* decoration : {"ten(0)", "Line1(1)", "File1"}) {
        QVERIFY2(!tree.contains(decoration), decoration);
    }
    for (const char* control : {"Label3", "Label4", "Command1(7)", "sb(0)", "Label1(0)"}) {
        QVERIFY2(tree.contains(control), control);
    }
    QAccessibleInterface* form = QAccessible::queryAccessibleInterface(form_.get());
    for (int i = 0; i < form->childCount(); ++i) {
        QCOMPARE(form->indexOfChild(form->child(i)), i);
        QCOMPARE(form->child(i)->parent(), form);
    }
    QCOMPARE(form->indexOfChild(Face(form_.get(), "ten(0)")), -1);
    QCOMPARE(IndistinctControls(form_.get()), QStringList{});
}

void AccessibleTest::labelsAreRelatedBothWays() {
    QCOMPARE(LabelsOf(form_.get(), "Label4"), QStringList{"Label3"});
    QCOMPARE(LabelledByIt(form_.get(), "Label3"), QStringList{"Label4"});
    QCOMPARE(LabelsOf(form_.get(), "PNAME"), QStringList{"Label5"});
    QCOMPARE(LabelledByIt(form_.get(), "Label5"), QStringList{"PNAME"});
    QCOMPARE(LabelsOf(form_.get(), "Command1(7)"), QStringList{});
}

// The press comes from the event loop, as a click does: the reader's request returns first.
void AccessibleTest::aReadersPressClicksOnceItsRequestIsAnswered() {
    QSignalSpy clicks(controls_.button("Command1(9)"), &QPushButton::clicked);
    QAccessibleActionInterface* actions = Face(form_.get(), "Command1(9)")->actionInterface();
    QVERIFY(actions != nullptr);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicks.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(clicks.count(), 1);

    PressAsAReader(form_.get(), "sb(0)");
    QCOMPARE(shots_, 1);
    QVERIFY(!Face(form_.get(), "tg(0)")
                 ->actionInterface()
                 ->actionNames()
                 .contains(QAccessibleActionInterface::pressAction()));
}

void AccessibleTest::aControlThatTakesNoInputIgnoresAReadersPress() {
    QSignalSpy clicks(controls_.button("OK"), &QPushButton::clicked);
    form_->setEnabled(false);
    PressAsAReader(form_.get(), "OK");
    PressAsAReader(form_.get(), "sb(0)");
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(shots_, 0);
}

void AccessibleTest::dialogsReadAsDialogsAndMainWindowsAsWindows() {
    QCOMPARE(QAccessible::queryAccessibleInterface(form_.get())->role(), QAccessible::Dialog);
    GameWindow window;
    forms::SetUpMainWindow(
        &window, {.window = {.caption = "Zindo！", .clientWidth = 3840, .clientHeight = 6330}});
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(window.centralWidget());
    QVERIFY(client->role() != QAccessible::Dialog);
}

// The item's action stays enabled with its menu out of reach: a reader can still trigger it.
void AccessibleTest::aDisabledWindowTakesNoMenuCommandEvenFromAReader() {
    GameWindow window;
    forms::SetUpMainWindow(
        &window, {.window = {.caption = "Zindo！", .clientWidth = 3840, .clientHeight = 6330}});
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    const forms::MenuActions menus = forms::BuildMenuBar<GameWindow>(&window, kMenus);
    forms::SetWindowEnabled(&window, false);
    menus.action("stm")->trigger();
    QCOMPARE(window.starts, 0);
    forms::SetWindowEnabled(&window, true);
    menus.action("stm")->trigger();
    QCOMPARE(window.starts, 1);
}

void AccessibleTest::heldNameChangesAreToldOnceWhenTheHoldEnds() {
    HeardNames heard;
    forms::Button* cell = controls_.button("Command1(7)");
    forms::Label* score = controls_.label("Label4");
    {
        const forms::HeldNameChanges outer({cell, controls_.button("Command1(9)")});
        {
            const forms::HeldNameChanges inner({cell});
            cell->setText("3");
            score->setText("5");
            cell->setText("4");
        }
        cell->setText("5");
        QCOMPARE(heard.Controls(), QStringList{"Label4"});
    }
    QCOMPARE(heard.Of("Command1(7)"), QStringList{"左上 5"});
    QCOMPARE(heard.Of("Command1(9)"), QStringList{});
    QCOMPARE(heard.Of("Label4"), QStringList{"得点 5"});
    // Once the hold is over every change is heard as it comes.
    heard.Clear();
    cell->setText("6");
    QCOMPARE(heard.Of("Command1(7)"), QStringList{"左上 6"});
}

VARN_WINDOW_TEST_MAIN(AccessibleTest)
#include "accessible_test.moc"
