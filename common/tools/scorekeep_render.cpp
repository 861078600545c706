// Draws the score dialogs of every game into PNG files, to look at them without a desktop:
// scorekeep_render <folder> writes one picture per entry of kRenderings into that folder.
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

namespace {

using scorekeep::Game;

struct Rendering {
    const char* name;  // the picture's file name without ".png"
    // Builds the shown window on a program folder that the tool has filled with sample files.
    std::function<QWidget*(const QString& programFolder)> show;
};

scorekeep::ScoreEntry Entry(std::int32_t value, const char* utf8Name, std::int32_t companion) {
    return {value, platform::ToShiftJis(utf8Name), companion};
}

// The longest names the box takes and the widest numbers a rank holds, so that clipping and
// the fitted fonts show; rank 3 leaves room for a result that does not enter.
scorekeep::HiScoreTable SampleTable(Game game) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    scorekeep::HiScoreTable table;
    switch (game) {
        case Game::Kelvo:
            table.ranks = {Entry(kMost, "ケルヴォ太郎ＡＢ１２漢字", kMost),
                           Entry(9870, "ABCDEFGHIJKL", 1234), Entry(kLeast, "", kLeast)};
            break;
        case Game::Zindo:
            table.ranks = {Entry(kMost, "ＡＢＣＤＥＦＧＨＩＪＫＬ", 500),
                           Entry(kLeast, "WWWWWWWWWWWW", 0), Entry(0, "狙撃手", 321)};
            break;
        case Game::Morvel:
            table.ranks = {Entry(57, "パズル王者", 120), Entry(kMost, "ABCDEFGHIJKL", kLeast),
                           Entry(36000, "", 0)};
            break;
        case Game::Pellik:
            table.ranks = {Entry(kMost, "的中王的中王的中王的中王", 0), Entry(kLeast, "", 0),
                           Entry(0, "ｶﾀｶﾅﾃﾞｽ", 0)};
            table.worstFailedRun = kLeast;
            break;
    }
    table.StampTable(scorekeep::RulesFor(game));
    return table;
}

std::function<QWidget*(const QString&)> ShowHiScore(Game game, const char* page) {
    return [game, page](const QString& folder) -> QWidget* {
        const scorekeep::HiScoreFile file(scorekeep::RulesFor(game), folder.toStdString());
        file.SaveTable(SampleTable(game), nullptr);
        return scorekeep::HI_S::Show({.game = game, .programFolder = folder, .rankingUrl = page});
    };
}

// The game-over dialog on the sample table: a result that keeps the buttons (Kelvo's under
// Easy, Pellik's without a hit, showing the run), or one that asks for a name.
std::function<QWidget*(const QString&)> ShowGameOver(Game game, std::int32_t value, bool easy) {
    return [game, value, easy](const QString& folder) -> QWidget* {
        const scorekeep::HiScoreFile file(scorekeep::RulesFor(game), folder.toStdString());
        file.SaveTable(SampleTable(game), nullptr);
        scorekeep::GameResult result;
        result.rankedValue = value;
        result.companionValue = 321;
        result.easyTicked = easy;
        return scorekeep::GMEND::Show({.game = game, .programFolder = folder, .rankingUrl = {}},
                                      result, {});
    };
}

const Rendering kRenderings[] = {
    {"gmend_kelvo_buttons", ShowGameOver(Game::Kelvo, 123456, true)},
    {"gmend_kelvo_name", ShowGameOver(Game::Kelvo, 999999, false)},
    {"gmend_zindo_buttons", ShowGameOver(Game::Zindo, 0, false)},
    {"gmend_zindo_name", ShowGameOver(Game::Zindo, 123456, false)},
    {"gmend_morvel_buttons", ShowGameOver(Game::Morvel, 36000, false)},
    {"gmend_morvel_name", ShowGameOver(Game::Morvel, 56, false)},
    {"gmend_pellik_run", ShowGameOver(Game::Pellik, 0, false)},
    {"gmend_pellik_name", ShowGameOver(Game::Pellik, 99, false)},
    {"hi_s_kelvo", ShowHiScore(Game::Kelvo, "https://example.org/kelvo")},
    {"hi_s_zindo", ShowHiScore(Game::Zindo, "")},
    {"hi_s_morvel", ShowHiScore(Game::Morvel, "")},
    {"hi_s_pellik", ShowHiScore(Game::Pellik, "")},
};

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
    for (const Rendering& rendering : kRenderings) {
        QTemporaryDir folder;
        QWidget* window = rendering.show(folder.path());
        QApplication::processEvents();
        const QString path = output.filePath(QString::fromUtf8(rendering.name) + ".png");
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
