// The Form1 fixture.
#include "kelvo/tests/form1_fixture.h"

#include "platform/settings/settings.h"
#include "testsupport/fail_test.h"

#include <QLabel>
#include <QSettings>

namespace kelvo::testing {

void Form1Fixture::InitForm1Test() {
    InitWindowTest();
    mci_ = std::make_unique<testsupport::RecordingMci>();
    music_ = std::make_unique<KelvoMusic>(*mci_);
    random_ = std::make_unique<testsupport::ScriptedRandom>();
}

void Form1Fixture::CleanupForm1Test() {
    CleanupWindowTest();
    music_.reset();
    mci_.reset();
    random_.reset();
}

Form1* Form1Fixture::Load() {
    Form1Setup setup;
    setup.dataFolder = dataFolder_.isEmpty() ? programFolder() : dataFolder_;
    setup.scoreFolder = programFolder();
    setup.settings = platform::SettingsStore(settingsFolder());
    setup.music = music_.get();
    setup.random = random_.get();
    form_ = Form1::Load(setup);
    form_->activateWindow();
    if (!QTest::qWaitForWindowActive(form_)) {
        qWarning("the main window did not become active");
    }
    return form_;
}

void Form1Fixture::ScriptDeal(const Grid& grid) {
    for (const int d : grid) {
        random_->Script({Deal(d)});
    }
}

void Form1Fixture::StartWithCounting() {
    ScriptDeal({1, 2, 3, 4, 5, 6, 7, 8, 9});
    form_->Start();
    if (Shown() != Grid{1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        testsupport::FailTest("Start did not deal 1 .. 9");
    }
}

QPushButton* Form1Fixture::Cell(int k) const {
    return testsupport::Find<QPushButton>(form_, QStringLiteral("Command1(%1)").arg(k));
}

QString Form1Fixture::Caption(const char* name) const {
    auto* label = testsupport::Find<QLabel>(form_, name);
    return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(name);
}

QAction* Form1Fixture::Item(const char* name) const {
    return testsupport::Find<QAction>(form_, name);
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
        form_->game().cells[k] = static_cast<std::int16_t>(grid[k - 1]);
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
