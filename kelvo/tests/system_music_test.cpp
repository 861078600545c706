// Kelvo's music over the system's own MCI interpreter, each command recorded with what the
// system answered: the multimedia library's sequencer on Windows, which wine gives too (playing
// to no sound device), where the free desktops have FluidSynth.
#include "kelvo/music.h"
#include "platform/files/paths.h"
#include "platform/mci/mci.h"
#include "testsupport/recording_mci.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using kelvo::KelvoMusic;
using testsupport::RecordingMci;

const std::string kReplay = "PLAY MIDIFILE FROM 0";

std::string Tune(const QString& folder, const char* name) {
    return platform::JoinPath(QDir::toNativeSeparators(folder), QString::fromLatin1(name))
        .toStdString();
}

class SystemMusicTest : public testing::Test {
protected:
    ~SystemMusicTest() override { system_->SendString("close midifile", nullptr, 0); }

    // The first word of the sequencer's mode, asked past the recording.
    std::string Mode() {
        std::string reply(16, ' ');
        system_->SendString("status midifile mode", &reply, 15);
        return reply.substr(0, 7);
    }

    void RunEventsFor(int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    std::unique_ptr<platform::Mci> system_ = platform::CreateSystemMci();
    RecordingMci mci{system_.get()};
    KelvoMusic music{mci};
};

TEST_F(SystemMusicTest, AShippedTunePlaysIsStoppedAndStartsAgainWhenItHasRunOut) {
    ASSERT_EQ(music.OpenMidi(Tune(KELVO_PROGRAM_DIR, "KELVO1.MID")), 0u);
    EXPECT_EQ(Mode(), "stopped");
    mci.Clear();
    EXPECT_EQ(music.PlayMidi(), 0u);
    EXPECT_EQ(Mode(), "playing");
    RunEventsFor(KelvoMusic::kMonitorIntervalMs * 3);
    EXPECT_GE(mci.Queries(), 1);
    EXPECT_EQ(mci.Count(kReplay), 1);

    EXPECT_EQ(music.StopMidi(), 0u);
    EXPECT_EQ(Mode(), "stopped");
    RunEventsFor(KelvoMusic::kMonitorIntervalMs * 3);
    EXPECT_EQ(mci.Count(kReplay), 1);

    // A piece that ran out while music is on: the sequencer reads stopped, and the monitor
    // starts it again from the beginning.
    music.MidiRepeat = 1;
    system_->SendString("stop midifile", nullptr, 0);
    RunEventsFor(KelvoMusic::kMonitorIntervalMs * 3);
    EXPECT_GE(mci.Count(kReplay), 2);
    EXPECT_EQ(Mode(), "playing");
    for (const RecordingMci::Sent& sent : mci.log()) {
        EXPECT_EQ(sent.status, 0u) << sent.command;
    }
}

// The path goes into the command in quotes: its blanks and words such as "alias" stay in it.
TEST_F(SystemMusicTest, AFolderWithBlanksAndCommandWordsIsOpenedWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("my tunes/alias x"));
    const QString folder = dir.filePath("my tunes/alias x");
    ASSERT_TRUE(QFile::copy(KELVO_PROGRAM_DIR "/KELVO1.MID", folder + "/type.MID"));
    EXPECT_EQ(music.OpenMidi(Tune(folder, "type.MID")), 0u);
    EXPECT_EQ(Mode(), "stopped");
}

// A tune that is not there: every command fails, the monitor's queries leave the reply blank and
// nothing is played again, so the game goes on in silence.
TEST_F(SystemMusicTest, AMissingTuneFailsAndTheMonitorStaysQuiet) {
    EXPECT_NE(music.OpenMidi(Tune(KELVO_PROGRAM_DIR, "NONE.MID")), 0u);
    EXPECT_NE(music.PlayMidi(), 0u);
    RunEventsFor(KelvoMusic::kMonitorIntervalMs * 3);
    EXPECT_GE(mci.Queries(), 1);
    for (const std::uint32_t status : mci.QueryStatuses()) {
        EXPECT_NE(status, 0u);
    }
    EXPECT_EQ(mci.Count(kReplay), 1);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
