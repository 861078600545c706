// The hi-score dialog, laid out from the game's row.
#include "common/hi_s.h"

#include "common/fit_text.h"
#include "common/game_rows.h"
#include "common/hiscore_file.h"
#include "platform/core/sjis.h"
#include "platform/forms/url_opener.h"

#include <QPointer>

#include <array>

namespace scorekeep {

namespace {

const HiSVariant& VariantFor(Game game) {
    return RowOf(game).hiScoreDialog;
}

QPointer<HI_S>& OpenDialog(Game game) {
    static std::array<QPointer<HI_S>, kGameCount> open;
    return open[GameIndex(game)];
}

}  // namespace

HI_S* HI_S::Show(const ScoreContext& context) {
    return Show(context, false);
}

HI_S* HI_S::ShowSaved(const ScoreContext& context) {
    return Show(context, true);
}

HI_S* HI_S::Show(const ScoreContext& context, bool reloadOpen) {
    QPointer<HI_S>& open = OpenDialog(context.game);
    if (!open.isNull()) {
        const QString problem = reloadOpen ? open->Form_Load() : QString();
        platform::forms::ShowModeless(open);
        open->ReportFileProblem(problem);
        return open;
    }
    open = new HI_S(context);
    const QString problem = open->Form_Load();
    platform::forms::CentreOnScreen(open);
    platform::forms::ShowModeless(open);
    open->controls_.button("Command1")->setFocus();
    open->ReportFileProblem(problem);
    return open;
}

// Over the dialog it concerns, which shows the empty table.
void HI_S::ReportFileProblem(const QString& problem) {
    if (!problem.isEmpty()) {
        platform::forms::MessageBoxOk(this, problem);
    }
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
    const HiSVariant& variant = VariantFor(context.game);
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
    const HiSVariant& variant = VariantFor(context_.game);
    const HiScoreFile file(RulesFor(context_.game), context_.scoreFolder);
    FileError error;
    const std::optional<HiScoreTable> loaded = file.LoadTable(&error);
    QString problem;
    if (!loaded) {
        problem = QString::fromStdString(error.message.empty() ? error.path : error.message);
    }
    const HiScoreTable table = loaded.value_or(HiScoreTable{});
    // A long name or a wide number steps its font down rather than lose its beginning. A name
    // steps down no further than it reads at a glance, and past that ends in "…" with the whole
    // of it in its tool tip; a number steps down as far as it must to stand whole, since one cut
    // short would read as another.
    const auto show = [this](const char* label, const QString& text,
                             double floorPoints = kFitFloorPoints) {
        FitText(controls_.label(label), text, floorPoints);
    };
    const double nameFloor = hi_s_rows::kLabelFont.points * kNameFloorShare;
    const QString suffix = QString::fromUtf8(variant.companionSuffix);
    for (std::size_t rank = 0; rank < table.ranks.size(); ++rank) {
        const ScoreEntry& entry = table.ranks[rank];
        show(variant.names[rank], QString::fromStdString(platform::FromShiftJis(entry.nameBytes)),
             nameFloor);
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
