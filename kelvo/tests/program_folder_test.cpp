// Kelvo in a program folder whose name is Shift-JIS bytes, which no UTF-8 decoding carries: a
// copy of this test program is started from such a folder, plays a game to its end the way
// kelvo's main sets it up, and its hi-score file must appear in that folder and nowhere else.
#include "platform/files/program_folder.h"
#include "kelvo/form1.h"
#include "platform/core/random.h"
#include "platform/forms/application.h"
#include "platform/forms/forms.h"
#include "platform/mci/mci.h"
#include "platform/settings/settings.h"

#include <QCoreApplication>
#include <QFile>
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

class SilentMci : public platform::Mci {
public:
    std::uint32_t SendString(std::string_view, std::string*, std::size_t) override { return 0; }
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

// The copy started from the Shift-JIS folder: kelvo's start-up, then a game run out by its
// countdown, whose game-over dialog loads (and so creates) the hi-score file.
int RunInTheFolder(int argc, char** argv) {
    platform::forms::Application app(argc, argv);
    QApplication::setApplicationName("kelvo");
    // A copy that hangs must not hold up the test that started it.
    QTimer::singleShot(60000, [] { std::_Exit(4); });
    int problems = 0;
    platform::forms::SetMessageBoxHandler([&](QWidget*, const QString& text, const QString&) {
        std::printf("message: %s\n", text.toUtf8().constData());
        ++problems;
    });
    platform::forms::SetEndProgramHandler([] {});

    const std::optional<QString> folder = platform::ProgramFolder();
    if (!folder) {
        platform::forms::MessageBoxOk(nullptr, platform::ProgramFolderUnknownText());
    }
    platform::ClockMixedRandom random;
    SilentMci mci;
    kelvo::KelvoMusic music(mci);
    kelvo::Form1Setup setup;
    setup.programFolder = folder.value_or(QString());
    setup.settings = platform::SettingsStore(QString::fromLocal8Bit(argv[2]));
    setup.music = &music;
    setup.random = &random;
    kelvo::Form1* form = kelvo::Form1::Load(setup);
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

class ProgramFolderTest : public QObject {
    Q_OBJECT

private slots:
    void aShiftJisFolderKeepsTheHiScoreFileInside();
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

    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(elsewhere.constData()) == 0) {
            const QByteArray settingsFolder = QFile::encodeName(settings.path());
            char* const arguments[] = {const_cast<char*>(program.constData()),
                                       const_cast<char*>(kChildFlag),
                                       const_cast<char*>(settingsFolder.constData()), nullptr};
            ::execv(program.constData(), arguments);
        }
        std::_Exit(127);
    }
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    QVERIFY(Exists(folder + "/kelvo.DAT"));
    QVERIFY(!Exists(top + "/kelvo.DAT"));
    QVERIFY(!Exists(elsewhere + "/kelvo.DAT"));
    if (!atTheRootBefore) {
        QVERIFY(!Exists("/kelvo.DAT"));
    }
    ::unlink((folder + "/kelvo.DAT").constData());
    ::unlink(program.constData());
    ::rmdir(folder.constData());
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0) {
        return RunInTheFolder(argc, argv);
    }
    platform::forms::Application app(argc, argv);
    ProgramFolderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "program_folder_test.moc"
