// Form1's options and music: the commands Start, the music item and unload send, the replay
// monitor, and the settings read once at load and written once at unload.
#include "kelvo/tests/form1_fixture.h"
#include "testsupport/file_faults.h"
#include "testsupport/watchdog.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <string>
#include <vector>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

using kelvo::Form1;
using kelvo::testing::Grid;
using kelvo::testing::kStartMusic;
using testsupport::TopLevel;

namespace {

#ifdef __linux__
// What befell one file of a folder since the watch began or was last asked.
class FileWatch {
public:
    // The watch sits on the folder because a rename into place is reported only there, and it
    // gives the name a new inode that a watch on the old file would miss. The folder must exist by
    // now. IN_NONBLOCK makes the read in Take return once the queue is empty instead of waiting
    // for the next event.
    explicit FileWatch(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                          IN_OPEN | IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~FileWatch() { ::close(fd_); }

    // A write in place counts under both opens and writtenInPlace. A temporary file renamed over
    // the name counts under replaced alone, since it was opened under its other name.
    struct Counts {
        int opens = 0;  // opened, to read or to write
        int writtenInPlace = 0;
        int replaced = 0;  // a new file renamed into its place
    };
    // Empties the whole queue, so a later call counts only what happened after this one. Events
    // for other names are dropped on the way and can't be asked for afterwards.
    Counts Take(const QByteArray& name) {
        Counts counts;
        alignas(inotify_event) char buffer[1 << 16];
        ssize_t length = 0;
        while ((length = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Events about the folder itself carry no name and have a len of 0.
                if (event->len > 0 && name == event->name) {
                    counts.opens += (event->mask & IN_OPEN) != 0;
                    counts.writtenInPlace += (event->mask & IN_CLOSE_WRITE) != 0;
                    counts.replaced += (event->mask & IN_MOVED_TO) != 0;
                }
                // Events vary in length: the name and its padding, len bytes together, follow the
                // fixed header.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return counts;
    }

private:
    int fd_;
};
#endif

}  // namespace

// Qt Test runs these private slots in their order here, with init before and cleanup after each.
// Tunes, stored settings and scripted random numbers must be in place before Load, which uses
// them; the checks then read the widgets, the recorded MCI commands or the settings file.
class Form1OptionsTest : public QObject, protected kelvo::testing::Form1Fixture {
    Q_OBJECT

private slots:
    void init() { InitForm1Test(); }
    void cleanup() { CleanupForm1Test(); }

    void musicCommandsForStartTogglesAndUnload();
    void startWithMusicOffSendsNothing();
    void monitorReplaysAPieceThatHasStopped();
    void settingsAreReadAtLoadAndWrittenAtUnload();
    void badStoredValuesGiveTheDefaults();
    void titleBarCloseStoresTheSettings();
    void settingsFileIsReadOnceAtLoadAndWrittenOnceAtUnload();
    void aFifoAsTheSettingsFileGivesTheDefaultsAndStays();
};

void Form1OptionsTest::musicCommandsForStartTogglesAndUnload() {
    PutTune("tune.mid");
    random_->Script({0.0});  // Load picks the only tune
    Load();
    mci_->Clear();
    StartWithCounting();
    QCOMPARE(mci_->Commands(), kStartMusic);
    QVERIFY(music_->MonitorRunning());

    mci_->Clear();
    QTest::keyClick(window_, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(!Item("mmus")->isChecked());
    QCOMPARE(mci_->Commands(), std::vector<std::string>{"stop midifile "});
    QCOMPARE(music_->MidiRepeat, 0);

    mci_->Clear();
    Item("mmus")->trigger();
    QVERIFY(Item("mmus")->isChecked());
    QCOMPARE(mci_->Commands(), kStartMusic);
    QCOMPARE(music_->MidiRepeat, 1);

    mci_->Clear();
    window_->close();
    QCOMPARE(mci_->Commands(), std::vector<std::string>{"stop midifile "});
}

void Form1OptionsTest::startWithMusicOffSendsNothing() {
    PutTune("tune.mid");
    random_->Script({0.0});  // Load picks the only tune
    // Must come before Load, the only time the window reads its settings.
    StoreSetting("MUSIC", "False");
    Load();
    QVERIFY(!Item("mmus")->isChecked());
    mci_->Clear();
    StartWithCounting();
    QVERIFY(mci_->Commands().empty());
    QVERIFY(!music_->MonitorRunning());
}

void Form1OptionsTest::monitorReplaysAPieceThatHasStopped() {
    PutTune("tune.mid");
    random_->Script({0.0});  // Load picks the only tune
    Load();
    StartWithCounting();
    mci_->Clear();
    mci_->modeReply = "stopped";
    // Runs the event loop until the monitor asks for the mode, hears "stopped" and sends its
    // replay. The Clear above keeps Start's own play command from ending this wait at once.
    QVERIFY(QTest::qWaitFor([this] { return !mci_->Commands().empty(); }));
    QCOMPARE(mci_->Commands().front(), "PLAY MIDIFILE FROM 0");

    // With music switched off a stopped piece stays stopped.
    Item("mmus")->trigger();
    mci_->Clear();
    const int queries = mci_->Queries();
    // The monitor goes on asking with music off. At least three further queries must pass, so an
    // empty command list means it chose not to replay, not that it had no chance to.
    QVERIFY(QTest::qWaitFor([&] { return mci_->Queries() > queries + 2; }));
    QVERIFY(mci_->Commands().empty());
}

void Form1OptionsTest::settingsAreReadAtLoadAndWrittenAtUnload() {
    PutTune("tune.mid");
    random_->Script({0.0});  // Load picks the only tune
    StoreSetting("Wait", "True");
    StoreSetting("MUSIC", "False");
    StoreSetting("easy", "true");
    Load();
    QVERIFY(Item("mwai")->isChecked());
    QVERIFY(!Item("mmus")->isChecked());
    QVERIFY(Item("easy")->isChecked());
    QVERIFY(window_->game().waitOn);
    QVERIFY(window_->game().easyOn);

    Item("mwai")->trigger();
    Item("mmus")->trigger();
    Item("easy")->trigger();
    QVERIFY(!window_->game().waitOn);
    QVERIFY(!window_->game().easyOn);
    window_->close();
    QCOMPARE(StoredSetting("Wait"), "False");
    QCOMPARE(StoredSetting("MUSIC"), "True");
    QCOMPARE(StoredSetting("easy"), "False");

    QFile file(SettingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each line keeps the end the file began with, which QSettings writes as the system does.
    const QByteArray bytes = file.readAll().replace("\r\n", "\n");
    QVERIFY2(bytes.contains("Wait=False\n") && bytes.contains("MUSIC=True\n") &&
                 bytes.contains("easy=False\n"),
             bytes.constData());
}

void Form1OptionsTest::badStoredValuesGiveTheDefaults() {
    StoreSetting("Wait", "yes");
    StoreSetting("MUSIC", "no");
    StoreSetting("easy", "1");
    Load();
    QVERIFY(!Item("mwai")->isChecked());
    QVERIFY(Item("mmus")->isChecked());
    QVERIFY(!Item("easy")->isChecked());
    window_->close();
    QCOMPARE(StoredSetting("Wait"), "False");
    QCOMPARE(StoredSetting("MUSIC"), "True");
    QCOMPARE(StoredSetting("easy"), "False");
}

void Form1OptionsTest::titleBarCloseStoresTheSettings() {
    Load();
    Item("mwai")->trigger();
    testsupport::ClickCloseBox(window_);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window_.isNull());
    QCOMPARE(StoredSetting("Wait"), "True");
    QCOMPARE(StoredSetting("MUSIC"), "True");
    QCOMPARE(StoredSetting("easy"), "False");
}

// Each key read or stored on its own read and rewrote the whole file, so a huge settings file
// held End up for many seconds.
void Form1OptionsTest::settingsFileIsReadOnceAtLoadAndWrittenOnceAtUnload() {
#ifdef __linux__
    PutTune("tune.mid");
    random_->Script({0.0});  // Load picks the only tune
    StoreSetting("Wait", "True");
    StoreSetting("player", "someone");
    FileWatch watch(settingsFolder() + "/VARN");
    Load();
    FileWatch::Counts load = watch.Take("KELVO.conf");
    QCOMPARE(load.opens, 1);
    QCOMPARE(load.writtenInPlace + load.replaced, 0);

    Item("mwai")->trigger();
    Item("mmus")->trigger();
    window_->close();
    const FileWatch::Counts unload = watch.Take("KELVO.conf");
    QCOMPARE(unload.opens, 0);
    QCOMPARE(unload.writtenInPlace, 0);
    QCOMPARE(unload.replaced, 1);
    QCOMPARE(StoredSetting("Wait"), "False");
    QCOMPARE(StoredSetting("MUSIC"), "False");
    QCOMPARE(StoredSetting("player"), "someone");
#else
    QSKIP("the file watch is Linux's");
#endif
}

// Opening a FIFO in the settings file's place waited for a writer for ever, before the window
// ever appeared.
void Form1OptionsTest::aFifoAsTheSettingsFileGivesTheDefaultsAndStays() {
    const QString file = settingsFolder() + "/VARN/KELVO.conf";
    QVERIFY(QDir().mkpath(settingsFolder() + "/VARN"));
    QString whyNot;
    if (!testsupport::MakeSpecialFile(testsupport::SpecialKind::Fifo, file, &whyNot)) {
        QSKIP(qPrintable(whyNot));
    }
    {
        const testsupport::Watchdog watchdog("Form1 loading with a FIFO as its settings", 10);
        Load();
        QVERIFY(!Item("mwai")->isChecked());
        QVERIFY(Item("mmus")->isChecked());
        QVERIFY(!Item("easy")->isChecked());
        Item("mwai")->trigger();
        window_->close();
    }
    QVERIFY(testsupport::IsSpecialFile(testsupport::SpecialKind::Fifo, file));
}

// The moc include below is needed because a class with Q_OBJECT is declared in this .cpp file.
VARN_WINDOW_TEST_MAIN(Form1OptionsTest)
#include "form1_options_test.moc"
