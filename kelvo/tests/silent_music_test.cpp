// Kelvo's main window over the real MCI layer when music cannot sound: without the FluidSynth
// module or without FluidSynth itself, and with hostile files in the tunes' place, the game
// loads, starts and plays in silence.
#include "kelvo/form1.h"
#include "kelvo/music.h"
#include "platform/forms/forms.h"
#include "platform/mci/fluid_sequencer.h"
#include "platform/mci/sequencer_mci.h"
#include "platform/settings/settings.h"
#include "testsupport/libraries.h"
#include "testsupport/scripted_random.h"
#include "testsupport/watchdog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

using kelvo::Form1;
using kelvo::KelvoMusic;

namespace {

struct Sent {
    std::string command;
    std::uint32_t status = 0;
};

// Hands every command on to the real interpreter and notes it with its status.
class NotingMci : public platform::Mci {
public:
    explicit NotingMci(platform::Mci& real) : real_(real) {}

    std::uint32_t SendString(std::string_view command, std::string* reply,
                             std::size_t replyLength) override {
        const std::uint32_t status = real_.SendString(command, reply, replyLength);
        sent.push_back({std::string(command), status});
        return status;
    }

    // The commands other than the mode query, from the index first on.
    std::vector<std::string> Commands(std::size_t first = 0) const {
        std::vector<std::string> out;
        for (std::size_t i = first; i < sent.size(); ++i) {
            if (sent[i].command != kQuery) {
                out.push_back(sent[i].command);
            }
        }
        return out;
    }
    std::vector<std::uint32_t> QueryStatuses(std::size_t first = 0) const {
        std::vector<std::uint32_t> out;
        for (std::size_t i = first; i < sent.size(); ++i) {
            if (sent[i].command == kQuery) {
                out.push_back(sent[i].status);
            }
        }
        return out;
    }
    std::uint32_t StatusOf(const std::string& command) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->command == command) {
                return it->status;
            }
        }
        return 0xFFFFFFFF;
    }

    static constexpr const char* kQuery = "status midifile mode";
    std::vector<Sent> sent;

private:
    platform::Mci& real_;
};

bool FluidSynthLoaded() {
    return testsupport::LibraryMapped("libfluidsynth.so");
}

double Deal(int digit) {
    return (digit - 1 + 0.5) / 9.0;
}

const char* const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

}  // namespace

class SilentMusicTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void gameGoesOnInSilenceWithoutTheModuleOrFluidSynth_data();
    void gameGoesOnInSilenceWithoutTheModuleOrFluidSynth();
    void hostileTunesLeaveTheGameToLoadAndPlay_data();
    void hostileTunesLeaveTheGameToLoadAndPlay();

private:
    void UseModule(const QString& path);
    Form1* Load();
    // Starts a game with the digits 1 to 9 dealt and presses cell 5: the game takes the press.
    void StartAndPress();
    QString Caption(const char* name) const;
    QAction* Item(const char* name) const;

    std::unique_ptr<QTemporaryDir> programDir_;
    std::unique_ptr<QTemporaryDir> settingsDir_;
    std::unique_ptr<platform::FluidBackend> backend_;
    std::unique_ptr<platform::SequencerMci> real_;
    std::unique_ptr<NotingMci> mci_;
    std::unique_ptr<KelvoMusic> music_;
    testsupport::ScriptedRandom random_;
    QPointer<Form1> form_;
};

void SilentMusicTest::init() {
    programDir_ = std::make_unique<QTemporaryDir>();
    settingsDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(programDir_->isValid() && settingsDir_->isValid());
    random_ = testsupport::ScriptedRandom();
    platform::forms::SetEndProgramHandler([] {});
    platform::forms::SetMessageBoxHandler([](QWidget*, const QString&, const QString&) {});
}

void SilentMusicTest::cleanup() {
    delete form_.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    music_.reset();
    mci_.reset();
    real_.reset();
    backend_.reset();
    platform::forms::SetEndProgramHandler({});
    platform::forms::SetMessageBoxHandler({});
}

// The real interpreter, its sequencers playing into the null sink with FluidSynth taken from
// the module at path.
void SilentMusicTest::UseModule(const QString& path) {
    backend_ = std::make_unique<platform::FluidBackend>(std::vector<QString>{path});
    real_ = std::make_unique<platform::SequencerMci>([this](const std::string& tune) {
        return std::unique_ptr<platform::MidiSequencer>(platform::FluidSequencer::Open(
            tune, {kSoundFont, platform::FluidOutput::NullSink, backend_.get()}));
    });
    mci_ = std::make_unique<NotingMci>(*real_);
    music_ = std::make_unique<KelvoMusic>(*mci_);
}

Form1* SilentMusicTest::Load() {
    kelvo::Form1Setup setup;
    setup.programFolder = programDir_->path();
    setup.settings = platform::SettingsStore(settingsDir_->path());
    setup.music = music_.get();
    setup.random = &random_;
    form_ = Form1::Load(setup);
    return form_;
}

void SilentMusicTest::StartAndPress() {
    for (int d = 1; d <= 9; ++d) {
        random_.Script({Deal(d)});
    }
    Item("gsta")->trigger();
    QCOMPARE(Caption("Label2"), QStringLiteral("3"));
    auto* cell = form_->findChild<QPushButton*>(QStringLiteral("Command1(5)"));
    QVERIFY(cell != nullptr && cell->isEnabled());
    QTest::mouseClick(cell, Qt::LeftButton);
    QCOMPARE(Caption("Label2"), QStringLiteral("2"));
    QCOMPARE(cell->text(), QStringLiteral("7"));
}

QString SilentMusicTest::Caption(const char* name) const {
    auto* label = form_->findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(name);
}

QAction* SilentMusicTest::Item(const char* name) const {
    return form_->findChild<QAction*>(name);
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
        path = programDir_->filePath(QStringLiteral("libvarn_mci_fluidsynth.so"));
    } else if (module == "orphan") {
        const QString orphan = programDir_->filePath(QStringLiteral("orphan.so"));
        QVERIFY(testsupport::CopyWithLibraryMissing(path.toStdString(), orphan.toStdString(),
                                                    "libfluidsynth"));
        path = orphan;
    }
    const bool loadedBefore = FluidSynthLoaded();
    UseModule(path);
    QVERIFY(QFile::copy(QStringLiteral(KELVO_TUNE), programDir_->filePath("KELVO1.MID")));
    random_.Script({0.0});
    Load();
    const std::string open = "open \"" + programDir_->filePath("KELVO1.MID").toStdString() +
                             "\" type sequencer alias midifile";
    QCOMPARE(mci_->Commands(),
             (std::vector<std::string>{"stop midifile ", "close midifile", open}));
    QCOMPARE(mci_->StatusOf(open), platform::kMciOk);

    StartAndPress();
    QCOMPARE(mci_->Commands(3),
             (std::vector<std::string>{"STOP MIDIFILE ", "PLAY MIDIFILE FROM 0"}));
    QCOMPARE(mci_->StatusOf("PLAY MIDIFILE FROM 0"),
             sounds ? platform::kMciOk : platform::kMciCannotOpen);

    // Without sound the monitor's query finds nothing open and sends no play of its own.
    const std::size_t mark = mci_->sent.size();
    QTest::qWait(KelvoMusic::kMonitorIntervalMs * 4);
    const std::vector<std::uint32_t> queries = mci_->QueryStatuses(mark);
    QVERIFY(queries.size() >= 2);
    for (const std::uint32_t status : queries) {
        QCOMPARE(status, sounds ? platform::kMciOk : platform::kMciAliasNotOpen);
    }
    QVERIFY(mci_->Commands(mark).empty());

    Item("mmus")->trigger();
    Item("mmus")->trigger();
    QCOMPARE(mci_->Commands(mark), (std::vector<std::string>{"stop midifile ", "STOP MIDIFILE ",
                                                             "PLAY MIDIFILE FROM 0"}));
    auto* cell = form_->findChild<QPushButton*>(QStringLiteral("Command1(1)"));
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
    const QString tune = programDir_->filePath(QStringLiteral("KELVO1.MID"));
    const QByteArray name = QFile::encodeName(tune);
    const QByteArray fifo = QFile::encodeName(programDir_->filePath(QStringLiteral("fifo")));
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
        QVERIFY(QDir(programDir_->path()).mkdir(QStringLiteral("KELVO1.MID")));
    }
    UseModule(QStringLiteral(VARN_FLUID_MODULE));
    if (listed) {
        random_.Script({0.0});
    }
    {
        const testsupport::Watchdog watchdog("loading Kelvo with a hostile tune");
        Load();
    }
    QCOMPARE(Item("mmus")->isEnabled(), listed);
    if (listed) {
        QCOMPARE(mci_->sent.back().status, platform::kMciCannotOpen);
    } else {
        QVERIFY(mci_->sent.empty());
    }
    StartAndPress();
}

QTEST_MAIN(SilentMusicTest)
#include "silent_music_test.moc"
