// The music module against a recording MCI: the commands it sends, the replay monitor, the tunes'
// file list.
#include "kelvo/music.h"
#include "testsupport/recording_mci.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using kelvo::KelvoMusic;
using kelvo::ListMidiFiles;
using testsupport::RecordingMci;
using Sent = RecordingMci::Sent;

void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

const std::string kQuery = "status midifile mode";
const std::string kReplay = "PLAY MIDIFILE FROM 0";

class KelvoMusicTest : public testing::Test {
protected:
    RecordingMci mci;
    KelvoMusic music{mci};
};

TEST_F(KelvoMusicTest, OpenStopsAndClosesThenOpensTheQuotedPath) {
    const struct {
        std::string path;
        std::string open;
    } cases[] = {
        {"/games/kelvo/KELVO1.MID",
         "open \"/games/kelvo/KELVO1.MID\" type sequencer alias midifile"},
        {"/my games/alias x/type.MID",
         "open \"/my games/alias x/type.MID\" type sequencer alias midifile"},
    };
    for (const auto& c : cases) {
        mci.Clear();
        mci.statuses = {{c.open, 263}};
        EXPECT_EQ(music.OpenMidi(c.path), 263u) << c.path;
        EXPECT_EQ(mci.Commands(),
                  (std::vector<std::string>{"stop midifile ", "close midifile", c.open}));
        for (const Sent& sent : mci.log()) {
            EXPECT_FALSE(sent.withReply);
            EXPECT_EQ(sent.replyLength, 0u);
        }
    }
}

TEST_F(KelvoMusicTest, EmptyPathSendsNothingAndSucceeds) {
    EXPECT_EQ(music.OpenMidi(""), 0u);
    EXPECT_TRUE(mci.log().empty());
}

TEST_F(KelvoMusicTest, PathWithAQuoteIsNeverPutIntoAnOpenCommand) {
    EXPECT_NE(music.OpenMidi("/games/a\" alias other \"b.MID"), 0u);
    EXPECT_EQ(mci.Commands(), (std::vector<std::string>{"stop midifile ", "close midifile"}));
}

TEST_F(KelvoMusicTest, PlayRestartsFromTheBeginningAndTurnsReplayOn) {
    mci.statuses = {{kReplay, 5}};
    EXPECT_FALSE(music.MonitorRunning());
    EXPECT_EQ(music.MidiRepeat, 0);
    EXPECT_EQ(music.PlayMidi(), 5u);
    EXPECT_EQ(mci.Commands(), (std::vector<std::string>{"STOP MIDIFILE ", kReplay}));
    EXPECT_EQ(music.MidiRepeat, 1);
    EXPECT_TRUE(music.MonitorRunning());
}

TEST_F(KelvoMusicTest, StopTurnsReplayOffAndLeavesTheMonitorRunning) {
    music.PlayMidi();
    mci.Clear();
    mci.statuses = {{"stop midifile ", 9}};
    EXPECT_EQ(music.StopMidi(), 9u);
    EXPECT_EQ(mci.Commands(), std::vector<std::string>{"stop midifile "});
    EXPECT_EQ(music.MidiRepeat, 0);
    EXPECT_TRUE(music.MonitorRunning());
}

TEST_F(KelvoMusicTest, MonitorReplaysAPieceThatHasRunOutWhileMusicIsOn) {
    for (const std::string reply : {"stopped", "STOPPED", "Stopped and more"}) {
        mci.modeReply = reply;
        music.PlayMidi();
        mci.Clear();
        RunEventsFor(KelvoMusic::kMonitorIntervalMs * 3 + 40);
        ASSERT_GE(mci.Count(kQuery), 2) << reply;
        EXPECT_EQ(mci.Count(kReplay), mci.Count(kQuery)) << reply;
        for (std::size_t i = 0; i < mci.log().size(); ++i) {
            if (mci.log()[i].command == kQuery) {
                EXPECT_TRUE(mci.log()[i].withReply);
                EXPECT_EQ(mci.log()[i].replyGiven, std::string(16, ' '));
                EXPECT_EQ(mci.log()[i].replyLength, 15u);
                ASSERT_LT(i + 1, mci.log().size());
                EXPECT_EQ(mci.log()[i + 1].command, kReplay);
            }
        }
    }
}

TEST_F(KelvoMusicTest, MonitorSendsNothingButQueriesUnlessARunOutPieceShouldRepeat) {
    const struct {
        const char* reply;
        bool stopFirst;
        std::uint32_t queryStatus;
    } cases[] = {{"playing", false, 0}, {"stopped", true, 0}, {"stoppe", false, 0}};
    for (const auto& c : cases) {
        mci.modeReply = c.reply;
        mci.statuses = {{kQuery, c.queryStatus}};
        music.PlayMidi();
        if (c.stopFirst) {
            music.StopMidi();
        }
        mci.Clear();
        RunEventsFor(KelvoMusic::kMonitorIntervalMs * 3 + 40);
        EXPECT_GE(mci.Count(kQuery), 2) << c.reply;
        EXPECT_EQ(mci.Count(kQuery), static_cast<int>(mci.log().size())) << c.reply;
    }
}

// A query that fails finds nothing open (a piece that would not open, a machine with no
// sound): nothing can play or run out until the next play, so the monitor sleeps till then
// instead of waking the program every interval for the rest of the run.
TEST_F(KelvoMusicTest, AMonitorWhoseQueryFindsNothingOpenSleepsUntilTheNextPlay) {
    for (const std::uint32_t failure : {263u, 277u}) {
        mci.statuses = {{kQuery, failure}};
        music.PlayMidi();
        mci.Clear();
        RunEventsFor(KelvoMusic::kMonitorIntervalMs * 4);
        EXPECT_EQ(mci.Count(kQuery), 1) << failure;
        EXPECT_EQ(static_cast<int>(mci.log().size()), 1) << failure;
        EXPECT_FALSE(music.MonitorRunning()) << failure;
    }

    mci.statuses.clear();
    mci.modeReply = "stopped";
    music.PlayMidi();
    EXPECT_TRUE(music.MonitorRunning());
    mci.Clear();
    RunEventsFor(KelvoMusic::kMonitorIntervalMs * 3 + 40);
    EXPECT_GE(mci.Count(kQuery), 2);
    EXPECT_EQ(mci.Count(kReplay), mci.Count(kQuery));
}

TEST_F(KelvoMusicTest, ManyPlaysShareOneMonitor) {
    mci.modeReply = "playing";
    for (int i = 0; i < 5; ++i) {
        music.PlayMidi();
        music.StopMidi();
        music.PlayMidi();
    }
    mci.Clear();
    RunEventsFor(KelvoMusic::kMonitorIntervalMs * 5);
    // One monitor asks at most once an interval, however late a busy machine runs its timer,
    // so five intervals hold no more than six queries; ten monitors would send some fifty.
    // The spacing of the queries is no measure: a late tick may fall just before the next.
    EXPECT_GE(mci.Count(kQuery), 1);
    EXPECT_LE(mci.Count(kQuery), 6);
}

TEST_F(KelvoMusicTest, MonitorDoesNotKeepTheProgramRunningOnceTheLastWindowCloses) {
    mci.modeReply = "stopped";
    music.PlayMidi();
    QWidget window;
    window.show();
    QTimer::singleShot(KelvoMusic::kMonitorIntervalMs * 2, &window, &QWidget::close);
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_GE(mci.Count(kReplay), 2);
}

TEST(ListMidiFiles, FindsTunesInTheProgramFolderInAnyCaseWhereverTheProgramStarted) {
    QTemporaryDir program;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(program.isValid() && elsewhere.isValid());
    for (const char* name : {"tune.mid", "KELVO1.MID", "Mixed.Mid", "notes.txt", "long.midi",
                             "KELVO2.MID.bak", "MID"}) {
        QFile file(QDir(program.path()).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("folder.MID")));
    QFile stray(QDir(elsewhere.path()).filePath(QStringLiteral("STRAY.MID")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const std::vector<std::string> names = ListMidiFiles(program.path().toStdString());
    QDir::setCurrent(before);

    EXPECT_EQ(names, (std::vector<std::string>{"KELVO1.MID", "Mixed.Mid", "tune.mid"}));
    EXPECT_TRUE(ListMidiFiles(program.filePath(QStringLiteral("gone")).toStdString()).empty());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
