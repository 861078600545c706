// Morvel's main window under test: the scripted deal, the fresh window and its controls read back.
#include "morvel/tests/morvelmain_fixture.h"

#include <QLabel>
#include <QTest>

namespace morvel::testing {

void MorvelWindowFixture::InitMorvelTest() {
    InitMainWindowTest();
    game_ = std::make_unique<MorvelGame>(*random_);
}

void MorvelWindowFixture::CleanupMorvelTest() {
    CleanupMainWindowTest();
    game_.reset();
}

void MorvelWindowFixture::ScriptDeal(const Board& deal) {
    std::vector<double> draws;
    for (const int n : deal) {
        draws.push_back((n - 0.5) / morvel::kCellCount);
    }
    random_->Script(draws);
}

MORVELMAIN* MorvelWindowFixture::Load(const Board& deal, const QString& rankingUrl) {
    ScriptDeal(deal);
    morvel::MorvelSetup setup;
    setup.scoreFolder = programFolder();
    setup.game = game_.get();
    setup.rankingUrl = rankingUrl;
    return Show(MORVELMAIN::Load(setup));
}

platform::forms::Label* MorvelWindowFixture::Tile(int k) const {
    return testsupport::Find<platform::forms::Label>(window_,
                                                     platform::forms::ControlName("Label1", k));
}

QPushButton* MorvelWindowFixture::Arrow(int b) const {
    return testsupport::Find<QPushButton>(window_, platform::forms::ControlName("Command1", b));
}

Board MorvelWindowFixture::Shown() const {
    Board board{};
    for (int k = 0; k < morvel::kCellCount; ++k) {
        const platform::forms::Label* tile = Tile(k);
        board[k] = tile != nullptr ? tile->text().toInt() : -1;
    }
    return board;
}

void MorvelWindowFixture::VerifyBandColours() const {
    for (int k = 0; k < morvel::kCellCount; ++k) {
        platform::forms::Label* tile = Tile(k);
        QVERIFY(tile != nullptr);
        QVERIFY(tile->autoFillBackground());
        QVERIFY2(tile->palette().color(QPalette::Window) == BandColour(tile->text().toInt()),
                 qPrintable(tile->objectName()));
    }
}

}  // namespace morvel::testing
