// Pellik's main window under test: loaded over the test's program folder, its scripted prizes and
// its own run of games without a hit, and played through its real buttons.
#pragma once

#include "common/game_over_rules.h"
#include "common/gmend.h"
#include "pellik/pellik.h"
#include "testsupport/main_window_fixture.h"

#include <QPushButton>
#include <QWidget>

#include <string>

namespace pellik::testing {

// Scripted draws that put the prize on button 0, 1 or 2.
inline constexpr double kOn[] = {0.1, 0.5, 0.9};

// The base of a PELLIK test class (beside QObject): call InitPellikTest() from init() and
// CleanupPellikTest() from cleanup().
class PellikFixture : protected testsupport::MainWindowFixture<PELLIK> {
protected:
    void InitPellikTest();
    void CleanupPellikTest();

    // A fresh window with the first prize behind the button the draw firstPrize puts it, shown
    // and active.
    PELLIK* Load(double firstPrize);
    QPushButton* Button(int i) const;
    // A click on Command1(i); for a hit, Hit scripts where the next prize goes first.
    void Click(int i);
    void Hit(int i, double nextPrize);
    QWidget* Dialog(const char* name) const;
    // The game-over dialog the last miss opened, once it has the keyboard.
    scorekeep::GMEND* GameOverDialog() const;
    std::string FileBytes() const;

    scorekeep::FailedGameRun run_;
};

}  // namespace pellik::testing
