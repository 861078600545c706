// The hi-score dialog and its four games' variant rows.
#include "common/hi_s.h"

#include "common/fit_text.h"
#include "common/hiscore_file.h"
#include "platform/core/sjis.h"
#include "platform/forms/url_opener.h"

#include <QPointer>

#include <array>
#include <span>

namespace scorekeep {

namespace {

using platform::forms::Align;
using platform::forms::Control;
using platform::forms::FontSpec;
using platform::forms::Kind;
using platform::forms::WindowSpec;

constexpr FontSpec kLabelFont = {.family = platform::forms::kPGothic, .points = 11.25};
constexpr int kLabelHeight = 255;

constexpr Control ValueLabel(const char* name, int left, int top, int width) {
    return {.name = name,
            .kind = Kind::Label,
            .left = left,
            .top = top,
            .width = width,
            .height = kLabelHeight,
            .back = "#C0C0FF",
            .font = kLabelFont,
            .align = Align::Right,
            .singleLine = true};
}

constexpr Control CaptionLabel(const char* name, int left, int top, int width, const char* caption,
                               const char* back) {
    return {.name = name,
            .kind = Kind::Label,
            .left = left,
            .top = top,
            .width = width,
            .height = kLabelHeight,
            .caption = caption,
            .back = back,
            .font = kLabelFont,
            .align = Align::Centre};
}

constexpr Control Button(const char* name, int left, int top, int width, const char* caption) {
    return {.name = name,
            .kind = Kind::Button,
            .left = left,
            .top = top,
            .width = width,
            .height = kLabelHeight,
            .caption = caption};
}

// OK in a dialog with a close box: Esc anywhere in it does what the close box does.
constexpr Control OkClosedByEsc(int left, int top, int width) {
    Control ok = Button("Command1", left, top, width, "OK");
    ok.isCancel = true;
    return ok;
}

// OK comes first in every table: it is the first control that takes the focus.
constexpr Control kKelvoControls[] = {
    OkClosedByEsc(2160, 1560, 1095),
    Button("Command2", 120, 1560, 1935, "ランキングはこちら"),
    ValueLabel("Label2", 120, 120, 1335),
    ValueLabel("Label1", 1560, 120, 855),
    ValueLabel("Label3", 2520, 120, 735),
    ValueLabel("Label5", 120, 480, 1335),
    ValueLabel("Label4", 1560, 480, 855),
    ValueLabel("Label6", 2520, 480, 735),
    ValueLabel("Label8", 120, 840, 1335),
    ValueLabel("Label7", 1560, 840, 855),
    ValueLabel("Label9", 2520, 840, 735),
    CaptionLabel("Label10", 120, 1200, 3135, "ハイスコアランキング実施中！", "#C0FFC0"),
};

constexpr Control kZindoControls[] = {
    OkClosedByEsc(720, 1200, 1095),       ValueLabel("Label2", 120, 120, 1335),
    ValueLabel("Label1", 1560, 120, 855), ValueLabel("Label5", 120, 480, 1335),
    ValueLabel("Label4", 1560, 480, 855), ValueLabel("Label8", 120, 840, 1335),
    ValueLabel("Label7", 1560, 840, 855),
};

constexpr Control kMorvelControls[] = {
    Button("Command1", 2520, 1200, 855, "OK"),
    Button("Command2", 120, 1560, 3255, "ハイスコアランキングや最新版はココ！"),
    CaptionLabel("Label13", 120, 120, 1335, "名　前", "#FF80FF"),
    CaptionLabel("Label11", 1560, 120, 855, "タイム", "#FF80FF"),
    CaptionLabel("Label12", 2520, 120, 855, "手　数", "#FF80FF"),
    ValueLabel("Label1", 120, 360, 1335),
    ValueLabel("Label7", 1560, 360, 855),
    ValueLabel("Label4", 2520, 360, 855),
    ValueLabel("Label2", 120, 600, 1335),
    ValueLabel("Label8", 1560, 600, 855),
    ValueLabel("Label5", 2520, 600, 855),
    ValueLabel("Label3", 120, 840, 1335),
    ValueLabel("Label9", 1560, 840, 855),
    ValueLabel("Label6", 2520, 840, 855),
};

// "屈辱！" sits on the form's own colour.
constexpr Control kPellikControls[] = {
    OkClosedByEsc(105, 1200, 495),
    ValueLabel("Label2", 120, 120, 1335),
    ValueLabel("Label1", 1560, 120, 855),
    ValueLabel("Label5", 120, 480, 1335),
    ValueLabel("Label4", 1560, 480, 855),
    ValueLabel("Label8", 120, 840, 1335),
    ValueLabel("Label7", 1560, 840, 855),
    CaptionLabel("Label6", 720, 1200, 735, "屈辱！", nullptr),
    ValueLabel("Label3", 1560, 1200, 855),
};

using RankLabels = std::array<const char*, kRanks>;

// One game's dialog: its window, its controls and which labels show which field of each rank.
struct Variant {
    Game game;
    WindowSpec window;
    std::span<const Control> controls;
    RankLabels names;
    RankLabels rankedValues;
    RankLabels companions;  // none where the game's dialog does not show them
    const char* companionSuffix;
    const char* worstRunLabel;  // Pellik
    bool rankingButton;
};

constexpr const char* kCaption = "HI-SCORE";
constexpr const char* kBack = "#8080FF";

constexpr auto kVariants = std::to_array<Variant>({
    {.game = Game::Kelvo,
     .window = {.caption = kCaption,
                .clientWidth = 3360,
                .clientHeight = 1890,
                .back = kBack,
                .closeBox = true,
                .inTaskBar = false},
     .controls = kKelvoControls,
     .names = {"Label2", "Label5", "Label8"},
     .rankedValues = {"Label1", "Label4", "Label7"},
     .companions = {"Label3", "Label6", "Label9"},
     .companionSuffix = "手",
     .worstRunLabel = nullptr,
     .rankingButton = true},
    {.game = Game::Zindo,
     .window = {.caption = kCaption,
                .clientWidth = 2520,
                .clientHeight = 1545,
                .back = kBack,
                .closeBox = true,
                .inTaskBar = true},
     .controls = kZindoControls,
     .names = {"Label2", "Label5", "Label8"},
     .rankedValues = {"Label1", "Label4", "Label7"},
     .companions = {},
     .companionSuffix = "",
     .worstRunLabel = nullptr,
     .rankingButton = false},
    {.game = Game::Morvel,
     .window = {.caption = kCaption,
                .clientWidth = 3495,
                .clientHeight = 1935,
                .back = kBack,
                .closeBox = false,
                .inTaskBar = false},
     .controls = kMorvelControls,
     .names = {"Label1", "Label2", "Label3"},
     .rankedValues = {"Label7", "Label8", "Label9"},
     .companions = {"Label4", "Label5", "Label6"},
     .companionSuffix = "",
     .worstRunLabel = nullptr,
     .rankingButton = true},
    {.game = Game::Pellik,
     .window = {.caption = kCaption,
                .clientWidth = 2550,
                .clientHeight = 1545,
                .back = kBack,
                .closeBox = true,
                .inTaskBar = true},
     .controls = kPellikControls,
     .names = {"Label2", "Label5", "Label8"},
     .rankedValues = {"Label1", "Label4", "Label7"},
     .companions = {},
     .companionSuffix = "",
     .worstRunLabel = "Label3",
     .rankingButton = false},
});
static_assert(OneRowPerGame(kVariants));

const Variant& VariantFor(Game game) {
    return kVariants[GameIndex(game)];
}

QPointer<HI_S>& OpenDialog(Game game) {
    static std::array<QPointer<HI_S>, kGameCount> open;
    return open[GameIndex(game)];
}

}  // namespace

HI_S* HI_S::Show(const ScoreContext& context) {
    QPointer<HI_S>& open = OpenDialog(context.game);
    if (!open.isNull()) {
        platform::forms::ShowModeless(open);
        return open;
    }
    open = new HI_S(context);
    const QString problem = open->Form_Load();
    platform::forms::CentreOnScreen(open);
    platform::forms::ShowModeless(open);
    open->controls_.button("Command1")->setFocus();
    if (!problem.isEmpty()) {
        // Over the dialog it concerns, which shows the empty table; the game goes on.
        platform::forms::MessageBoxOk(open, problem);
    }
    return open;
}

void HI_S::Unload(Game game) {
    HI_S* open = Instance(game);
    if (open != nullptr) {
        platform::forms::Unload(open);
    }
}

HI_S* HI_S::Instance(Game game) {
    return OpenDialog(game).data();
}

HI_S::HI_S(const ScoreContext& context) : context_(context) {
    const Variant& variant = VariantFor(context.game);
    setObjectName(QStringLiteral("HI_S"));
    platform::forms::SetUpWindow(this, variant.window);
    controls_ = platform::forms::BuildControls(this, variant.controls);
    connect(controls_.button("Command1"), &QPushButton::clicked, this, &HI_S::Command1_Click);
    if (variant.rankingButton) {
        platform::forms::Button* ranking = controls_.button("Command2");
        connect(ranking, &QPushButton::clicked, this, &HI_S::Command2_Click);
        if (context.rankingUrl.trimmed().isEmpty()) {
            ranking->setEnabled(false);
            ranking->setToolTip(QStringLiteral("ランキングページが設定されていません"));
        } else if (!platform::IsWebAddress(context.rankingUrl)) {
            ranking->setEnabled(false);
            ranking->setToolTip(QStringLiteral("ランキングページのアドレスが正しくありません"));
        }
    }
}

HI_S::~HI_S() = default;

QString HI_S::Form_Load() {
    const Variant& variant = VariantFor(context_.game);
    const HiScoreFile file(RulesFor(context_.game), context_.programFolder.toStdString());
    FileError error;
    const std::optional<HiScoreTable> loaded = file.LoadTable(&error);
    QString problem;
    if (!loaded) {
        problem = QString::fromStdString(error.message.empty() ? error.path : error.message);
    }
    const HiScoreTable table = loaded.value_or(HiScoreTable{});
    // A long name or a wide number steps its font down rather than lose its beginning.
    const auto show = [this](const char* label, const QString& text) {
        FitText(controls_.label(label), text);
    };
    const QString suffix = QString::fromUtf8(variant.companionSuffix);
    for (std::size_t rank = 0; rank < table.ranks.size(); ++rank) {
        const ScoreEntry& entry = table.ranks[rank];
        show(variant.names[rank], QString::fromStdString(platform::FromShiftJis(entry.nameBytes)));
        show(variant.rankedValues[rank], QString::number(entry.rankedValue));
        if (variant.companions[rank] != nullptr) {
            show(variant.companions[rank], QString::number(entry.companionValue) + suffix);
        }
    }
    if (variant.worstRunLabel != nullptr) {
        show(variant.worstRunLabel, QString::number(table.worstFailedRun));
    }
    return problem;
}

void HI_S::Command1_Click() {
    platform::forms::Unload(this);
}

void HI_S::Command2_Click() {
    platform::OpenWebPage(context_.rankingUrl);
}

}  // namespace scorekeep
