// Draws the score dialogs of every game into PNG files, to look at them without a desktop:
// scorekeep_render <folder> writes each game's game-over and hi-score dialogs into that folder.
#include "common/game_rows.h"
#include "common/gmend.h"
#include "common/hi_s.h"
#include "common/hiscore_file.h"
#include "platform/core/sjis.h"
#include "platform/forms/forms.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace {

using scorekeep::Game;
using scorekeep::GameRow;

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
// Rank 3 of every sample table: a result equal to it does not enter, one better by one does.
constexpr std::int32_t kThird = 100;

struct Rendering {
    QString name;  // the picture's file name without ".png"
    // Builds the shown window on a score folder that the tool has filled with a sample file.
    std::function<QWidget*(const QString& scoreFolder)> show;
};

scorekeep::ScoreEntry Entry(std::int32_t value, const char* utf8Name, std::int32_t companion) {
    return {value, platform::ToShiftJis(utf8Name), companion};
}

// The longest names the box takes and the widest numbers a rank holds, so that clipping and the
// fitted fonts show; rank 3 leaves room for a result that enters.
scorekeep::HiScoreTable SampleTable(const GameRow& row) {
    scorekeep::HiScoreTable table;
    table.ranks = {Entry(kMost, "的中王ＡＢ１２漢字ｶﾀｶﾅ", kMost),
                   Entry(kLeast, "WWWWWWWWWWWW", kLeast), Entry(kThird, "ABCDEFGHIJKL", 0)};
    if (row.score.better == scorekeep::Better::Lower) {
        table.ranks[0].rankedValue = 1;
        table.ranks[1].rankedValue = 57;
    }
    table.worstFailedRun = kLeast;
    table.StampTable(row.score);
    return table;
}

void PutSampleFile(const GameRow& row, const QString& folder) {
    const scorekeep::HiScoreFile file(row.score, folder);
    file.SaveTable(SampleTable(row), nullptr);
}

Rendering HiScores(const GameRow& row) {
    return {QStringLiteral("hi_s_%1").arg(QString::fromUtf8(row.name)),
            [&row](const QString& folder) -> QWidget* {
                PutSampleFile(row, folder);
                const QString page = row.hiScoreDialog.rankingButton
                                         ? QStringLiteral("https://example.org/ranking")
                                         : QString();
                return scorekeep::HI_S::Show(
                    {.game = row.game, .scoreFolder = folder, .rankingUrl = page});
            }};
}

// The game-over dialog on the sample table, after a result of value.
Rendering GameOver(const GameRow& row, const char* what, std::int32_t value, bool easy) {
    return {QStringLiteral("gmend_%1_%2").arg(QString::fromUtf8(row.name), QString::fromUtf8(what)),
            [&row, value, easy](const QString& folder) -> QWidget* {
                PutSampleFile(row, folder);
                scorekeep::GameResult result;
                result.rankedValue = value;
                result.companionValue = 321;
                result.easyTicked = easy;
                return scorekeep::GMEND::Show(
                    {.game = row.game, .scoreFolder = folder, .rankingUrl = {}}, result, {});
            }};
}

// Each game's dialogs: the game-over dialog with a result that keeps the buttons and one that
// asks for a name, the steps only some games take (the Easy tick, the run of games without a
// hit), and the hi-score table.
std::vector<Rendering> Renderings() {
    std::vector<Rendering> renderings;
    for (const GameRow& row : scorekeep::kGameRows) {
        const bool lower = row.score.better == scorekeep::Better::Lower;
        renderings.push_back(GameOver(row, "buttons", kThird, false));
        renderings.push_back(GameOver(row, "name", lower ? kThird - 1 : kThird + 1, false));
        if (row.gameOver.easySkipsEntry) {
            renderings.push_back(GameOver(row, "easy", kThird + 1, true));
        }
        if (row.gameOver.countsFailedGames) {
            renderings.push_back(GameOver(row, "run", 0, false));
        }
        renderings.push_back(HiScores(row));
    }
    return renderings;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: scorekeep_render <output folder>\n";
        return 2;
    }
    platform::forms::InstallFontSubstitutes();
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral("."))) {
        err << "cannot create " << output.path() << "\n";
        return 1;
    }
    int failures = 0;
    for (const Rendering& rendering : Renderings()) {
        QTemporaryDir folder;
        QWidget* window = rendering.show(folder.path());
        QApplication::processEvents();
        const QString path = output.filePath(rendering.name + ".png");
        if (window == nullptr || !window->grab().save(path)) {
            err << "cannot write " << path << "\n";
            ++failures;
        } else {
            QTextStream(stdout) << path << "\n";
        }
        if (window != nullptr) {
            platform::forms::Unload(window);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    return failures == 0 ? 0 : 1;
}
