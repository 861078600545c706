// Kelvo's main window: its control table, menus, load and unload steps and the game flow.
#include "kelvo/form1.h"

#include "common/hi_s.h"
#include "common/hiscore.h"
#include "kelvo/frm_about.h"
#include "kelvo/icon.h"
#include "platform/help/help.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvo {
namespace {

namespace forms = platform::forms;
using forms::Align;
using forms::Control;
using forms::FontSpec;
using forms::Kind;

constexpr const char* kApplication = "VARN";
constexpr const char* kSection = "KELVO";

// Outer size set at load, and the client area the controls were laid out in.
constexpr int kOuterWidth = 5250;
constexpr int kOuterHeight = 3675;
constexpr int kDesignClientWidth = 5130;
constexpr int kDesignClientHeight = 2985;
constexpr int kTickInterval = 1000;

constexpr FontSpec kCellFont{forms::kPGothic, 20.25};
constexpr FontSpec kHeaderFont{forms::kPMincho, 12, true, true};

// The grid stands like a numeric keypad: 7 8 9 on top, 1 2 3 at the bottom.
constexpr int kColumnLeft[] = {240, 1320, 2400};
constexpr int kRowTop[] = {2160, 1200, 240};

constexpr Control GridButton(int k) {
    return {.name = "Command1",
            .index = k,
            .kind = Kind::GraphicalButton,
            .left = kColumnLeft[(k - 1) % 3],
            .top = kRowTop[(k - 1) / 3],
            .width = 855,
            .height = 735,
            .caption = "0",
            .back = "#FFFF80",
            .font = kCellFont,
            .enabled = false};
}

// One edge of a raised frame: x1, y1, x2, y2 in the line's width and height fields.
constexpr Control Edge(int index, int x1, int y1, int x2, int y2, const char* colour) {
    return {.name = "Line1",
            .index = index,
            .kind = Kind::Line,
            .left = x1,
            .top = y1,
            .width = x2,
            .height = y2,
            .fore = colour};
}

constexpr const char* kLit = "#FFFFFF";
constexpr const char* kShade = "#000000";
constexpr int kFrameLeft = 3600;
constexpr int kFrameRight = 5040;

// One row a control, as the window was designed; the order of the rows is the tab order.
// clang-format off
const Control kControls[] = {
    GridButton(1), GridButton(2), GridButton(3),
    GridButton(4), GridButton(5), GridButton(6),
    GridButton(7), GridButton(8), GridButton(9),
    {.name = "Label1", .left = 3600, .top = 240, .width = 1455, .height = 255, .caption = "残り回数",
     .back = "#FF80FF", .fore = "#000000", .font = kHeaderFont, .align = Align::Centre},
    {.name = "Label2", .left = 3960, .top = 600, .width = 690, .height = 345, .caption = "3",
     .back = "#C0C0FF", .font = {forms::kPGothic, 14.25, true, true}, .align = Align::Centre,
     .border = true},
    {.name = "Label3", .left = 3600, .top = 1080, .width = 1455, .height = 255, .caption = "得点",
     .back = "#FF80FF", .fore = "#000000", .font = kHeaderFont, .align = Align::Centre},
    {.name = "Label4", .left = 3600, .top = 1440, .width = 1455, .height = 375, .caption = "0",
     .back = "#C0C0FF", .font = {forms::kPGothic, 15.75, true}, .align = Align::Right,
     .border = true},
    {.name = "Label7", .left = 3600, .top = 1920, .width = 1455, .height = 255, .caption = "制限時間",
     .back = "#FF80FF", .fore = "#000000", .font = kHeaderFont, .align = Align::Centre},
    {.name = "Label6", .left = 3840, .top = 2400, .width = 930, .height = 495, .caption = "10",
     .back = "#C0C0FF", .fore = "#000000", .font = {forms::kPGothic, 20.25, true, true},
     .align = Align::Centre, .border = true},
    // Raised frames round the three headers: light top and left, dark bottom and right; the
    // last header is framed twice over.
    Edge(1, kFrameLeft, 240, kFrameRight, 240, kLit),
    Edge(2, kFrameLeft, 240, kFrameLeft, 480, kLit),
    Edge(3, kFrameLeft, 480, kFrameRight, 480, kShade),
    Edge(4, kFrameRight, 240, kFrameRight, 480, kShade),
    Edge(5, kFrameLeft, 1080, kFrameRight, 1080, kLit),
    Edge(6, kFrameLeft, 1080, kFrameLeft, 1320, kLit),
    Edge(7, kFrameLeft, 1320, kFrameRight, 1320, kShade),
    Edge(8, kFrameRight, 1080, kFrameRight, 1320, kShade),
    Edge(9, kFrameLeft, 1920, kFrameRight, 1920, kLit),
    Edge(10, kFrameLeft, 1920, kFrameLeft, 2160, kLit),
    Edge(11, kFrameLeft, 2160, kFrameRight, 2160, kShade),
    Edge(12, kFrameRight, 1920, kFrameRight, 2160, kShade),
    Edge(13, kFrameLeft, 1920, kFrameRight, 1920, kLit),
    Edge(14, kFrameLeft, 1920, kFrameLeft, 2160, kLit),
    Edge(15, kFrameLeft, 2160, kFrameRight, 2160, kShade),
    Edge(16, kFrameRight, 1920, kFrameRight, 2160, kShade),
};
// clang-format on

QColor RgbColour(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

Form1::Form1(Form1Setup setup) : setup_(std::move(setup)), game_(*this, *setup_.random) {
    setObjectName("Form1");
    forms::SetWindowBoxes(this, {.minimiseBox = true});
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Kelvo");
    setWindowIcon(KelvoIcon());
    forms::SetBackColour(this, forms::Colour("#8080FF"));

    auto* client = new QWidget(this);
    client->setObjectName("client");
    forms::SetBackColour(client, forms::Colour("#8080FF"));
    setCentralWidget(client);
    controls_ = forms::BuildControls(client, kControls);
    for (int k = 1; k <= 9; ++k) {
        grid_[k] = controls_.button(forms::ControlName("Command1", k));
        connect(grid_[k], &QPushButton::clicked, this, [this, k] { Command1_Click(k); });
        forms::SetKeyPress(grid_[k], [this](int& keyAscii) { Command1_KeyPress(keyAscii); });
    }
    forms::SetKeyPress(this, [this](int& keyAscii) { Form_KeyPress(keyAscii); });
    connect(controls_.label("Label3"), &forms::Label::doubleClicked, this,
            [this] { Label3_DblClick(); });
    connect(controls_.label("Label6"), &forms::Label::doubleClicked, this,
            [this] { Label6_DblClick(); });

    File1 = new QListWidget(client);
    File1->setObjectName("File1");
    File1->setGeometry(forms::TwipsRect(3600, 600, 255, 270));
    File1->hide();
    controls_.add("File1", File1);

    KIZAMI = new QTimer(this);
    KIZAMI->setObjectName("KIZAMI");
    KIZAMI->setInterval(kTickInterval);
    connect(KIZAMI, &QTimer::timeout, this, [this] { KIZAMI_Timer(); });

    BuildMenus();
    Form_Load();
}

Form1::~Form1() = default;

Form1* Form1::Load(const Form1Setup& setup) {
    auto* form = new Form1(setup);
    forms::CentreOnScreen(form);
    form->show();
    return form;
}

void Form1::BuildMenus() {
    struct Item {
        QAction** action;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        bool checkable;
        void (Form1::*handler)();
    };
    struct Menu {
        const char* name;
        const char* caption;
        std::vector<Item> items;
    };
    const Menu menus[] = {
        {"FILE",
         "File(&F)",
         {{&gsta, "gsta", "Start(&S)", Qt::Key_F5, false, &Form1::gsta_Click},
          {&HS, "HS", "Hi-Score(&H)", Qt::CTRL | Qt::Key_H, false, &Form1::HS_Click},
          {&GEND, "GEND", "End(&E)", Qt::CTRL | Qt::Key_E, false, &Form1::GEND_Click}}},
        {"op",
         "Option(&O)",
         {{&easy, "easy", "Easy(&E)", Qt::Key_F2, true, &Form1::easy_Click},
          {&mwai, "mwai", "Wait(&W)", Qt::CTRL | Qt::Key_W, true, &Form1::mwai_Click},
          {&mmus, "mmus", "Music(&M)", Qt::CTRL | Qt::Key_M, true, &Form1::mmus_Click}}},
        {"HELP",
         "Help(&H)",
         {{&HEL, "HEL", "Help(&H)", Qt::Key_F1, false, &Form1::HEL_Click},
          {&VER, "VER", "About(&A)", Qt::CTRL | Qt::Key_A, false, &Form1::VER_Click}}},
    };
    for (const Menu& menu : menus) {
        QMenu* qmenu = menuBar()->addMenu(QString::fromUtf8(menu.caption));
        qmenu->setObjectName(menu.name);
        for (const Item& item : menu.items) {
            QAction* action = qmenu->addAction(QString::fromUtf8(item.caption));
            action->setObjectName(item.name);
            action->setShortcut(item.shortcut);
            // Qt turns a checkable item's tick over before its handler runs.
            action->setCheckable(item.checkable);
            connect(action, &QAction::triggered, this, item.handler);
            *item.action = action;
        }
    }
    // Ticks at design; the stored settings replace them at load.
    mmus->setChecked(true);
}

void Form1::Form_Load() {
    helpFilePath_ = QString::fromStdString(
        scorekeep::JoinPath(setup_.programFolder.toStdString(), "KELVO.HLP"));
    ApplyOuterSize();
    setup_.random->SeedFromClock();
    const std::vector<std::string> tunes = ListMidiFiles(setup_.programFolder.toStdString());
    for (const std::string& name : tunes) {
        File1->addItem(QString::fromStdString(name));
    }
    if (File1->count() > 0) {
        const double r = setup_.random->Next();
        const int count = File1->count();
        const int chosen = std::min(static_cast<int>(std::floor(count * r)), count - 1);
        setup_.music->OpenMidi(scorekeep::JoinPath(setup_.programFolder.toStdString(),
                                                   File1->item(chosen)->text().toStdString()));
    } else {
        mmus->setEnabled(false);
    }
    SetKizamiInterval(0);
    RunGame([this] { game_.ResetOnLoad(); });
    easy->setChecked(false);
    const platform::SettingsStore& store = setup_.settings;
    mwai->setChecked(store.GetBoolSetting(kApplication, kSection, "Wait", false));
    mmus->setChecked(store.GetBoolSetting(kApplication, kSection, "MUSIC", true));
    easy->setChecked(store.GetBoolSetting(kApplication, kSection, "easy", false));
    game_.waitOn = mwai->isChecked();
    game_.easyOn = easy->isChecked();
}

void Form1::Form_Unload() {
    const platform::SettingsStore& store = setup_.settings;
    store.SaveBoolSetting(kApplication, kSection, "Wait", mwai->isChecked());
    store.SaveBoolSetting(kApplication, kSection, "MUSIC", mmus->isChecked());
    store.SaveBoolSetting(kApplication, kSection, "easy", easy->isChecked());
    setup_.music->StopMidi();
}

// The outer size covers the title bar and the borders too, which the window system draws
// around this widget. Where they are taller than the design expected, the client area keeps
// its design size below the menu bar, so that no control is cut off.
void Form1::ApplyOuterSize() {
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    QSize size = forms::TwipsSize(kOuterWidth, kOuterHeight) -
                 QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize design = forms::TwipsSize(kDesignClientWidth, kDesignClientHeight);
    size = size.expandedTo(QSize(design.width(), design.height() + menuBar()->sizeHint().height()));
    setFixedSize(size);
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    ApplyOuterSize();
}

void Form1::SetKizamiInterval(int milliseconds) {
    if (milliseconds == 0) {
        KIZAMI->stop();
        return;
    }
    KIZAMI->start(milliseconds);
}

scorekeep::ScoreContext Form1::Context() const {
    return {scorekeep::Game::Kelvo, setup_.programFolder, setup_.rankingUrl};
}

bool Form1::RunGame(const std::function<void()>& operation) {
    ++gameDepth_;
    const bool ran = scorekeep::GuardOverflow(this, operation);
    --gameDepth_;
    if (!ran) {
        return false;
    }
    if (gameDepth_ == 0 && closePending_) {
        closePending_ = false;
        forms::Unload(this);
        return false;
    }
    return true;
}

void Form1::ShowCell(int k, std::int32_t value) {
    GridButton(k)->setText(QString::number(value));
}

// Every round paints all nine cells back to normal; only those that were lit need a new palette.
void Form1::SetCellColour(int k, std::uint32_t rgb) {
    const QColor colour = RgbColour(rgb);
    if (GridButton(k)->backColour() != colour) {
        GridButton(k)->setBackColour(colour);
    }
}

void Form1::ShowPressesLeft(int value) {
    controls_.label("Label2")->setText(QString::number(value));
}

void Form1::ShowScore(std::int32_t value) {
    controls_.label("Label4")->setText(QString::number(value));
}

void Form1::ShowCountdown(std::int32_t value) {
    controls_.label("Label6")->setText(QString::number(value));
}

// The round holds the grid on screen while the window stays painted and answers the desktop.
// Clicks and keys made meanwhile wait in the queue until the whole cascade is over; the
// countdown's ticks are passed over and a close waits as well (RunGame).
void Form1::Pause(int milliseconds) {
    // Paints what the round changed and puts it on screen before the hold; the rest of the
    // window is already there, so the menu bar and the unchanged cells are not drawn again.
    QEvent flush(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(this, &flush);
    if (pauseObserver_) {
        pauseObserver_(milliseconds);
    }
    QEventLoop hold;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &hold, &QEventLoop::quit);
    hold.exec(QEventLoop::ExcludeUserInputEvents);
}

void Form1::GameOver() {
    const QPointer<Form1> self(this);
    scorekeep::GameResult result;
    result.rankedValue = game_.score;
    result.companionValue = game_.moves;
    result.waitTicked = mwai->isChecked();
    result.easyTicked = easy->isChecked();
    result.writeBackScore = [self](std::int32_t score) {
        if (self != nullptr) {
            self->game_.score = score;
        }
    };
    scorekeep::GameActions actions;
    actions.retry = gameOver_.ReopenWindow({}, [setup = setup_] { Load(setup); });
    actions.quit = gameOver_.UnloadWindow(false);
    gameOver_.Show(
        Context(), [this] { SetKizamiInterval(0); }, std::move(result), std::move(actions));
}

void Form1::Start() {
    easy->setEnabled(false);
    SetKizamiInterval(kTickInterval);
    for (int k = 1; k <= 9; ++k) {
        GridButton(k)->setEnabled(true);
    }
    if (easy->isChecked()) {
        SetKizamiInterval(0);
    }
    if (!RunGame([this] { game_.StartGame(); })) {
        return;
    }
    if (mmus->isChecked()) {
        setup_.music->PlayMidi();
    }
}

void Form1::Command1_Click(int index) {
    RunGame([this, index] { game_.PressCell(static_cast<std::int16_t>(index)); });
}

// Whichever grid button has the focus, a digit key presses the cell of that digit.
void Form1::Command1_KeyPress(int& keyAscii) {
    if (keyAscii >= '1' && keyAscii <= '9') {
        Command1_Click(keyAscii - '0');
    }
}

// The window hears a key only while no grid button holds the focus: 0 then starts a game.
void Form1::Form_KeyPress(int& keyAscii) {
    if (keyAscii == '0') {
        Start();
    }
}

void Form1::KIZAMI_Timer() {
    if (gameDepth_ > 0) {
        return;
    }
    RunGame([this] { game_.TickCountdown(); });
}

void Form1::Label3_DblClick() {
    QWidget* score = controls_.widget("Label4");
    score->setVisible(!score->isVisible());
}

void Form1::Label6_DblClick() {
    Start();
}

void Form1::gsta_Click() {
    Start();
}

void Form1::HS_Click() {
    scorekeep::HI_S::Show(Context());
}

void Form1::GEND_Click() {
    scorekeep::HI_S::Unload(scorekeep::Game::Kelvo);
    forms::Unload(this);
    forms::EndProgram();
}

void Form1::easy_Click() {
    game_.easyOn = easy->isChecked();
}

void Form1::mwai_Click() {
    game_.waitOn = mwai->isChecked();
}

void Form1::mmus_Click() {
    if (mmus->isChecked()) {
        setup_.music->PlayMidi();
    } else {
        setup_.music->StopMidi();
    }
}

void Form1::HEL_Click() {
    platform::ShowHelp(this, helpFilePath_);
}

void Form1::VER_Click() {
    frmAbout::Show();
}

void Form1::closeEvent(QCloseEvent* event) {
    if (gameDepth_ > 0) {
        closePending_ = true;
        event->ignore();
        return;
    }
    if (!unloaded_) {
        unloaded_ = true;
        Form_Unload();
    }
    QMainWindow::closeEvent(event);
}

}  // namespace kelvo
