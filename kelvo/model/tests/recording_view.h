// Test doubles for the Kelvo model: a view that records every call, and the fixture that puts a
// model behind it with a scripted random source.
#pragma once

#include "kelvo/model/kelvo_game.h"
#include "testsupport/scripted_random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::testing {

using Grid = std::array<std::int16_t, 9>;  // cells 1..9
using Digits = std::array<std::int32_t, 9>;
using Colours = std::array<std::uint32_t, 9>;

// What the nine grid buttons showed when a pause began.
struct Frame {
    int milliseconds;
    Digits digits;
    Colours colours;
    Grid cells;  // what the model held meanwhile, when the view knows the model
};

// Records the calls as text ("ShowCell(5,2)") and keeps the grid buttons' captions and colours
// as the window would, so a test can see what a pause put on screen. Pause returns at once.
class RecordingView : public KelvoView {
public:
    std::vector<std::string> calls;
    std::vector<Frame> frames;
    Digits digits{};
    Colours colours = Filled(kNormalCellColour);
    int gameOvers = 0;
    const KelvoGame* game = nullptr;

    static Colours Filled(std::uint32_t rgb) {
        Colours c;
        c.fill(rgb);
        return c;
    }

    void ShowCell(int k, std::int32_t value) override {
        Record("ShowCell(" + std::to_string(k) + "," + std::to_string(value) + ")");
        digits.at(static_cast<std::size_t>(k - 1)) = value;
    }
    void SetCellColour(int k, std::uint32_t rgb) override {
        Record("SetCellColour(" + std::to_string(k) + "," + Hex(rgb) + ")");
        colours.at(static_cast<std::size_t>(k - 1)) = rgb;
    }
    void ShowPressesLeft(int value) override {
        Record("ShowPressesLeft(" + std::to_string(value) + ")");
    }
    void ShowScore(std::int32_t value) override {
        Record("ShowScore(" + std::to_string(value) + ")");
    }
    void ShowCountdown(std::int32_t value) override {
        Record("ShowCountdown(" + std::to_string(value) + ")");
    }
    void Pause(int milliseconds) override {
        Record("Pause(" + std::to_string(milliseconds) + ")");
        Grid cells{};
        if (game != nullptr) {
            for (int k = 1; k <= 9; ++k) {
                cells[static_cast<std::size_t>(k - 1)] = game->cells[k];
            }
        }
        frames.push_back({milliseconds, digits, colours, cells});
    }
    void GameOver() override {
        Record("GameOver()");
        ++gameOvers;
    }

    static std::string Hex(std::uint32_t rgb) {
        static const char* const kDigits = "0123456789ABCDEF";
        std::string text = "#";
        for (int shift = 20; shift >= 0; shift -= 4) {
            text += kDigits[(rgb >> shift) & 0xF];
        }
        return text;
    }

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
};

// A model behind a recording view, with helpers to lay out and read back the grid.
class KelvoFixture : public ::testing::Test {
protected:
    RecordingView view;
    testsupport::ScriptedRandom random;
    KelvoGame game{view, random};

    KelvoFixture() { view.game = &game; }

    void SetGrid(const Grid& grid) {
        for (int k = 1; k <= 9; ++k) {
            game.cells[k] = grid[static_cast<std::size_t>(k - 1)];
        }
    }
    Grid GetGrid() const {
        Grid grid;
        for (int k = 1; k <= 9; ++k) {
            grid[static_cast<std::size_t>(k - 1)] = game.cells[k];
        }
        return grid;
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : view.calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }
};

// The nine ShowCell calls of one display step.
inline std::vector<std::string> ShowCells(const Digits& digits) {
    std::vector<std::string> calls;
    for (int k = 1; k <= 9; ++k) {
        calls.push_back("ShowCell(" + std::to_string(k) + "," +
                        std::to_string(digits[static_cast<std::size_t>(k - 1)]) + ")");
    }
    return calls;
}

// Colours cells in the order given.
inline std::vector<std::string> Colour(std::uint32_t rgb, const std::vector<int>& ks) {
    std::vector<std::string> calls;
    for (int k : ks) {
        calls.push_back("SetCellColour(" + std::to_string(k) + "," + RecordingView::Hex(rgb) + ")");
    }
    return calls;
}

// Strings call sequences together.
inline std::vector<std::string> Seq(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

}  // namespace kelvo::testing
