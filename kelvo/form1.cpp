// Kelvo's main window: its control table, menus, load and unload steps and the game flow.
#include "kelvo/form1.h"

#include "common/hi_s.h"
#include "kelvo/frm_about.h"
#include "kelvo/icon.h"
#include "platform/files/paths.h"
#include "platform/forms/application.h"
#include "platform/help/help.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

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

constexpr int kTickInterval = 1000;

// The client area below the menu bar is the one the controls were laid out in; the outer size
// follows from the bar and the frame of the desktop.
const forms::MainWindowSpec kWindow = {
    .window = {.caption = "Kelvo",
               .clientWidth = 5130,
               .clientHeight = 2985,
               .back = "#8080FF",
               .minimiseBox = true},
    .icon = &KelvoIcon,
};

constexpr FontSpec kCellFont{forms::kPGothic, 20.25};
constexpr FontSpec kHeaderFont{forms::kPMincho, 12, true, true};

// The grid stands like a numeric keypad: 7 8 9 on top, 1 2 3 at the bottom.
constexpr int kColumnLeft[] = {240, 1320, 2400};
constexpr int kRowTop[] = {2160, 1200, 240};

// What a screen reader calls cell k: its place on the keypad, then the digit it shows.
// clang-format off
constexpr const char* kCellNames[] = {
    "",
    "左下 %1", "下 %1",   "右下 %1",
    "左 %1",   "中央 %1", "右 %1",
    "左上 %1", "上 %1",   "右上 %1",
};
// clang-format on

constexpr Control GridButton(int k) {
    return {.name = "Command1",
            .index = k,
            .kind = Kind::GraphicalButton,
            .left = kColumnLeft[(k - 1) % 3],
            .top = kRowTop[(k - 1) / 3],
            .width = 855,
            .height = 735,
            .caption = "0",
            .accessibleName = kCellNames[k],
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
     .accessibleName = "残り回数 %1", .labelledBy = "Label1", .back = "#C0C0FF",
     .font = {forms::kPGothic, 14.25, true, true}, .align = Align::Centre, .border = true},
    {.name = "Label3", .left = 3600, .top = 1080, .width = 1455, .height = 255, .caption = "得点",
     .back = "#FF80FF", .fore = "#000000", .font = kHeaderFont, .align = Align::Centre},
    {.name = "Label4", .left = 3600, .top = 1440, .width = 1455, .height = 375, .caption = "0",
     .accessibleName = "得点 %1", .labelledBy = "Label3", .back = "#C0C0FF",
     .font = {forms::kPGothic, 15.75, true}, .align = Align::Right, .border = true},
    {.name = "Label7", .left = 3600, .top = 1920, .width = 1455, .height = 255, .caption = "制限時間",
     .back = "#FF80FF", .fore = "#000000", .font = kHeaderFont, .align = Align::Centre},
    {.name = "Label6", .left = 3840, .top = 2400, .width = 930, .height = 495, .caption = "10",
     .accessibleName = "制限時間 %1", .labelledBy = "Label7", .back = "#C0C0FF",
     .fore = "#000000", .font = {forms::kPGothic, 20.25, true, true}, .align = Align::Centre,
     .border = true},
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

// The menus as the window was designed; the stored settings replace the ticks at load.
const forms::Menu<Form1> kMenus[] = {
    {.name = "FILE",
     .caption = "File(&F)",
     .items = {{.name = "gsta",
                .caption = "Start(&S)",
                .shortcut = Qt::Key_F5,
                .click = &Form1::gsta_Click},
               {.name = "HS",
                .caption = "Hi-Score(&H)",
                .shortcut = Qt::CTRL | Qt::Key_H,
                .click = &Form1::HS_Click},
               {.name = "GEND",
                .caption = "End(&E)",
                .shortcut = Qt::CTRL | Qt::Key_E,
                .click = &Form1::GEND_Click}}},
    {.name = "op",
     .caption = "Option(&O)",
     .items = {{.name = "easy",
                .caption = "Easy(&E)",
                .shortcut = Qt::Key_F2,
                .checkable = true,
                .click = &Form1::easy_Click},
               {.name = "mwai",
                .caption = "Wait(&W)",
                .shortcut = Qt::CTRL | Qt::Key_W,
                .checkable = true,
                .click = &Form1::mwai_Click},
               {.name = "mmus",
                .caption = "Music(&M)",
                .shortcut = Qt::CTRL | Qt::Key_M,
                .checkable = true,
                .tickedAtDesign = true,
                .click = &Form1::mmus_Click}}},
    {.name = "HELP",
     .caption = "Help(&H)",
     .items = {{.name = "HEL",
                .caption = "Help(&H)",
                .shortcut = Qt::Key_F1,
                .click = &Form1::HEL_Click},
               {.name = "VER",
                .caption = "About(&A)",
                .shortcut = Qt::CTRL | Qt::Key_A,
                .click = &Form1::VER_Click}}},
};

}  // namespace

Form1::Form1(Form1Setup setup) : setup_(std::move(setup)), game_(*this, *setup_.random) {
    setObjectName("Form1");
    QWidget* client = forms::SetUpMainWindow(this, kWindow);
    controls_ = forms::BuildControls(client, kControls);
    for (int k = 1; k <= 9; ++k) {
        grid_[k] = controls_.button(forms::ControlName("Command1", k));
        connect(grid_[k], &QPushButton::clicked, this, [this, k] { Command1_Click(k); });
        forms::SetKeyPress(grid_[k], [this](int& keyAscii) { Command1_KeyPress(keyAscii); });
    }
    pressesLabel_ = controls_.label("Label2");
    scoreHeader_ = controls_.label("Label3");
    scoreLabel_ = controls_.label("Label4");
    countdownLabel_ = controls_.label("Label6");
    forms::SetKeyPress(this, [this](int& keyAscii) { Form_KeyPress(keyAscii); });
    connect(scoreHeader_, &forms::Label::doubleClicked, this, [this] { Label3_DblClick(); });
    connect(countdownLabel_, &forms::Label::doubleClicked, this, [this] { Label6_DblClick(); });

    tuneList_ = new forms::FileList(client);
    tuneList_->setObjectName("File1");
    tuneList_->setGeometry(forms::TwipsRect(3600, 600, 255, 270));
    controls_.add("File1", tuneList_);

    countdownTimer_ = new QTimer(this);
    countdownTimer_->setObjectName("KIZAMI");
    countdownTimer_->setInterval(kTickInterval);
    connect(countdownTimer_, &QTimer::timeout, this, [this] { KIZAMI_Timer(); });

    BuildMenus();
    Form_Load();
}

Form1::~Form1() = default;

Form1* Form1::Load(const Form1Setup& setup) {
    auto* form = new Form1(setup);
    form->show();
    return form;
}

void Form1::BuildMenus() {
    menus_ = forms::BuildMenuBar<Form1>(this, kMenus);
    easyItem_ = menus_.action("easy");
    waitItem_ = menus_.action("mwai");
    musicItem_ = menus_.action("mmus");
}

void Form1::Form_Load() {
    helpFilePath_ = platform::JoinPath(setup_.dataFolder, QStringLiteral("KELVO.HLP"));
    // The window's size is its description's: the designed client area below the menu bar.
    setup_.random->SeedFromClock();
    QStringList tunes;
    for (const std::string& name : ListMidiFiles(setup_.dataFolder.toStdString())) {
        tunes << QString::fromStdString(name);
    }
    tuneList_->setNames(tunes);
    if (tuneList_->count() > 0) {
        const double r = setup_.random->Next();
        const int count = tuneList_->count();
        const int chosen = std::min(static_cast<int>(std::floor(count * r)), count - 1);
        setup_.music->OpenMidi(
            platform::JoinPath(setup_.dataFolder, tuneList_->item(chosen)).toStdString());
    } else {
        musicItem_->setEnabled(false);
    }
    SetKizamiInterval(0);
    RunGame([this] { game_.ResetOnLoad(); });
    easyItem_->setChecked(false);
    // Read once here and written once at unload, however large the player's settings file is.
    settings_ = setup_.settings.Load(kApplication, kSection);
    waitItem_->setChecked(settings_.GetBoolSetting("Wait", false));
    musicItem_->setChecked(settings_.GetBoolSetting("MUSIC", true));
    easyItem_->setChecked(settings_.GetBoolSetting("easy", false));
    game_.waitOn = waitItem_->isChecked();
    game_.easyOn = easyItem_->isChecked();
}

void Form1::Form_Unload() {
    settings_.SaveBoolSetting("Wait", waitItem_->isChecked());
    settings_.SaveBoolSetting("MUSIC", musicItem_->isChecked());
    settings_.SaveBoolSetting("easy", easyItem_->isChecked());
    setup_.settings.Store(settings_);
    setup_.music->StopMidi();
}

void Form1::SetKizamiInterval(int milliseconds) {
    if (milliseconds == 0) {
        countdownTimer_->stop();
        return;
    }
    countdownTimer_->start(milliseconds);
}

scorekeep::ScoreContext Form1::Context() const {
    return {scorekeep::Game::Kelvo, setup_.scoreFolder, setup_.rankingUrl};
}

bool Form1::RunGame(const std::function<void()>& operation) {
    bool ran = false;
    {
        // A screen reader hears each cell once, as the operation leaves it, not every round
        // of a cascade.
        const forms::HeldNameChanges cells(QList<QWidget*>(grid_.begin() + 1, grid_.end()));
        ++gameDepth_;
        ran = forms::RunGuarded(operation, this);
        --gameDepth_;
    }
    if (!ran) {
        return false;
    }
    if (gameDepth_ == 0 && closePending_) {
        closePending_ = false;
        forms::Unload(this);
        return false;
    }
    if (gameDepth_ == 0) {
        RunWaitingSteps();
    }
    return true;
}

bool Form1::WaitIfBusy(std::function<void()> step) {
    if (gameDepth_ == 0) {
        return false;
    }
    waiting_.push_back(std::move(step));
    return true;
}

void Form1::RunWaitingSteps() {
    while (!waiting_.empty()) {
        const std::function<void()> step = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        step();
    }
}

void Form1::ShowCell(int k, std::int32_t value) {
    grid_[k]->setText(QString::number(value));
}

// Every round paints all nine cells back to normal; only those that were lit need a new palette.
void Form1::SetCellColour(int k, std::uint32_t rgb) {
    const QColor colour = forms::RgbColour(rgb);
    if (grid_[k]->backColour() != colour) {
        grid_[k]->setBackColour(colour);
    }
}

void Form1::ShowPressesLeft(int value) {
    pressesLabel_->setText(QString::number(value));
}

void Form1::ShowScore(std::int32_t value) {
    scoreLabel_->setText(QString::number(value));
}

void Form1::ShowCountdown(std::int32_t value) {
    countdownLabel_->setText(QString::number(value));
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
    result.waitTicked = waitItem_->isChecked();
    result.easyTicked = easyItem_->isChecked();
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
    if (WaitIfBusy([this] { Start(); })) {
        return;
    }
    easyItem_->setEnabled(false);
    SetKizamiInterval(kTickInterval);
    for (int k = 1; k <= 9; ++k) {
        grid_[k]->setEnabled(true);
    }
    if (easyItem_->isChecked()) {
        SetKizamiInterval(0);
    }
    if (!RunGame([this] { game_.StartGame(); })) {
        return;
    }
    if (musicItem_->isChecked()) {
        setup_.music->PlayMidi();
    }
}

void Form1::Command1_Click(int index) {
    // Clicked again once the cascade is over: a window that the cascade ended ignores it then.
    if (WaitIfBusy([this, index] { grid_[index]->click(); })) {
        return;
    }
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
    scoreLabel_->setVisible(!scoreLabel_->isVisible());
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
    game_.easyOn = easyItem_->isChecked();
}

void Form1::mwai_Click() {
    game_.waitOn = waitItem_->isChecked();
}

void Form1::mmus_Click() {
    if (musicItem_->isChecked()) {
        setup_.music->PlayMidi();
    } else {
        setup_.music->StopMidi();
    }
}

// The help belongs to the program, not to this window: NEW GAME replaces the window, and the
// page the player is reading stays open. It never keeps the program running on its own.
void Form1::HEL_Click() {
    platform::ShowHelp(nullptr, helpFilePath_);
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
