// The Form1 fixture.
#include "kelvo/tests/form1_fixture.h"

#include "platform/settings/settings.h"
#include "testsupport/fail_test.h"

#include <QLabel>
#include <QSettings>

namespace kelvo::testing {

void Form1Fixture::InitForm1Test() {
    InitMainWindowTest();
    mci_ = std::make_unique<testsupport::RecordingMci>();
    music_ = std::make_unique<KelvoMusic>(*mci_);
}

void Form1Fixture::CleanupForm1Test() {
    CleanupMainWindowTest();
    music_.reset();
    mci_.reset();
}

Form1* Form1Fixture::Load() {
    Form1Setup setup;
    setup.dataFolder = dataFolder_.isEmpty() ? programFolder() : dataFolder_;
    setup.scoreFolder = programFolder();
    setup.settings = platform::SettingsStore(settingsFolder());
    setup.music = music_.get();
    setup.random = random_.get();
    return Show(Form1::Load(setup));
}

void Form1Fixture::ScriptDeal(const Grid& grid) {
    for (const int d : grid) {
        random_->Script({Deal(d)});
    }
}

void Form1Fixture::StartWithCounting() {
    ScriptDeal({1, 2, 3, 4, 5, 6, 7, 8, 9});
    window_->Start();
    if (Shown() != Grid{1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        testsupport::FailTest("Start did not deal 1 .. 9");
    }
}

QPushButton* Form1Fixture::Cell(int k) const {
    return testsupport::Find<QPushButton>(window_, QStringLiteral("Command1(%1)").arg(k));
}

Grid Form1Fixture::Shown() const {
    Grid grid{};
    for (int k = 1; k <= 9; ++k) {
        QPushButton* cell = Cell(k);
        grid[k - 1] = cell != nullptr ? cell->text().toInt() : -1;
    }
    return grid;
}

void Form1Fixture::SetCells(const Grid& grid) {
    for (int k = 1; k <= 9; ++k) {
        window_->game().cells[k] = static_cast<std::int16_t>(grid[k - 1]);
    }
}

QString Form1Fixture::SettingsFile() const {
    return settingsFolder() + "/VARN/KELVO.conf";
}

void Form1Fixture::StoreSetting(const QString& key, const QString& value) {
    QSettings(SettingsFile(), QSettings::IniFormat).setValue(key, value);
}

QString Form1Fixture::StoredSetting(const QString& key) const {
    return QSettings(SettingsFile(), QSettings::IniFormat).value(key, "<absent>").toString();
}

}  // namespace kelvo::testing
