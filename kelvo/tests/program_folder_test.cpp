// Kelvo started from where a player has it: a copy of this test program is started from a
// program folder whose name is Shift-JIS bytes, which no UTF-8 decoding carries, and from the
// bin folder of an installation the player may not write; it plays a game to its end the way
// kelvo's main sets it up. Its hi-score file must appear in the program folder, or for the
// installation in the player's data folder, and nowhere else; the installed game reads its
// tune and help from the installation's data folder.
#include "common/game_program.h"
#include "kelvo/form1.h"
#include "platform/core/random.h"
#include "platform/forms/application.h"
#include "platform/forms/forms.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kChildFlag = "--in-the-folder";
// "ゲーム" in Shift-JIS: bytes that are not valid UTF-8.
const QByteArray kFolderName("\x83\x51\x81\x5B\x83\x80");

// Sounds nothing; keeps the file of the last open command.
class SilentMci : public platform::Mci {
public:
    std::uint32_t SendString(std::string_view command, std::string*, std::size_t) override {
        if (command.substr(0, 5) == "open ") {
            opened = std::string(command);
        }
        return 0;
    }
    std::string opened;
};

bool Exists(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

bool CopyFile(const QByteArray& from, const QByteArray& to) {
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
    bool copied = in >= 0 && out >= 0;
    char buffer[1 << 16];
    ssize_t n = 0;
    while (copied && (n = ::read(in, buffer, sizeof buffer)) > 0) {
        copied = ::write(out, buffer, static_cast<std::size_t>(n)) == n;
    }
    copied = copied && n == 0;
    if (in >= 0) {
        ::close(in);
    }
    if (out >= 0) {
        copied = ::close(out) == 0 && copied;
    }
    return copied;
}

// The copy started from the test's folder: kelvo's start-up, then a game run out by its
// countdown, whose game-over dialog loads (and so creates) the hi-score file. Given the data
// folder it should read from (argument 3), it checks that the tune and help come from there.
int RunInTheFolder(int argc, char** argv) {
    platform::forms::Application app(argc, argv);
    // A copy that hangs must not hold up the test that started it.
    QTimer::singleShot(60000, [] { std::_Exit(4); });
    int problems = 0;
    platform::forms::SetMessageBoxHandler([&](QWidget*, const QString& text, const QString&) {
        std::printf("message: %s\n", text.toUtf8().constData());
        ++problems;
    });
    platform::forms::SetEndProgramHandler([] {});

    // As the program starts: without folders it says so and keeps no hi-score file.
    const std::optional<platform::GameFolders> folders =
        scorekeep::StartGameProgram(scorekeep::Game::Kelvo, "");
    platform::ClockMixedRandom random;
    SilentMci mci;
    kelvo::KelvoMusic music(mci);
    kelvo::Form1Setup setup;
    if (folders) {
        setup.dataFolder = folders->data;
        setup.scoreFolder = folders->writable;
    }
    setup.settings = platform::SettingsStore(QString::fromLocal8Bit(argv[2]));
    setup.music = &music;
    setup.random = &random;
    kelvo::Form1* form = kelvo::Form1::Load(setup);
    if (argc > 3) {
        const QString data = QFileInfo(QString::fromLocal8Bit(argv[3])).canonicalFilePath();
        const QString help = QFileInfo(form->helpFilePath()).canonicalFilePath();
        if (help != data + QStringLiteral("/KELVO.HLP")) {
            std::printf("help from %s\n", form->helpFilePath().toUtf8().constData());
            ++problems;
        }
        // open "<path>" type sequencer alias midifile
        const std::size_t from = mci.opened.find('"') + 1;
        const std::size_t to = mci.opened.rfind('"');
        const QString tune = from > 0 && to != std::string::npos && to > from
                                 ? QString::fromStdString(mci.opened.substr(from, to - from))
                                 : QString();
        if (QFileInfo(tune).canonicalFilePath() != data + QStringLiteral("/KELVO1.MID")) {
            std::printf("tune opened: %s\n", mci.opened.c_str());
            ++problems;
        }
    }
    form->Start();
    for (int tick = 0; tick < 100 && form->gameOverDialog() == nullptr; ++tick) {
        form->KIZAMI_Timer();
    }
    if (form->gameOverDialog() == nullptr) {
        std::printf("the game did not end\n");
        ++problems;
    }
    return problems == 0 ? 0 : 3;
}

}  // namespace

// Starts program from the folder cwd with its settings in settings, HOME and XDG_DATA_HOME
// as given, and the data folder it should read from when there is one; its exit status.
int RunCopy(const QByteArray& program, const QByteArray& cwd, const QByteArray& settings,
            const QByteArray& home, const QByteArray& dataHome, const QByteArray& data = {}) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(cwd.constData()) == 0 && ::setenv("HOME", home.constData(), 1) == 0 &&
            ::setenv("XDG_DATA_HOME", dataHome.constData(), 1) == 0) {
            char* const arguments[] = {
                const_cast<char*>(program.constData()), const_cast<char*>(kChildFlag),
                const_cast<char*>(settings.constData()),
                data.isEmpty() ? nullptr : const_cast<char*>(data.constData()), nullptr};
            ::execv(program.constData(), arguments);
        }
        std::_Exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

class ProgramFolderTest : public QObject {
    Q_OBJECT

private slots:
    void aShiftJisFolderKeepsTheHiScoreFileInside();
    void anInstallationKeepsTheHiScoreFileInTheDataHome();
};

void ProgramFolderTest::aShiftJisFolderKeepsTheHiScoreFileInside() {
    QTemporaryDir root;
    QTemporaryDir settings;
    QVERIFY(root.isValid() && settings.isValid());
    const QByteArray top = QFile::encodeName(root.path());
    const QByteArray folder = top + '/' + kFolderName;
    const QByteArray elsewhere = top + "/cwd";
    QVERIFY(::mkdir(folder.constData(), 0755) == 0 && ::mkdir(elsewhere.constData(), 0755) == 0);
    const QByteArray program = folder + "/kelvo";
    QVERIFY(CopyFile(QFile::encodeName(QCoreApplication::applicationFilePath()), program));
    const bool atTheRootBefore = Exists("/kelvo.DAT");

    QCOMPARE(RunCopy(program, elsewhere, QFile::encodeName(settings.path()), top + "/home",
                     top + "/data"),
             0);

    QVERIFY(Exists(folder + "/kelvo.DAT"));
    QVERIFY(!Exists(top + "/kelvo.DAT"));
    QVERIFY(!Exists(elsewhere + "/kelvo.DAT"));
    QVERIFY(!Exists(top + "/data/VARN"));
    if (!atTheRootBefore) {
        QVERIFY(!Exists("/kelvo.DAT"));
    }
    ::unlink((folder + "/kelvo.DAT").constData());
    ::unlink(program.constData());
    ::rmdir(folder.constData());
}

// bin/ is read-only; for root, who may write anywhere, the installation belongs to the system
// because root made it.
void ProgramFolderTest::anInstallationKeepsTheHiScoreFileInTheDataHome() {
    QTemporaryDir root;
    QTemporaryDir settings;
    QVERIFY(root.isValid() && settings.isValid());
    const QByteArray top = QFile::encodeName(root.path());
    const QByteArray bin = top + "/bin";
    const QByteArray data = top + "/share/varn/kelvo";
    QVERIFY(QDir().mkpath(QFile::decodeName(bin)) && QDir().mkpath(QFile::decodeName(data)));
    const QByteArray program = bin + "/kelvo";
    QVERIFY(CopyFile(QFile::encodeName(QCoreApplication::applicationFilePath()), program));
    for (const char* name : {"/KELVO1.MID", "/KELVO.HLP"}) {
        QFile file(QFile::decodeName(data + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(::chmod(bin.constData(), 0555) == 0);

    const int status = RunCopy(program, top, QFile::encodeName(settings.path()), top + "/home",
                               top + "/data", data);
    ::chmod(bin.constData(), 0755);
    QCOMPARE(status, 0);

    QVERIFY(Exists(top + "/data/VARN/kelvo.DAT"));
    QVERIFY(!Exists(bin + "/kelvo.DAT"));
    QVERIFY(!Exists(data + "/kelvo.DAT"));
    QVERIFY(!Exists(top + "/kelvo.DAT"));
}

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], kChildFlag) == 0) {
        return RunInTheFolder(argc, argv);
    }
    platform::forms::Application app(argc, argv);
    ProgramFolderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "program_folder_test.moc"
