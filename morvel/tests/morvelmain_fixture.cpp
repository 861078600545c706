// Morvel's main window under test: the scripted deal, the fresh window and its controls read back.
#include "morvel/tests/morvelmain_fixture.h"

#include <QLabel>
#include <QTest>

namespace morvel::testing {

void MorvelWindowFixture::InitMorvelTest() {
    InitWindowTest();
    random_ = std::make_unique<testsupport::ScriptedRandom>();
    game_ = std::make_unique<MorvelGame>(*random_);
}

void MorvelWindowFixture::CleanupMorvelTest() {
    CleanupWindowTest();
    QCOMPARE(random_->remaining(), std::size_t{0});
    game_.reset();
    random_.reset();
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
    form_ = MORVELMAIN::Load(setup);
    form_->activateWindow();
    if (!QTest::qWaitForWindowActive(form_)) {
        qWarning("the main window did not become active");
    }
    return form_;
}

platform::forms::Label* MorvelWindowFixture::Tile(int k) const {
    return testsupport::Find<platform::forms::Label>(form_,
                                                     platform::forms::ControlName("Label1", k));
}

QPushButton* MorvelWindowFixture::Arrow(int b) const {
    return testsupport::Find<QPushButton>(form_, platform::forms::ControlName("Command1", b));
}

QString MorvelWindowFixture::Caption(const char* name) const {
    auto* label = form_->findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(name);
}

QAction* MorvelWindowFixture::Item(const char* name) const {
    return form_->findChild<QAction*>(name);
}

Board MorvelWindowFixture::Shown() const {
    Board board{};
    for (int k = 0; k < morvel::kCellCount; ++k) {
        board[k] = Tile(k)->text().toInt();
    }
    return board;
}

void MorvelWindowFixture::VerifyBandColours() const {
    for (int k = 0; k < morvel::kCellCount; ++k) {
        platform::forms::Label* tile = Tile(k);
        QVERIFY(tile->autoFillBackground());
        QVERIFY2(tile->palette().color(QPalette::Window) == BandColour(tile->text().toInt()),
                 qPrintable(tile->objectName()));
    }
}

MORVELMAIN* MorvelWindowFixture::FreshWindow() const {
    return qobject_cast<MORVELMAIN*>(testsupport::TopLevel("MORVELMAIN"));
}

}  // namespace morvel::testing
