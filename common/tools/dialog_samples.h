// The score dialogs of every game in the states a player meets them, each on a sample table that
// the tools put into a score folder of their own.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace scorekeep::tools {

struct DialogSample {
    QString name;  // "gmend_kelvo_name", "hi_s_pellik": what the tools call the sample
    // Shows the dialog on a score folder that the sample fills with its table first.
    std::function<QWidget*(const QString& scoreFolder)> show;
};

// Each game's dialogs: the game-over dialog with a result that keeps the buttons and one that
// asks for a name, the steps only some games take (the Easy tick, the run of games without a
// hit), and the hi-score table.
std::vector<DialogSample> DialogSamples();

}  // namespace scorekeep::tools
