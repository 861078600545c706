// Morvel's main window under test: loaded over the test's program folder, a game of the test's
// own and a scripted random source, and read back through its controls' names.
#pragma once

#include "morvel/model/morvel_game.h"
#include "morvel/morvelmain.h"
#include "platform/forms/forms.h"
#include "testsupport/main_window_fixture.h"
#include "testsupport/scripted_random.h"

#include <QAction>
#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace morvel::testing {

// The 25 numbers in reading order.
using Board = std::array<int, kCellCount>;

inline Board Solved() {
    Board board{};
    for (int k = 0; k < kCellCount; ++k) {
        board[k] = k + 1;
    }
    return board;
}

// Another even arrangement, for the deals after the first.
inline const Board kSecondDeal = {2,  3,  4,  5,  1,  6,  7,  8,  9,  10, 11, 12, 13,
                                  14, 15, 16, 17, 18, 19, 20, 25, 21, 22, 23, 24};

// The solved board after button 15 ("→" on row 0): button 0 solves it.
inline const Board kOnePressFromSolved = {5,  1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13,
                                          14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

inline QColor BandColour(int n) {
    return platform::forms::RgbColour(kBands[*MorvelGame::TileBand(n)].colour);
}

// The board the presses leave on the solved one, worked out by a model of its own.
inline Board Scrambled(const std::vector<int>& presses) {
    testsupport::ScriptedRandom random;
    MorvelGame game(random);
    for (int k = 0; k < kCellCount; ++k) {
        game.cells[k] = static_cast<std::uint8_t>(k + 1);
    }
    for (const int b : presses) {
        game.PressArrow(b);
    }
    Board board{};
    for (int k = 0; k < kCellCount; ++k) {
        board[k] = game.cells[k];
    }
    return board;
}

// The press that undoes button b: "←" and "→" on one row, "↑" and "↓" on one column.
inline int Inverse(int b) {
    return b < 5 ? b + 15 : b < 10 ? b + 5 : b < 15 ? b - 5 : b - 15;
}

// An arrangement the rotations reach, so the deal keeps it as drawn.
inline const Board kDeal = Scrambled({3, 8, 17, 11});

// The base of a MORVELMAIN test class (beside QObject): call InitMorvelTest() from init() and
// CleanupMorvelTest() from cleanup(). Every deal is scripted, and a test that leaves a scripted
// draw unused fails.
class MorvelWindowFixture : protected testsupport::MainWindowFixture<MORVELMAIN> {
protected:
    void InitMorvelTest();
    void CleanupMorvelTest();

    // A fresh window that deals deal, shown and active.
    MORVELMAIN* Load(const Board& deal, const QString& rankingUrl = {});
    // Scripts the 25 draws that deal exactly this board.
    void ScriptDeal(const Board& deal);
    platform::forms::Label* Tile(int k) const;
    QPushButton* Arrow(int b) const;
    // The numbers the 25 tiles show.
    Board Shown() const;
    // Every tile in the colour of its number's band.
    void VerifyBandColours() const;
    std::unique_ptr<MorvelGame> game_;
};

}  // namespace morvel::testing
