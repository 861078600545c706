// The about box: its control table, the texts it loads and its one-at-a-time showing.
#include "kelvo/frm_about.h"

#include "common/free_software.h"
#include "kelvo/icon.h"
#include "platform/forms/caption_lines.h"
#include "platform/forms/main_window.h"

#include <QCloseEvent>
#include <QLabel>

#include <array>

namespace kelvo {
namespace {

using platform::forms::Align;
using platform::forms::CaptionLines;
using platform::forms::Control;
using platform::forms::JoinLines;
using platform::forms::Kind;

constexpr const char* kPGothic = platform::forms::kPGothic;

// The box's own lines, as the player reads them; each label shows one line per row.
// clang-format off
constexpr std::array<const char*, 5> kDescription = {
    "数字並べゲーム",
    "",
    "プログラム　Kelvo 制作チーム",
    "",
    "音楽・ヘルプ　Kelvo 制作チーム",
};
constexpr std::array<const char*, 4> kDisclaimer = {
    scorekeep::kFreeSoftwareLine,
    "使用によって生じた損害について、作者は責任を負いません。",
    "ご意見・ご連絡は配布元までお寄せください。",
    "最新版は配布元でご確認ください。",
};
// clang-format on

const platform::forms::WindowSpec kWindow = {
    .caption = "ﾊﾞｰｼﾞｮﾝ情報",
    .clientWidth = 5730,
    .clientHeight = 4230,
    .back = "#8080FF",
    .closeBox = true,
    .minimiseBox = false,
    .maximiseBox = false,
    .inTaskBar = false,
};

// picIcon (240,120, 540 × 540) is a picture, which the table does not build; see Form_Load.
constexpr int kIconLeft = 240;
constexpr int kIconTop = 120;
constexpr int kIconSize = 540;

// One row a control, as the about box's table reads. lblDisclaimer takes the window's P-Gothic a
// little under its usual 9 points, so that its four lines fit the label with the substitute
// font's taller line spacing.
// clang-format off
const std::array<Control, 7> kControls = {{
    {.name = "lblTitle", .kind = Kind::Label, .left = 1080, .top = 120, .width = 3975,
     .height = 435, .caption = "Kelvo（ケルヴォ）", .back = "#80FFFF", .fore = "#000000",
     .font = {kPGothic, 20.25}, .align = Align::Right},
    {.name = "lblVersion", .kind = Kind::Label, .left = 3960, .top = 720, .width = 1095,
     .height = 255, .caption = "Ver 1.46", .back = "#FFFF80", .font = {kPGothic, 12}, .align = Align::Centre},
    {.name = "lblDescription", .kind = Kind::Label, .left = 1080, .top = 1080, .width = 3975,
     .height = 1455, .back = "#C0C0FF", .fore = "#000000", .font = {kPGothic, 12}},
    {.name = "Line1", .index = 1, .kind = Kind::Line, .left = 120, .top = 2622, .width = 5684,
     .height = 2622, .fore = "#808080"},
    {.name = "Line1", .index = 0, .kind = Kind::Line, .left = 120, .top = 2640, .width = 5669,
     .height = 2640, .fore = "#FFFFFF", .lineWidth = 2},
    {.name = "lblDisclaimer", .kind = Kind::Label, .left = 240, .top = 2880, .width = 5415,
     .height = 735, .back = "#C0C0FF", .fore = "#000000", .font = {kPGothic, 8.25}},
    {.name = "cmdOK", .kind = Kind::Button, .left = 2160, .top = 3720, .width = 1335,
     .height = 375, .caption = "OK", .isDefault = true, .isCancel = true},
}};
// clang-format on

frmAbout* openBox = nullptr;

}  // namespace

frmAbout* frmAbout::Show() {
    if (openBox == nullptr) {
        openBox = new frmAbout();
        platform::forms::CentreOnScreen(openBox);
    }
    platform::forms::ShowModeless(openBox);
    return openBox;
}

frmAbout* frmAbout::Current() {
    return openBox;
}

frmAbout::frmAbout() {
    setObjectName(QStringLiteral("frmAbout"));
    platform::forms::SetUpWindow(this, kWindow);
    setWindowIcon(platform::forms::ProgramIcon(KelvoIcon));
    controls_ = platform::forms::BuildControls(this, kControls);
    connect(controls_.button(QStringLiteral("cmdOK")), &QPushButton::clicked, this,
            &frmAbout::cmdOK_Click);
    Form_Load();
}

frmAbout::~frmAbout() {
    if (openBox == this) {
        openBox = nullptr;
    }
}

void frmAbout::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A box on its way out is not brought back: the next About loads a new one.
    if (event->isAccepted() && openBox == this) {
        openBox = nullptr;
    }
}

void frmAbout::Form_Load() {
    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picIcon->setAlignment(Qt::AlignCenter);
    picIcon->setPixmap(KelvoIconPixmap());
    picIcon->setGeometry(platform::forms::TwipsRect(kIconLeft, kIconTop, kIconSize, kIconSize));
    // The title beside it names the game; a screen reader passes the picture by.
    platform::forms::SetDecorative(picIcon);
    controls_.add(picIcon->objectName(), picIcon);

    // Joined as the box's captions are written, a carriage return between lines.
    controls_.label(QStringLiteral("lblDescription"))
        ->setText(CaptionLines(JoinLines(kDescription, "\r")));
    controls_.label(QStringLiteral("lblDisclaimer"))
        ->setText(CaptionLines(JoinLines(kDisclaimer, "\r")));
}

void frmAbout::cmdOK_Click() {
    platform::forms::Unload(this);
}

}  // namespace kelvo
