// Pellik's main window: its control table, menus, load step, guesses, keys and the retry that
// keeps the window.
#include "pellik/pellik.h"

#include "common/hi_s.h"
#include "pellik/icon.h"
#include "platform/forms/application.h"
#include "platform/forms/caption_lines.h"

#include <QPointer>

#include <utility>

namespace pellik {
namespace {

namespace forms = platform::forms;
using forms::Align;
using forms::Control;
using forms::FontSpec;
using forms::Kind;

const forms::MainWindowSpec kWindow = {
    .window = {.caption = "Pellik！",
               .clientWidth = 3420,
               .clientHeight = 2775,
               .back = "#8080FF",
               .minimiseBox = true},
    .icon = &PellikIcon,
};

constexpr FontSpec Font(double points, bool bold = false) {
    return {forms::kPGothic, points, bold};
}

constexpr const char* kViolet = "#8080FF";
constexpr const char* kPale = "#C0C0FF";
// What the count shows when the program starts: the full-width zero of the design; a retry
// shows the plain digit.
constexpr const char* kFirstCount = "０";

constexpr Control GuessButton(int i, int left, const char* caption) {
    return {.name = "Command1",
            .index = i,
            .kind = Kind::Button,
            .left = left,
            .top = 120,
            .width = 975,
            .height = 975,
            .caption = caption,
            .font = Font(27.75),
            .align = Align::Centre};
}

// One row a control, as the window was designed; the three buttons lead the tab order.
// clang-format off
const Control kControls[] = {
    GuessButton(0, 120, "１"),
    GuessButton(1, 1200, "２"),
    GuessButton(2, 2280, "３"),
    {.name = "Label2", .left = 120, .top = 1200, .width = 1695, .height = 375,
     .caption = "ただいま", .back = kViolet, .font = Font(20.25, true), .align = Align::Centre},
    // The count in yellow over its olive copy 30 twips right and down, which shows as a shadow;
    // a screen reader hears the row whole from the count, and nothing of the shadow.
    {.name = "Label1", .index = 1, .left = 2280, .top = 1200, .width = 615, .height = 375,
     .caption = kFirstCount, .accessibleName = "ただいま %1 回", .labelledBy = "Label2",
     .fore = "#FFFF00", .font = Font(20.25), .singleLine = true, .over = "Label1(0)"},
    {.name = "Label1", .index = 0, .left = 2310, .top = 1230, .width = 615, .height = 345,
     .caption = kFirstCount, .decorative = true, .back = kViolet, .fore = "#C0C000",
     .font = Font(20.25), .singleLine = true},
    {.name = "Label3", .left = 2760, .top = 1200, .width = 495, .height = 375, .caption = "回",
     .back = kViolet, .font = Font(20.25)},
    {.name = "Label4", .left = 120, .top = 1680, .width = 3135, .height = 615,
     .accessibleName = "判定 %1", .back = kPale, .font = Font(26.25), .align = Align::Centre,
     .singleLine = true},
    {.name = "Label6", .left = 120, .top = 2400, .width = 615, .height = 255, .caption = "履歴",
     .back = kPale, .font = Font(12), .align = Align::Centre},
    // The history reads from its first guess; what no longer fits is cut off at the right.
    {.name = "Label5", .left = 720, .top = 2400, .width = 2535, .height = 255,
     .accessibleName = "当たりの履歴 %1", .labelledBy = "Label6", .back = kPale,
     .fore = "#000000", .font = Font(11.25), .singleLine = true},
};
// clang-format on

const forms::Menu<PELLIK> kMenus[] = {
    {.name = "MFILE",
     .caption = "FILE",
     .items = {{.name = "MHI_S", .caption = "HI-SCORE", .click = &PELLIK::MHI_S_Click},
               {.name = "MEND", .caption = "END", .click = &PELLIK::MEND_Click}}},
    {.name = "MAB", .caption = "ABOUT", .click = &PELLIK::MAB_Click},
};

}  // namespace

PELLIK::PELLIK(PellikSetup setup) : setup_(std::move(setup)), game_(*setup_.random) {
    setObjectName("PELLIK");
    QWidget* client = forms::SetUpMainWindow(this, kWindow);
    controls_ = forms::BuildControls(client, kControls);
    for (int i = 0; i < kButtons; ++i) {
        guessButtons_[i] = controls_.button(forms::ControlName("Command1", i));
        connect(guessButtons_[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        forms::SetKeyPress(guessButtons_[i],
                           [this](int& keyAscii) { Command1_KeyPress(keyAscii); });
    }
    count_ = controls_.label("Label1(1)");
    countShadow_ = controls_.label("Label1(0)");
    message_ = controls_.label("Label4");
    history_ = controls_.label("Label5");
    menus_ = forms::BuildMenuBar<PELLIK>(this, kMenus);
    Form_Load();
}

PELLIK::~PELLIK() = default;

PELLIK* PELLIK::Load(const PellikSetup& setup) {
    auto* window = new PELLIK(setup);
    window->show();
    return window;
}

// The labels keep their first captions: the full-width zero, no message, no history.
void PELLIK::Form_Load() {
    forms::RunGuarded([this] { game_.StartGame(); }, this);
}

void PELLIK::ShowCount(const QString& text) {
    count_->setText(text);
    countShadow_->setText(text);
}

void PELLIK::Command1_Click(int index) {
    Guess guess = Guess::Miss;
    if (!forms::RunGuarded([&] { guess = game_.Choose(index); }, this)) {
        return;
    }
    history_->setText(QString::fromStdString(game_.history));
    if (guess == Guess::Hit) {
        ShowCount(QString::number(game_.hits));
        message_->setText(QString::fromStdString(game_.message));
        return;
    }
    message_->setText(QString::fromStdString(game_.message));
    GameOver();
}

// The digit alone decides the guess, whichever button has the focus; no other key guesses,
// not even Space or Enter on the focused button.
void PELLIK::Command1_KeyPress(int& keyAscii) {
    const int key = keyAscii;
    keyAscii = 0;
    if (key == '1') {
        Command1_Click(0);
    }
    if (key == '2') {
        Command1_Click(1);
    }
    if (key == '3') {
        Command1_Click(2);
    }
}

void PELLIK::GameOver() {
    scorekeep::GameResult result;
    result.rankedValue = game_.Result().hits;
    scorekeep::GameActions actions;
    actions.retry = [self = QPointer<PELLIK>(this)] {
        if (self != nullptr) {
            self->Retry();
        }
    };
    actions.quit = gameOver_.UnloadWindow(true);
    gameOver_.Show(Context(), {}, std::move(result), std::move(actions));
}

void PELLIK::Retry() {
    if (!forms::RunGuarded([this] { game_.Restart(); }, this)) {
        return;
    }
    gameOver_.Resume();
    message_->setText(QString());
    history_->setText(QString());
    ShowCount(QStringLiteral("0"));
}

scorekeep::ScoreContext PELLIK::Context() const {
    scorekeep::ScoreContext context;
    context.game = scorekeep::Game::Pellik;
    context.scoreFolder = setup_.scoreFolder;
    context.failedRun = setup_.failedRun;
    return context;
}

void PELLIK::MHI_S_Click() {
    scorekeep::HI_S::Show(Context());
}

void PELLIK::MEND_Click() {
    forms::EndProgram();
}

void PELLIK::MAB_Click() {
    forms::MessageBoxOk(this, forms::JoinLines(kAboutLines, "\r\n"),
                        QString::fromUtf8(kAboutTitle));
}

}  // namespace pellik
