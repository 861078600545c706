// The FluidSynth sequencer through its module, without a sound device: a tiny piece runs out,
// plays again, stops; hostile files are refused unopened; without the module or FluidSynth the
// device falls silent as one that never opened.
#include "platform/mci/fluid_sequencer.h"

#include "platform/files/program_folder.h"
#include "platform/mci/sequencer_mci.h"
#include "testsupport/libraries.h"
#include "testsupport/watchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace platform {
namespace {

const char* const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const QString kModule = QStringLiteral(VARN_FLUID_MODULE);

// A format 0 file of two quarter notes at 120 beats a minute: one second of music.
std::string TinyMidi() {
    const std::string track = {0x00, char(0xC0), 0x00,                                // piano
                               0x00, char(0x90), 60,   100, 0x60, char(0x80), 60, 0,  // C, one beat
                               0x00, char(0x90), 64,   100, 0x60, char(0x80), 64, 0,  // E, one beat
                               0x00, char(0xFF), 0x2F, 0x00};
    std::string file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60};
    file += {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<char>(track.size())};
    return file + track;
}

// Two beats of rest at 120 beats a minute, and nothing else.
std::string SilentMidi() {
    const std::string track = {char(0x81), 0x40, char(0xFF), 0x2F, 0x00};
    std::string file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60};
    file += {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<char>(track.size())};
    return file + track;
}

bool FluidSynthLoaded() {
    return testsupport::LibraryMapped("libfluidsynth.so");
}

class FluidSequencerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        midiPath = Path("tiny tune.MID");
        std::ofstream(midiPath, std::ios::binary) << TinyMidi();
    }

    std::string Path(const char* name) const {
        return folder.filePath(QString::fromUtf8(name)).toStdString();
    }

    // An interpreter whose sequencers take FluidSynth from backend.
    SequencerMci MciOver(FluidBackend& over, fluid::Output output,
                         std::string soundFont = kSoundFont) {
        return SequencerMci([this, &over, output, soundFont](const std::string& path) {
            auto sequencer = FluidSequencer::Open(path, {soundFont, output, &over});
            last = sequencer.get();
            return std::unique_ptr<MidiSequencer>(std::move(sequencer));
        });
    }
    // An interpreter whose sequencers render only when the test says so.
    SequencerMci ByHandMci(std::string soundFont = kSoundFont) {
        return MciOver(backend, fluid::kByHand, std::move(soundFont));
    }

    std::uint32_t Open(Mci& mci, const std::string& path) {
        return mci.SendString("open \"" + path + "\" type sequencer alias midifile", nullptr, 0);
    }

    static std::string Mode(Mci& mci) {
        std::string reply(16, ' ');
        mci.SendString("status midifile mode", &reply, 15);
        return reply;
    }

    // Renders tenths of a second until the piece reads stopped; the seconds it took.
    double SecondsUntilStopped(Mci& mci) {
        const int tenth = static_cast<int>(last->SampleRate() / 10);
        for (int tenths = 0; tenths < 100; ++tenths) {
            if (Mode(mci) == "stopped") {
                return tenths / 10.0;
            }
            last->Render(tenth);
        }
        return -1;
    }

    QTemporaryDir folder;
    std::string midiPath;
    FluidBackend backend{{kModule}};
    FluidSequencer* last = nullptr;
};

TEST_F(FluidSequencerTest, PieceRunsOutWithItsLastNoteAndPlaysAgainFromTheStart) {
    SequencerMci mci = ByHandMci();
    ASSERT_EQ(Open(mci, midiPath), kMciOk);
    EXPECT_EQ(Mode(mci), "stopped");

    ASSERT_EQ(mci.SendString("PLAY MIDIFILE FROM 0", nullptr, 0), kMciOk);
    EXPECT_EQ(Mode(mci), "playing");
    const double first = SecondsUntilStopped(mci);
    // One second of notes; the player's own end notice would come seconds later.
    EXPECT_GE(first, 0.9);
    EXPECT_LE(first, 1.5);

    ASSERT_EQ(mci.SendString("play midifile from 0", nullptr, 0), kMciOk);
    EXPECT_EQ(Mode(mci), "playing");
    last->Render(static_cast<int>(last->SampleRate() / 10));
    EXPECT_EQ(Mode(mci), "playing");
    const double again = SecondsUntilStopped(mci);
    EXPECT_GE(again, 0.7);
    EXPECT_LE(again, 1.5);
}

TEST_F(FluidSequencerTest, StopHoldsThePieceUntilItIsPlayedFromTheStart) {
    SequencerMci mci = ByHandMci();
    ASSERT_EQ(mci.SendString("open \"" + midiPath + "\" alias midifile", nullptr, 0), kMciOk);
    mci.SendString("play midifile from 0", nullptr, 0);
    last->Render(static_cast<int>(last->SampleRate() / 2));
    EXPECT_EQ(mci.SendString("stop midifile ", nullptr, 0), kMciOk);
    EXPECT_EQ(Mode(mci), "stopped");
    last->Render(static_cast<int>(last->SampleRate() * 2));
    EXPECT_EQ(Mode(mci), "stopped");
    EXPECT_EQ(mci.SendString("stop midifile ", nullptr, 0), kMciOk);

    mci.SendString("play midifile from 0", nullptr, 0);
    const double whole = SecondsUntilStopped(mci);
    EXPECT_GE(whole, 0.9);
    EXPECT_LE(whole, 1.5);
    EXPECT_EQ(mci.SendString("close midifile", nullptr, 0), kMciOk);
}

// Every new game closes the piece, stopped in the middle of a note, and opens another: the
// synthesiser the first one played on serves the next one, with no note of the old piece left.
TEST_F(FluidSequencerTest, NextPieceFindsTheSynthesiserLeftBehindSilent) {
    const std::string silent = Path("rest.MID");
    std::ofstream(silent, std::ios::binary) << SilentMidi();
    SequencerMci mci = ByHandMci();
    for (int game = 0; game < 2; ++game) {
        ASSERT_EQ(Open(mci, midiPath), kMciOk) << game;
        ASSERT_EQ(mci.SendString("PLAY MIDIFILE FROM 0", nullptr, 0), kMciOk) << game;
        EXPECT_GT(last->Render(static_cast<int>(last->SampleRate() / 4)), 0.01F) << game;
        ASSERT_EQ(mci.SendString("stop midifile ", nullptr, 0), kMciOk);
        ASSERT_EQ(mci.SendString("close midifile", nullptr, 0), kMciOk);

        ASSERT_EQ(Open(mci, silent), kMciOk) << game;
        ASSERT_EQ(mci.SendString("PLAY MIDIFILE FROM 0", nullptr, 0), kMciOk) << game;
        EXPECT_LT(last->Render(static_cast<int>(last->SampleRate() / 2)), 0.001F) << game;
        ASSERT_EQ(mci.SendString("close midifile", nullptr, 0), kMciOk);
    }
    ASSERT_EQ(Open(mci, midiPath), kMciOk);
    ASSERT_EQ(mci.SendString("PLAY MIDIFILE FROM 0", nullptr, 0), kMciOk);
    const double whole = SecondsUntilStopped(mci);
    EXPECT_GE(whole, 0.9);
    EXPECT_LE(whole, 1.5);
}

// The open reads the tune and the head of the bank itself; FluidSynth's libraries come in only
// for the first play.
TEST_F(FluidSequencerTest, OpenStopAndModeQueryLeaveFluidSynthUnloaded) {
    if (FluidSynthLoaded()) {
        GTEST_SKIP() << "an earlier test in this process loaded FluidSynth";
    }
    SequencerMci mci = ByHandMci();
    ASSERT_EQ(Open(mci, midiPath), kMciOk);
    EXPECT_EQ(mci.SendString("stop midifile ", nullptr, 0), kMciOk);
    EXPECT_EQ(Mode(mci), "stopped");
    EXPECT_FALSE(FluidSynthLoaded());
    ASSERT_EQ(mci.SendString("play midifile from 0", nullptr, 0), kMciOk);
    EXPECT_TRUE(FluidSynthLoaded());
    EXPECT_EQ(Mode(mci), "playing");
}

TEST_F(FluidSequencerTest, MissingHostileOrForeignFilesOpenNothing) {
    const std::string notMidi = Path("notes.MID");
    std::ofstream(notMidi) << "not a tune";
    const std::string notBank = Path("notes.sf2");
    std::ofstream(notBank) << "not a sound bank";
    const std::string fifo = Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string linkToFifo = Path("link to fifo.MID");
    const std::string linkToZero = Path("zero.MID");
    ASSERT_EQ(symlink(fifo.c_str(), linkToFifo.c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", linkToZero.c_str()), 0);
    // Sparse files that begin right: only their size tells them from a tune or a bank.
    const std::string hugeMidi = Path("huge.MID");
    const std::string hugeBank = Path("huge.sf2");
    for (const auto& [path, head, size] :
         {std::tuple{hugeMidi, TinyMidi(), 40LL << 30},
          std::tuple{hugeBank, std::string("RIFF\x04\0\0\0sfbk", 12), 2LL << 30}}) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(head.data(), static_cast<qint64>(head.size()));
        if (!file.resize(size)) {
            GTEST_SKIP() << "no sparse file of " << size << " bytes here";
        }
    }

    const struct {
        std::string soundFont;
        std::string path;
    } cases[] = {{Path("none.sf2"), midiPath},
                 {"", midiPath},
                 {notBank, midiPath},
                 {fifo, midiPath},
                 {linkToFifo, midiPath},
                 {"/dev/zero", midiPath},
                 {hugeBank, midiPath},
                 {folder.path().toStdString(), midiPath},
                 {kSoundFont, Path("gone.MID")},
                 {kSoundFont, notMidi},
                 {kSoundFont, folder.path().toStdString()},
                 {kSoundFont, fifo},
                 {kSoundFont, linkToFifo},
                 {kSoundFont, linkToZero},
                 {kSoundFont, hugeMidi}};
    for (const auto& c : cases) {
        SequencerMci mci = ByHandMci(c.soundFont);
        const testsupport::Watchdog watchdog("opening " + c.path + " with " + c.soundFont);
        EXPECT_EQ(Open(mci, c.path), kMciCannotOpen) << c.soundFont << " " << c.path;
        EXPECT_EQ(mci.SendString("play midifile from 0", nullptr, 0), kMciAliasNotOpen);
        EXPECT_EQ(Mode(mci), std::string(16, ' '));
    }
}

// The bank's samples are read at the first play: one that looks right but does not load fails
// that play and every later one, and the piece never reads as playing.
TEST_F(FluidSequencerTest, SoundBankThatDoesNotLoadFailsEveryPlay) {
    const std::string broken = Path("broken.sf2");
    std::ofstream(broken, std::ios::binary) << std::string("RIFF\x04\0\0\0sfbk", 12) << "cut";
    SequencerMci mci = ByHandMci(broken);
    ASSERT_EQ(mci.SendString("open \"" + midiPath + "\" alias midifile", nullptr, 0), kMciOk);
    EXPECT_EQ(Mode(mci), "stopped");
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(mci.SendString("play midifile from 0", nullptr, 0), kMciDeviceFailed);
        EXPECT_EQ(Mode(mci), "stopped");
    }
    EXPECT_EQ(mci.SendString("stop midifile ", nullptr, 0), kMciOk);
    EXPECT_EQ(mci.SendString("close midifile", nullptr, 0), kMciOk);
}

TEST_F(FluidSequencerTest, NullSinkPlaysInRealTime) {
    auto sequencer = FluidSequencer::Open(midiPath, {kSoundFont, fluid::kNullSink, &backend});
    ASSERT_NE(sequencer, nullptr);
    ASSERT_EQ(sequencer->Play(true), PlayOutcome::Playing);
    EXPECT_TRUE(sequencer->Playing());
    const auto start = std::chrono::steady_clock::now();
    while (sequencer->Playing() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(sequencer->Playing());
    ASSERT_EQ(sequencer->Play(true), PlayOutcome::Playing);
    EXPECT_TRUE(sequencer->Playing());
}

// What loads ahead of the first play is what that play uses; a play that comes while it is
// still loading waits for it, and a program that ends before any play leaves nothing behind.
TEST_F(FluidSequencerTest, PreparedSynthesiserServesTheFirstPlay) {
    backend.Prepare(kSoundFont, fluid::kByHand);
    SequencerMci mci = ByHandMci();
    ASSERT_EQ(Open(mci, midiPath), kMciOk);
    ASSERT_EQ(mci.SendString("PLAY MIDIFILE FROM 0", nullptr, 0), kMciOk);
    EXPECT_EQ(Mode(mci), "playing");
    const double whole = SecondsUntilStopped(mci);
    EXPECT_GE(whole, 0.9);
    EXPECT_LE(whole, 1.5);

    FluidBackend unused({kModule});
    unused.Prepare(kSoundFont, fluid::kByHand);
    unused.Prepare(kSoundFont, fluid::kByHand);
    FluidBackend broken({kModule});
    broken.Prepare(Path("none.sf2"), fluid::kByHand);
}

// No module beside the program, a stranger's file in its place, a module whose FluidSynth is
// missing, one given by a relative path or a FIFO: the open still succeeds, as it needs none of
// them, and the first play finds no sound and lets the device go as an open that failed.
TEST_F(FluidSequencerTest, WithoutTheModuleOrFluidSynthTheFirstPlayLetsTheDeviceGo) {
    const QDir dir(folder.path());
    const QString stranger = dir.filePath(QStringLiteral("stranger.so"));
    QFile text(stranger);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library");
    text.close();

    // The same module, but asking for a FluidSynth library that no system has.
    const QString orphan = dir.filePath(QStringLiteral("orphan.so"));
    ASSERT_TRUE(testsupport::CopyWithLibraryMissing(kModule.toStdString(), orphan.toStdString(),
                                                    "libfluidsynth"));

    // A real copy in the current folder, named relatively.
    ASSERT_TRUE(dir.mkdir(QStringLiteral("here")));
    ASSERT_TRUE(QFile::copy(kModule, dir.filePath(QStringLiteral("here/module.so"))));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));

    const QString fifo = dir.filePath(QStringLiteral("fifo.so"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const bool loadedBefore = FluidSynthLoaded();
    for (const QString& path : {dir.filePath(QStringLiteral("gone.so")), stranger, orphan,
                                QStringLiteral("here/module.so"), fifo}) {
        FluidBackend without({path});
        SequencerMci mci = MciOver(without, fluid::kByHand);
        const testsupport::Watchdog watchdog("playing through " + path.toStdString());
        ASSERT_EQ(Open(mci, midiPath), kMciOk) << path.toStdString();
        EXPECT_EQ(mci.SendString("STOP MIDIFILE ", nullptr, 0), kMciOk);
        EXPECT_EQ(mci.SendString("PLAY MIDIFILE FROM 0", nullptr, 0), kMciCannotOpen);
        std::string reply(16, ' ');
        EXPECT_EQ(mci.SendString("status midifile mode", &reply, 15), kMciAliasNotOpen);
        EXPECT_EQ(reply, std::string(16, ' '));
        EXPECT_EQ(mci.SendString("PLAY MIDIFILE FROM 0", nullptr, 0), kMciAliasNotOpen);
        EXPECT_EQ(mci.SendString("stop midifile ", nullptr, 0), kMciAliasNotOpen);
        EXPECT_EQ(mci.SendString("close midifile", nullptr, 0), kMciAliasNotOpen);
        // The next game opens and tries again, and finds the same silence.
        ASSERT_EQ(Open(mci, midiPath), kMciOk);
        EXPECT_EQ(mci.SendString("PLAY MIDIFILE FROM 0", nullptr, 0), kMciCannotOpen);
    }
    QDir::setCurrent(before);
    if (!loadedBefore) {
        EXPECT_FALSE(FluidSynthLoaded());
    }
}

// No sound server and no ALSA device: whether the output was tried ahead of the play or at it,
// the play finds no sound, as a game hears the open fail on such a machine.
TEST_F(FluidSequencerTest, WithoutASoundDeviceTheFirstPlayLetsTheDeviceGo) {
    const std::string noAlsa = Path("no devices.conf");
    std::ofstream(noAlsa) << "";
    qputenv("PULSE_SERVER", QByteArray("unix:") + Path("no server").c_str());
    qputenv("ALSA_CONFIG_PATH", noAlsa.c_str());
    for (const bool prepared : {false, true}) {
        FluidBackend deviceless({kModule});
        if (prepared) {
            deviceless.Prepare(kSoundFont, fluid::kSystemAudio);
        }
        SequencerMci mci = MciOver(deviceless, fluid::kSystemAudio);
        ASSERT_EQ(Open(mci, midiPath), kMciOk);
        EXPECT_EQ(mci.SendString("PLAY MIDIFILE FROM 0", nullptr, 0), kMciCannotOpen) << prepared;
        EXPECT_EQ(Mode(mci), std::string(16, ' ')) << prepared;
        ASSERT_EQ(Open(mci, midiPath), kMciOk);
        EXPECT_EQ(mci.SendString("PLAY MIDIFILE FROM 0", nullptr, 0), kMciCannotOpen) << prepared;
    }
}

// A machine where no sound output can open at all is told so without FluidSynth: neither the
// look ahead nor any play loads the module, and every play finds no sound as above.
TEST_F(FluidSequencerTest, WhereNoOutputCanOpenNothingIsLoadedAtAll) {
    const QString module = folder.filePath(QStringLiteral("soundless-module.so"));
    ASSERT_TRUE(QFile::copy(kModule, module));
    FluidBackend soundless({module}, [] { return false; });
    soundless.Prepare(kSoundFont, fluid::kSystemAudio);
    SequencerMci mci = MciOver(soundless, fluid::kSystemAudio);
    for (int game = 0; game < 2; ++game) {
        ASSERT_EQ(Open(mci, midiPath), kMciOk);
        EXPECT_EQ(mci.SendString("PLAY MIDIFILE FROM 0", nullptr, 0), kMciCannotOpen);
        EXPECT_EQ(Mode(mci), std::string(16, ' '));
    }
    EXPECT_FALSE(testsupport::LibraryMapped("soundless-module.so"));
    // Outputs that need no device still play.
    SequencerMci byHand = MciOver(soundless, fluid::kByHand);
    ASSERT_EQ(Open(byHand, midiPath), kMciOk);
    EXPECT_EQ(byHand.SendString("PLAY MIDIFILE FROM 0", nullptr, 0), kMciOk);
}

// The program's own backend looks only beside the program and in its installation's library
// folder. This test program has no module beside it, so its music is silent.
TEST_F(FluidSequencerTest, SystemBackendLooksOnlyWhereTheProgramLies) {
    const std::vector<QString> paths = FluidBackend::SystemModulePaths();
    ASSERT_EQ(paths.size(), 2u);
    const std::optional<QString> program = ProgramFolder();
    ASSERT_TRUE(program.has_value());
    for (const QString& path : paths) {
        EXPECT_TRUE(QDir::isAbsolutePath(path)) << path.toStdString();
        EXPECT_TRUE(path.startsWith(*program + '/')) << path.toStdString();
        EXPECT_TRUE(path.endsWith('/' + QFileInfo(kModule).fileName())) << path.toStdString();
    }
    EXPECT_EQ(QFileInfo(paths[0]).absolutePath(), *program);

    const std::unique_ptr<Mci> mci = CreateSystemMci();
    mci->Prepare();
    ASSERT_EQ(Open(*mci, midiPath), kMciOk);
    EXPECT_EQ(mci->SendString("PLAY MIDIFILE FROM 0", nullptr, 0), kMciCannotOpen);
    EXPECT_EQ(Mode(*mci), std::string(16, ' '));
}

TEST_F(FluidSequencerTest, SystemSoundBankComesFromTheSettingsUnlessTheyAreNoFile) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    const QString conf = folder.filePath(QStringLiteral("VARN/MCI.conf"));
    const std::string chosen = Path("none.sf2");
    {
        QSettings settings(conf, QSettings::IniFormat);
        settings.setValue(QStringLiteral("SoundFont"), QString::fromStdString(chosen));
    }
    EXPECT_EQ(SystemSoundFont(), chosen);
    const std::unique_ptr<Mci> mci = CreateSystemMci();
    EXPECT_EQ(Open(*mci, midiPath), kMciCannotOpen);

    const auto isStandard = [](const std::string& bank) {
        return bank == "/usr/share/sounds/sf2/default-GM.sf2" ||
               bank == "/usr/share/sounds/sf2/TimGM6mb.sf2";
    };
    ASSERT_TRUE(QFile::remove(conf));
    EXPECT_TRUE(isStandard(SystemSoundFont())) << SystemSoundFont();

    ASSERT_EQ(mkfifo(QFile::encodeName(conf).constData(), 0600), 0);
    const testsupport::Watchdog watchdog("reading a FIFO as MCI.conf");
    EXPECT_TRUE(isStandard(SystemSoundFont())) << SystemSoundFont();
}

}  // namespace
}  // namespace platform
