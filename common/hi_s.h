// The hi-score dialog HI_S: one game's top-three table, with the ranking-page button where the
// game has one.
#pragma once

#include "common/score_context.h"
#include "platform/forms/forms.h"

#include <QWidget>

namespace scorekeep {

// The smallest a long name steps down to, as a share of the table's font size.
inline constexpr double kNameFloorShare = 0.75;

class HI_S : public QWidget {
    Q_OBJECT
public:
    // Opens the game's dialog without blocking and loads the table into it; one already open is
    // brought to the front and keeps what it shows.
    static HI_S* Show(const ScoreContext& context);
    // The same after a name was saved: one already open reads the file again, so that the
    // player sees the name just entered.
    static HI_S* ShowSaved(const ScoreContext& context);
    // Closes the game's dialog if it is open.
    static void Unload(Game game);
    // The game's open dialog, or nothing.
    static HI_S* Instance(Game game);

    ~HI_S() override;

    Game game() const { return context_.game; }
    const platform::forms::Controls& controls() const { return controls_; }

    void Command1_Click();
    void Command2_Click();

private:
    explicit HI_S(const ScoreContext& context);
    static HI_S* Show(const ScoreContext& context, bool reloadOpen);

    // Fills the labels from the file; gives what went wrong with it, or nothing.
    QString Form_Load();
    // Tells what went wrong with the file over the dialog it concerns; the game goes on.
    void ReportFileProblem(const QString& problem);

    ScoreContext context_;
    platform::forms::Controls controls_;
};

}  // namespace scorekeep
