// Kelvo's main window over the real MCI layer when music cannot sound: without the FluidSynth
// module or without FluidSynth itself, and with hostile files in the tunes' place, the game
// loads, starts and plays in silence.
#include "kelvo/form1.h"
#include "kelvo/music.h"
#include "kelvo/tests/form1_fixture.h"
#include "platform/forms/forms.h"
#include "platform/mci/fluid_sequencer.h"
#include "platform/mci/sequencer_mci.h"
#include "platform/mci/sound_output.h"
#include "testsupport/libraries.h"
#include "testsupport/watchdog.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

using kelvo::Form1;
using kelvo::KelvoMusic;

namespace {

bool FluidSynthLoaded() {
    return testsupport::LibraryMapped("libfluidsynth.so");
}

const char* const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

}  // namespace

class SilentMusicTest : public QObject, protected kelvo::testing::Form1Fixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void withNoOutputNothingLoadsAndTheMonitorSleeps();
    void gameGoesOnInSilenceWithoutTheModuleOrFluidSynth_data();
    void gameGoesOnInSilenceWithoutTheModuleOrFluidSynth();
    void hostileTunesLeaveTheGameToLoadAndPlay_data();
    void hostileTunesLeaveTheGameToLoadAndPlay();

private:
    void UseModule(const QString& path,
                   platform::fluid::Output output = platform::fluid::kNullSink);
    // Starts a game with the digits 1 to 9 dealt and presses cell 5: the game takes the press.
    void StartAndPress();

    std::unique_ptr<platform::FluidBackend> backend_;
    std::unique_ptr<platform::SequencerMci> real_;
};

void SilentMusicTest::init() {
    InitForm1Test();
}

void SilentMusicTest::cleanup() {
    CleanupForm1Test();
    real_.reset();
    backend_.reset();
}

// The real interpreter, its sequencers playing into output (the null sink unless told) with
// FluidSynth taken from the module at path.
void SilentMusicTest::UseModule(const QString& path, platform::fluid::Output output) {
    backend_ = std::make_unique<platform::FluidBackend>(std::vector<QString>{path});
    real_ = std::make_unique<platform::SequencerMci>([this, output](const std::string& tune) {
        return std::unique_ptr<platform::MidiSequencer>(
            platform::FluidSequencer::Open(tune, {kSoundFont, output, backend_.get()}));
    });
    // The fixture's music goes through a recorder of the real interpreter from now on.
    music_.reset();
    mci_ = std::make_unique<testsupport::RecordingMci>(real_.get());
    music_ = std::make_unique<KelvoMusic>(*mci_);
}

void SilentMusicTest::StartAndPress() {
    ScriptDeal({1, 2, 3, 4, 5, 6, 7, 8, 9});
    Item("gsta")->trigger();
    QCOMPARE(Caption("Label2"), QStringLiteral("3"));
    auto* cell = window_->findChild<QPushButton*>(QStringLiteral("Command1(5)"));
    QVERIFY(cell != nullptr && cell->isEnabled());
    QTest::mouseClick(cell, Qt::LeftButton);
    QCOMPARE(Caption("Label2"), QStringLiteral("2"));
    QCOMPARE(cell->text(), QStringLiteral("7"));
}

// On a machine with no sound output, the look ahead once the window is up and the Start with
// music on loaded the module, FluidSynth and its libraries to find no device, and the monitor
// then woke every interval for the rest of the run. Now nothing loads and the monitor sleeps.
void SilentMusicTest::withNoOutputNothingLoadsAndTheMonitorSleeps() {
    if (platform::SoundOutputMayOpen(platform::SystemSoundPlaces())) {
        QSKIP("this machine may have a sound output");
    }
    // A copy of its own, so that no other test's loading of the module is taken for this one's.
    const QString module = programFile(QStringLiteral("soundless.so"));
    QVERIFY(QFile::copy(QStringLiteral(VARN_FLUID_MODULE), module));
    UseModule(module, platform::fluid::kSystemAudio);
    QVERIFY(QFile::copy(QStringLiteral(KELVO_TUNE), programFile("KELVO1.MID")));
    random_->Script({0.0});
    Load();
    backend_->Prepare(kSoundFont, platform::fluid::kSystemAudio);
    StartAndPress();
    QCOMPARE(mci_->StatusOf("PLAY MIDIFILE FROM 0"), platform::kMciCannotOpen);
    QTest::qWait(KelvoMusic::kMonitorIntervalMs * 4);
    QVERIFY(!music_->MonitorRunning());
    QVERIFY(!testsupport::LibraryMapped("soundless.so"));
}

void SilentMusicTest::gameGoesOnInSilenceWithoutTheModuleOrFluidSynth_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<bool>("sounds");
    QTest::newRow("the module") << "module" << true;
    QTest::newRow("no module") << "none" << false;
    QTest::newRow("no FluidSynth") << "orphan" << false;
}

void SilentMusicTest::gameGoesOnInSilenceWithoutTheModuleOrFluidSynth() {
    QFETCH(QString, module);
    QFETCH(bool, sounds);
    QString path = QStringLiteral(VARN_FLUID_MODULE);
    if (module == "none") {
        path = programFile(QStringLiteral("libvarn_mci_fluidsynth.so"));
    } else if (module == "orphan") {
        const QString orphan = programFile(QStringLiteral("orphan.so"));
        QVERIFY(testsupport::CopyWithLibraryMissing(path.toStdString(), orphan.toStdString(),
                                                    "libfluidsynth"));
        path = orphan;
    }
    const bool loadedBefore = FluidSynthLoaded();
    UseModule(path);
    QVERIFY(QFile::copy(QStringLiteral(KELVO_TUNE), programFile("KELVO1.MID")));
    random_->Script({0.0});
    Load();
    const std::string open =
        "open \"" + programFile("KELVO1.MID").toStdString() + "\" type sequencer alias midifile";
    QCOMPARE(mci_->Commands(),
             (std::vector<std::string>{"stop midifile ", "close midifile", open}));
    QCOMPARE(mci_->StatusOf(open), platform::kMciOk);

    StartAndPress();
    QCOMPARE(mci_->Commands(3),
             (std::vector<std::string>{"STOP MIDIFILE ", "PLAY MIDIFILE FROM 0"}));
    QCOMPARE(mci_->StatusOf("PLAY MIDIFILE FROM 0"),
             sounds ? platform::kMciOk : platform::kMciCannotOpen);

    // Without sound the monitor's query finds nothing open and sends no play of its own, and
    // the monitor sleeps from then on.
    const std::size_t mark = mci_->log().size();
    QTest::qWait(KelvoMusic::kMonitorIntervalMs * 4);
    const std::vector<std::uint32_t> queries = mci_->QueryStatuses(mark);
    QVERIFY(sounds ? queries.size() >= 2 : queries.size() <= 1);
    for (const std::uint32_t status : queries) {
        QCOMPARE(status, sounds ? platform::kMciOk : platform::kMciAliasNotOpen);
    }
    QCOMPARE(music_->MonitorRunning(), sounds);
    QVERIFY(mci_->Commands(mark).empty());

    Item("mmus")->trigger();
    Item("mmus")->trigger();
    QCOMPARE(mci_->Commands(mark), (std::vector<std::string>{"stop midifile ", "STOP MIDIFILE ",
                                                             "PLAY MIDIFILE FROM 0"}));
    auto* cell = window_->findChild<QPushButton*>(QStringLiteral("Command1(1)"));
    QTest::mouseClick(cell, Qt::LeftButton);
    QCOMPARE(Caption("Label2"), QStringLiteral("1"));
    if (!sounds && !loadedBefore) {
        QVERIFY(!FluidSynthLoaded());
    }
}

void SilentMusicTest::hostileTunesLeaveTheGameToLoadAndPlay_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("listed");
    QTest::newRow("link to /dev/zero") << "zero" << false;
    QTest::newRow("40 GB sparse file") << "sparse" << true;
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("link to a FIFO") << "fifo link" << false;
    QTest::newRow("folder") << "folder" << false;
}

void SilentMusicTest::hostileTunesLeaveTheGameToLoadAndPlay() {
    QFETCH(QString, kind);
    QFETCH(bool, listed);
    const QString tune = programFile(QStringLiteral("KELVO1.MID"));
    const QByteArray name = QFile::encodeName(tune);
    const QByteArray fifo = QFile::encodeName(programFile(QStringLiteral("fifo")));
    if (kind == "zero") {
        QCOMPARE(symlink("/dev/zero", name.constData()), 0);
    } else if (kind == "sparse") {
        QFile file(tune);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
        if (!file.resize(40LL << 30)) {
            QSKIP("no sparse file of 40 GB here");
        }
    } else if (kind == "fifo") {
        QCOMPARE(mkfifo(name.constData(), 0600), 0);
    } else if (kind == "fifo link") {
        QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
        QCOMPARE(symlink(fifo.constData(), name.constData()), 0);
    } else {
        QVERIFY(QDir(programFolder()).mkdir(QStringLiteral("KELVO1.MID")));
    }
    UseModule(QStringLiteral(VARN_FLUID_MODULE));
    if (listed) {
        random_->Script({0.0});
    }
    {
        const testsupport::Watchdog watchdog("loading Kelvo with a hostile tune");
        Load();
    }
    QCOMPARE(Item("mmus")->isEnabled(), listed);
    if (listed) {
        QCOMPARE(mci_->log().back().status, platform::kMciCannotOpen);
    } else {
        QVERIFY(mci_->log().empty());
    }
    StartAndPress();
}

VARN_WINDOW_TEST_MAIN(SilentMusicTest)
#include "silent_music_test.moc"
