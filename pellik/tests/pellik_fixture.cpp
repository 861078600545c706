// The Pellik fixture.
#include "pellik/tests/pellik_fixture.h"

#include "platform/forms/forms.h"
#include "testsupport/file_bytes.h"

#include <QTest>

namespace pellik::testing {

// Loads Pellik's window over the test's own folder, random source and run of misses, and plays it
// by clicking its buttons. A draw has to be scripted before the step that uses it, so Load scripts
// before the window is built and Hit before its click. Dialog looks for a window at once, while
// GameOverDialog waits for it.
void PellikFixture::InitPellikTest() {
    InitMainWindowTest();
    // The test object serves all its test functions, so a run left by one would count in the next.
    run_ = {};
}

void PellikFixture::CleanupPellikTest() {
    CleanupMainWindowTest();
}

PELLIK* PellikFixture::Load(double firstPrize) {
    random_->Script({firstPrize});
    PellikSetup setup;
    setup.scoreFolder = programFolder();
    setup.random = random_.get();
    setup.failedRun = &run_;
    return Show(PELLIK::Load(setup));
}

QPushButton* PellikFixture::Button(int i) const {
    return Control<QPushButton>(platform::forms::ControlName("Command1", i));
}

void PellikFixture::Click(int i) {
    QTest::mouseClick(Button(i), Qt::LeftButton);
}

void PellikFixture::Hit(int i, double nextPrize) {
    random_->Script({nextPrize});
    Click(i);
}

QWidget* PellikFixture::Dialog(const char* name) const {
    return testsupport::TopLevel(QString::fromUtf8(name));
}

scorekeep::GMEND* PellikFixture::GameOverDialog() const {
    auto* dialog = qobject_cast<scorekeep::GMEND*>(testsupport::WaitForWindow("GMEND"));
    // A dialog that does not get the keyboard in time counts as not found.
    if (dialog != nullptr && !testsupport::WaitForKeys(dialog)) {
        return nullptr;
    }
    return dialog;
}

std::string PellikFixture::FileBytes() const {
    return testsupport::ReadFileBytes(programFile("PELLIK.DAT").toStdString());
}

}  // namespace pellik::testing
