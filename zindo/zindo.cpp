// Zindo's main window: its control table, its menu, its load step and the game flow.
#include "zindo/zindo.h"

#include "common/hi_s.h"
#include "platform/forms/application.h"
#include "zindo/pictures.h"

#include <cstdint>
#include <utility>

namespace zindo {
namespace {

namespace forms = platform::forms;
using forms::Align;
using forms::Control;
using forms::FontSpec;
using forms::Kind;

const forms::MainWindowSpec kWindow = {
    .window = {.caption = "Zindo！",
               .clientWidth = 3840,
               .clientHeight = 6330,
               .back = "#8080FF",
               .minimiseBox = true},
    .icon = &ZindoIcon,
};

// Timer1's interval at design; the load step stops it until a game starts.
constexpr int kDesignInterval = 100;

constexpr FontSpec kScoreFont{forms::kPGothic, 18};
constexpr FontSpec kPanelFont{forms::kPGothic, 9.75, true};

// Lane i's column: its target and shooter at the left, its line down the middle.
constexpr int LaneLeft(int lane) {
    return 240 + 720 * lane;
}
constexpr int LaneMiddle(int lane) {
    return 480 + 720 * lane;
}
constexpr int kShooterTop = 5880;

// What a screen reader calls each lane's target, with its height above the limit line, and its
// shooter; the player counts the lanes from 1, left to right.
constexpr const char* kTargetNames[] = {"1番の的 高さ%1", "2番の的 高さ%1", "3番の的 高さ%1",
                                        "4番の的 高さ%1", "5番の的 高さ%1"};
constexpr const char* kShooterNames[] = {"1番の発射台", "2番の発射台", "3番の発射台", "4番の発射台",
                                         "5番の発射台"};

constexpr Control Target(int lane) {
    return {.name = "tg",
            .index = lane,
            .kind = Kind::Picture,
            .left = LaneLeft(lane),
            .top = kStartTop,
            .width = 480,
            .height = 480,
            .accessibleName = kTargetNames[lane],
            .picture = &TargetPicture};
}

constexpr Control LaneLine(int lane) {
    return {.name = "Line1",
            .index = lane,
            .kind = Kind::Line,
            .left = LaneMiddle(lane),
            .top = 5760,
            .width = LaneMiddle(lane),
            .height = 600,
            .fore = "#000000"};
}

constexpr Control Shooter(int lane) {
    return {.name = "sb",
            .index = lane,
            .kind = Kind::Picture,
            .left = LaneLeft(lane),
            .top = kShooterTop,
            .width = 480,
            .height = 480,
            .accessibleName = kShooterNames[lane],
            .picture = &ShooterPicture};
}

// One row a control, as the window was designed. The score is drawn twice: ten(1) in white over
// ten(0), which lies 20 twips right and down as its grey shadow, and which a screen reader
// leaves out. The pictures lie over the lines.
// clang-format off
const Control kControls[] = {
    {.name = "Label2", .left = 120, .top = 120, .width = 855, .height = 375, .caption = "得点",
     .back = "#C0C0FF", .fore = "#000000", .font = kScoreFont, .align = Align::Centre},
    {.name = "ten", .index = 0, .left = 980, .top = 140, .width = 1455, .height = 375,
     .caption = "0", .decorative = true, .back = "#8080FF", .fore = "#C0C0C0", .font = kScoreFont,
     .align = Align::Right},
    {.name = "ten", .index = 1, .left = 960, .top = 120, .width = 1455, .height = 375,
     .caption = "0", .accessibleName = "得点 %1", .labelledBy = "Label2", .fore = "#FFFFFF",
     .font = kScoreFont, .align = Align::Right},
    {.name = "lv", .left = 2520, .top = 0, .width = 1095, .height = 255, .caption = kFirstLevelCaption,
     .back = "#C0C0FF", .fore = "#000000", .font = kPanelFont, .align = Align::Right},
    {.name = "Label3", .left = 2520, .top = 240, .width = 735, .height = 255, .caption = "残枚数",
     .back = "#C0C0FF", .font = kPanelFont, .align = Align::Centre},
    {.name = "Label1", .left = 3240, .top = 240, .width = 375, .height = 255, .caption = "500",
     .accessibleName = "残枚数 %1", .labelledBy = "Label3", .back = "#C0C0FF", .font = kPanelFont,
     .align = Align::Centre},
    Target(0), Target(1), Target(2), Target(3), Target(4),
    LaneLine(0), LaneLine(1), LaneLine(2), LaneLine(3), LaneLine(4),
    {.name = "Line2", .kind = Kind::Line, .left = 0, .top = kShooterTop, .width = 3840,
     .height = kShooterTop, .fore = "#000000", .lineWidth = 2},
    Shooter(0), Shooter(1), Shooter(2), Shooter(3), Shooter(4),
};
// clang-format on

const forms::Menu<ZindoWindow> kMenus[] = {
    {.name = "mfile",
     .caption = "File",
     .items = {{.name = "stm",
                .caption = "Start",
                .shortcut = Qt::Key_F5,
                .click = &ZindoWindow::stm_Click},
               {.name = "him", .caption = "HI-SCORE", .click = &ZindoWindow::him_Click},
               {.name = "mend", .caption = "End", .click = &ZindoWindow::mend_Click}}},
};

const QColor kLineColour(0x00, 0x00, 0x00);
const QColor kHitLineColour(0xFF, 0x00, 0x00);

}  // namespace

ZindoWindow::ZindoWindow(ZindoSetup setup) : setup_(std::move(setup)), game_(*setup_.game) {
    setObjectName("zindo");
    QWidget* client = forms::SetUpMainWindow(this, kWindow);
    controls_ = forms::BuildControls(client, kControls);
    for (int i = 0; i < kLaneCount; ++i) {
        targets_[i] = controls_.picture(forms::ControlName("tg", i));
        shooters_[i] = controls_.picture(forms::ControlName("sb", i));
        laneLines_[i] = controls_.line(forms::ControlName("Line1", i));
        connect(shooters_[i], &forms::Picture::clicked, this, [this, i] { sb_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        scoreLabels_[i] = controls_.label(forms::ControlName("ten", i));
    }
    startLabel_ = controls_.label("Label2");
    levelLabel_ = controls_.label("lv");
    shotsLeftLabel_ = controls_.label("Label1");
    connect(startLabel_, &forms::Label::clicked, this, [this] { Label2_Click(); });

    // The tick is the game's speed: at the fastest level it comes every 100 ms, on time.
    tickTimer_ = new forms::Timer(this, Qt::PreciseTimer);
    tickTimer_->setObjectName("Timer1");
    tickTimer_->setInterval(kDesignInterval);
    connect(tickTimer_, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    menus_ = forms::BuildMenuBar<ZindoWindow>(this, kMenus);
    Form_Load();
}

ZindoWindow::~ZindoWindow() = default;

ZindoWindow* ZindoWindow::Load(const ZindoSetup& setup) {
    auto* window = new ZindoWindow(setup);
    // A new game is played at once: the fresh window takes the keys from the dialog.
    forms::ShowModeless(window);
    return window;
}

void ZindoWindow::Form_Load() {
    tickTimer_->setTickInterval(0);
    if (forms::RunGuarded([this] { game_.Reset(); }, this)) {
        ShowTargets();
    }
}

scorekeep::ScoreContext ZindoWindow::Context() const {
    return {.game = scorekeep::Game::Zindo, .scoreFolder = setup_.scoreFolder, .rankingUrl = {}};
}

void ZindoWindow::ShowTargets() {
    for (int i = 0; i < kLaneCount; ++i) {
        ShowTarget(i);
    }
}

// A screen reader hears a target's height as the fall units left above the limit line: 0 on
// the line, below zero past it.
void ZindoWindow::ShowTarget(int lane) {
    const std::int32_t top = game_.targetTop[lane];
    targets_[lane]->move(forms::Twips(LaneLeft(lane)), forms::Twips(top));
    targets_[lane]->setSpokenValue(QString::number((kLimitTop - top) / kFallUnit));
}

// Everything else keeps what it shows: the shots left until the next shot, the score and the
// line colours until the next tick, the level until a level rule holds.
void ZindoWindow::Start() {
    if (!forms::RunGuarded([this] { game_.StartGame(); }, this)) {
        return;
    }
    ShowTargets();
    tickTimer_->setTickInterval(game_.tickInterval);
}

void ZindoWindow::sb_Click(int index) {
    bool taken = false;
    if (!forms::RunGuarded([this, index, &taken] { taken = game_.Shoot(index); }, this) || !taken) {
        return;
    }
    ShowTarget(index);
    shotsLeftLabel_->setText(QString::number(game_.ShotsLeft()));
    laneLines_[index]->setColour(kHitLineColour);
}

void ZindoWindow::Label2_Click() {
    Start();
}

void ZindoWindow::Timer1_Timer() {
    TickOutcome outcome = TickOutcome::Running;
    if (!forms::RunGuarded([this, &outcome] { outcome = game_.Tick(); }, this)) {
        return;
    }
    tickTimer_->setTickInterval(game_.tickInterval);
    levelLabel_->setText(QString::fromStdString(game_.levelCaption));
    if (game_.tickMoved) {
        const QString score = QString::number(game_.score);
        for (forms::Label* label : scoreLabels_) {
            label->setText(score);
        }
        for (int i = 0; i < kLaneCount; ++i) {
            laneLines_[i]->setColour(game_.laneHit[i] ? kHitLineColour : kLineColour);
        }
        ShowTargets();
    }
    if (outcome != TickOutcome::Running) {
        GameOver();
    }
}

void ZindoWindow::GameOver() {
    const ZindoResult finished = game_.Result();
    scorekeep::GameResult result;
    result.rankedValue = finished.score;
    result.companionValue = finished.shots;
    scorekeep::GameActions actions;
    ZindoGame* game = &game_;
    actions.retry =
        gameOver_.ReopenWindow([game] { game->ClearShots(); }, [setup = setup_] { Load(setup); });
    actions.quit = [] { forms::EndProgram(); };
    gameOver_.Show(
        Context(), [this] { tickTimer_->setTickInterval(0); }, std::move(result),
        std::move(actions));
}

void ZindoWindow::stm_Click() {
    Start();
}

void ZindoWindow::him_Click() {
    scorekeep::HI_S::Show(Context());
}

void ZindoWindow::mend_Click() {
    forms::EndProgram();
}

}  // namespace zindo
