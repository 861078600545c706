// The regular-file check, the bounded reads and the checked save against what a player's disk
// may hold: FIFOs, device links, folders, dangling links, huge sparse files, a full disk.
#include "platform/files/files.h"
#include "platform/files/program_folder.h"
#include "testsupport/file_faults.h"
#include "testsupport/watchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using platform::FileCheck;
using platform::FileRefusal;
using testsupport::SpecialKind;

class FilesTest : public testing::Test {
protected:
    QTemporaryDir dir;

    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    QString Write(const char* name, const QByteArray& bytes) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // A link of the file system at name, or nothing where the system makes none here: what
    // Windows calls a link is a file of its own, and its file-system links need a right that a
    // player (or wine) may not have.
    QString Link(const char* name, const QString& target) const {
#ifdef _WIN32
        const std::wstring link = QDir::toNativeSeparators(Path(name)).toStdWString();
        CreateSymbolicLinkW(link.c_str(), QDir::toNativeSeparators(target).toStdWString().c_str(),
                            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
        const DWORD attributes = GetFileAttributesW(link.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            return {};
        }
#else
        EXPECT_TRUE(QFile::link(target, Path(name)));
#endif
        return Path(name);
    }

    struct Outcome {
        std::optional<QByteArray> bytes;
        FileCheck check;
    };
    static Outcome Read(const QString& path, qint64 maxBytes, bool prefix = false) {
        const testsupport::Watchdog watchdog("reading " + path.toStdString(), 10);
        Outcome outcome;
        outcome.bytes = prefix ? platform::ReadRegularFilePrefix(path, maxBytes, &outcome.check)
                               : platform::ReadRegularFile(path, maxBytes, &outcome.check);
        return outcome;
    }
};

TEST_F(FilesTest, ReadsARegularFileWholeAndThroughALink) {
    const QString file = Write("tune.mid", "MThd\0\0\0\x06");
    const QString link = Link("alias.mid", file);
    if (link.isEmpty()) {
        GTEST_SKIP() << "no file-system links can be made here";
    }
    for (const QString& path : {file, link}) {
        const Outcome outcome = Read(path, 100);
        ASSERT_TRUE(outcome.bytes.has_value()) << path.toStdString();
        EXPECT_EQ(*outcome.bytes, QByteArray("MThd\0\0\0\x06"));
        EXPECT_TRUE(outcome.check.ok());
        EXPECT_TRUE(platform::CheckRegularFile(path, 100).ok());
    }
}

TEST_F(FilesTest, TheBoundHoldsToTheByte) {
    const QString path = Write("exact", QByteArray(64, 'x'));
    EXPECT_EQ(Read(path, 64).bytes.value_or(QByteArray()).size(), 64);
    EXPECT_EQ(Read(path, 63).check.refusal, FileRefusal::TooLarge);
    EXPECT_EQ(platform::CheckRegularFile(path, 63).refusal, FileRefusal::TooLarge);
    EXPECT_TRUE(platform::CheckRegularFile(path).ok());
    EXPECT_EQ(Read(path, 10, true).bytes.value_or(QByteArray()), QByteArray(10, 'x'));
}

TEST_F(FilesTest, MissingNamesAndDanglingLinksReadAsMissing) {
    for (const QString& path : {Path("none"), Link("dangling", Path("gone")), QString()}) {
        EXPECT_EQ(Read(path, 100).check.refusal, FileRefusal::Missing) << path.toStdString();
        EXPECT_EQ(platform::CheckRegularFile(path).refusal, FileRefusal::Missing);
    }
}

TEST_F(FilesTest, AFolderIsRefused) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("kelvo.DAT"));
    EXPECT_EQ(Read(Path("kelvo.DAT"), 100).check.refusal, FileRefusal::NotRegular);
}

#ifdef _WIN32

// A pipe of its own, with room for one program at the other end, taken by nothing so far.
class Pipe {
public:
    Pipe()
        : name_(QStringLiteral("\\\\.\\pipe\\varn-files-test-%1").arg(GetCurrentProcessId())),
          server_(CreateNamedPipeW(name_.toStdWString().c_str(), PIPE_ACCESS_DUPLEX,
                                   PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr)) {}
    ~Pipe() { CloseHandle(server_); }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool made() const { return server_ != INVALID_HANDLE_VALUE; }
    const QString& name() const { return name_; }
    // Whether a program can still take the one place at the other end: nothing has opened it.
    bool Untouched() const {
        const HANDLE client = CreateFileW(name_.toStdWString().c_str(), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        if (client == INVALID_HANDLE_VALUE) {
            return false;
        }
        CloseHandle(client);
        return true;
    }

private:
    QString name_;
    HANDLE server_;
};

// A pipe would block a read until its other end writes, and a device name may stand for a
// console or a port: none of them is opened, for reading or for a save.
TEST_F(FilesTest, APipeOrADeviceIsRefusedWithoutBeingOpened) {
    const Pipe pipe;
    ASSERT_TRUE(pipe.made());
    for (const QString& path : {pipe.name(), QStringLiteral("\\\\.\\NUL"), QStringLiteral("NUL"),
                                QStringLiteral("CON")}) {
        SCOPED_TRACE(path.toStdString());
        for (const bool prefix : {false, true}) {
            const Outcome outcome = Read(path, 1 << 20, prefix);
            EXPECT_FALSE(outcome.bytes.has_value());
            EXPECT_EQ(outcome.check.refusal, FileRefusal::NotRegular);
        }
        EXPECT_EQ(platform::CheckRegularFile(path).refusal, FileRefusal::NotRegular);
        const testsupport::Watchdog watchdog("saving to " + path.toStdString(), 10);
        EXPECT_EQ(platform::SaveRegularFile(path, "record").refusal, FileRefusal::NotRegular);
    }
    EXPECT_TRUE(pipe.Untouched());
}

#endif

#ifndef _WIN32

TEST_F(FilesTest, AFifoOrADeviceIsRefusedWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo(Path("fifo").toLocal8Bit().constData(), 0600), 0);
    const QString throughLink = Link("KELVO1.MID", Path("fifo"));
    const QString device = Link("zero.mid", "/dev/zero");
    for (const QString& path : {Path("fifo"), throughLink, device}) {
        for (const bool prefix : {false, true}) {
            const Outcome outcome = Read(path, 1 << 20, prefix);
            EXPECT_FALSE(outcome.bytes.has_value()) << path.toStdString();
            EXPECT_EQ(outcome.check.refusal, FileRefusal::NotRegular) << path.toStdString();
        }
        EXPECT_EQ(platform::CheckRegularFile(path).refusal, FileRefusal::NotRegular);
    }
}

TEST_F(FilesTest, AHugeSparseFileIsRefusedUnreadOrCutToItsPrefix) {
    const QString path = Write("huge.mid", "MThd");
    ASSERT_EQ(::truncate(path.toLocal8Bit().constData(), 40LL << 30), 0);
    EXPECT_EQ(Read(path, platform::kMaxMidiFileBytes).check.refusal, FileRefusal::TooLarge);
    const Outcome prefix = Read(path, 8, true);
    ASSERT_TRUE(prefix.bytes.has_value());
    EXPECT_EQ(*prefix.bytes, QByteArray("MThd\0\0\0\0", 8));
}

TEST_F(FilesTest, AFileTheSystemWillNotOpenGivesItsReason) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    const QString path = Write("locked", "x");
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0), 0);
    const Outcome outcome = Read(path, 100);
    EXPECT_EQ(outcome.check.refusal, FileRefusal::Unreadable);
    EXPECT_FALSE(outcome.check.systemText.isEmpty());
    EXPECT_TRUE(platform::RefusalText(outcome.check).contains(outcome.check.systemText));
}

#endif

class SaveTest : public FilesTest {
protected:
    // Every name in the folder, hidden ones too: a save leaves nothing of its own behind.
    QStringList Names() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
};

TEST_F(SaveTest, ANewFileIsMadeAndAnOldOneReplacedWhole) {
    const QString path = Path("kelvo.DAT");
    ASSERT_TRUE(platform::SaveRegularFile(path, QByteArray(300, 'a')).ok());
    EXPECT_EQ(Bytes(path), QByteArray(300, 'a'));
    ASSERT_TRUE(platform::SaveRegularFile(path, "short").ok());
    EXPECT_EQ(Bytes(path), QByteArray("short"));
    ASSERT_TRUE(platform::SaveRegularFile(path, QByteArray()).ok());
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(Names(), QStringList{"kelvo.DAT"});
}

TEST_F(SaveTest, AMissingFolderIsReportedAndNothingIsMade) {
    const FileCheck check = platform::SaveRegularFile(Path("gone/kelvo.DAT"), "x");
    EXPECT_EQ(check.refusal, FileRefusal::Unwritable);
    EXPECT_FALSE(check.systemText.isEmpty());
    EXPECT_TRUE(Names().isEmpty());
}

#ifdef _WIN32

// The system refuses to replace a file marked read-only; the save says so in the system's
// words and leaves the file and nothing else.
TEST_F(SaveTest, AReadOnlyFileIsNotReplaced) {
    const QString path = Write("kelvo.DAT", "old record");
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    ASSERT_TRUE(SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_READONLY));
    const FileCheck check = platform::SaveRegularFile(path, "new record");
    SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(check.refusal, FileRefusal::Unwritable);
    EXPECT_FALSE(check.systemText.isEmpty());
    EXPECT_EQ(Bytes(path), QByteArray("old record"));
    EXPECT_EQ(Names(), QStringList{"kelvo.DAT"});
}

// The marks Windows keeps in place of a mode carry over to the new copy.
TEST_F(SaveTest, AHiddenFileStaysHidden) {
    const QString path = Write("kelvo.DAT", "old record");
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    ASSERT_TRUE(SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(platform::SaveRegularFile(path, "new record").ok());
    EXPECT_NE(GetFileAttributesW(native.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(Bytes(path), QByteArray("new record"));
    EXPECT_EQ(Names(), QStringList{"kelvo.DAT"});
}

// Windows replaces no file that another program holds open without letting it go (as QFile
// and the C library open files): the save is refused with the system's words and the old
// record stays whole, to be replaced once the other program lets go.
TEST_F(SaveTest, AFileAnotherProgramHoldsOpenStaysAsItWas) {
    const QString path = Write("kelvo.DAT", "old record");
    {
        QFile holder(path);
        ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
        const FileCheck check = platform::SaveRegularFile(path, "new record");
        EXPECT_EQ(check.refusal, FileRefusal::Unwritable);
        EXPECT_FALSE(check.systemText.isEmpty());
        EXPECT_EQ(holder.readAll(), QByteArray("old record"));
    }
    EXPECT_EQ(Names(), QStringList{"kelvo.DAT"});
    EXPECT_TRUE(platform::SaveRegularFile(path, "new record").ok());
    EXPECT_EQ(Bytes(path), QByteArray("new record"));
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgramInTheSystemsOwnForm) {
    const std::optional<QString> folder = platform::ProgramFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(QFileInfo(*folder + "\\platform_files_tests.exe").isFile())
        << folder->toStdString();
    EXPECT_FALSE(folder->contains('/'));
    EXPECT_FALSE(folder->endsWith('\\'));
}

#endif

#ifndef _WIN32

TEST_F(SaveTest, ALinkIsFollowedToItsFileWhichKeepsItsMode) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));
    const QString target = Write("elsewhere/scores", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const QString link = Link("kelvo.DAT", target);
    const QString chain = Link("chain.DAT", link);

    for (const QString& path : {link, chain}) {
        ASSERT_TRUE(platform::SaveRegularFile(path, "new record").ok()) << path.toStdString();
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_EQ(Bytes(target), QByteArray("new record"));
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
    EXPECT_EQ(QDir(dir.filePath("elsewhere")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"scores"});
}

TEST_F(SaveTest, AFileOfTheProgramsOwnGetsTheUsualMode) {
    const mode_t mask = ::umask(022);
    const QString path = Path("KELVO.conf");
    const bool saved = platform::SaveRegularFile(path, "x").ok();
    ::umask(mask);
    ASSERT_TRUE(saved);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// A save must never open a special file (a FIFO would block it), nor rename over one (as root
// that would replace a real device with a regular file).
TEST_F(SaveTest, ATargetThatIsNoRegularFileIsRefusedAndLeftAsItWas) {
    const QString path = Path("kelvo.DAT");
    testsupport::ForEachSpecialFile(path, [&](SpecialKind kind, bool throughLink,
                                              const QString& node) {
        SCOPED_TRACE(std::string(testsupport::KindName(kind)) + (throughLink ? " by a link" : ""));
        const testsupport::Watchdog watchdog("saving over a special file", 10);
        const FileCheck check = platform::SaveRegularFile(path, "record");
        EXPECT_EQ(check.refusal, FileRefusal::NotRegular);
        EXPECT_TRUE(testsupport::IsSpecialFile(kind, node));
        EXPECT_EQ(QFileInfo(path).isSymLink(), throughLink);
    });
    EXPECT_EQ(platform::SaveRegularFile(Link("dangling", Path("gone")), "x").refusal,
              FileRefusal::Missing);
    EXPECT_FALSE(QFileInfo::exists(Path("gone")));
}

struct FullDiskCase {
    const char* name;
    int freePages;
    qint64 bytes;
};

// A real file system with no room left: the save fails with the system's words, and the old
// file is left whole.
TEST_F(SaveTest, OnAFullDiskTheOldFileStays) {
    testsupport::SmallTmpfs disk;
    if (!disk.mounted()) {
        GTEST_SKIP() << "no small tmpfs to fill: " << disk.whyNot().toStdString();
    }
    const QString path = disk.path() + "/kelvo.DAT";
    const QByteArray old(100, 'o');
    const FullDiskCase cases[] = {
        {"no page free", 0, 10},
        {"one page free, two needed", 1, 5000},
    };
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.name);
        disk.Empty();
        ASSERT_TRUE(platform::SaveRegularFile(path, old).ok());
        ASSERT_TRUE(disk.FillLeaving(c.freePages));
        const FileCheck check = platform::SaveRegularFile(path, QByteArray(c.bytes, 'n'));
        EXPECT_EQ(check.refusal, FileRefusal::Unwritable);
        EXPECT_EQ(check.systemText, QString::fromLocal8Bit(std::strerror(ENOSPC)));
        EXPECT_EQ(Bytes(path), old);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"kelvo.DAT"});
    }
}

// The same fault on any disk: every file stops growing at 1000 bytes.
TEST_F(SaveTest, AWriteThatFailsPartWayLeavesTheOldFile) {
    const QString path = Write("KELVO.conf", "[General]\nWait=True\n");
    FileCheck check;
    {
        testsupport::FileSizeLimit limit(1000);
        check = platform::SaveRegularFile(path, QByteArray(4000, 'n'));
    }
    EXPECT_EQ(check.refusal, FileRefusal::Unwritable);
    EXPECT_EQ(check.systemText, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(Bytes(path), QByteArray("[General]\nWait=True\n"));
    EXPECT_EQ(Names(), QStringList{"KELVO.conf"});
}

#endif

// The ids of two other processes for the test's while: one that runs, one that has ended.
class OtherProcesses {
public:
    OtherProcesses() {
#ifdef _WIN32
        const auto start = [](PROCESS_INFORMATION& process) {
            wchar_t command[] = L"cmd.exe /c exit";
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            return CreateProcessW(nullptr, command, nullptr, nullptr, FALSE,
                                  CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                                  &process) != 0;
        };
        PROCESS_INFORMATION gone{};
        if (start(running_) && start(gone)) {
            TerminateProcess(gone.hProcess, 0);
            WaitForSingleObject(gone.hProcess, INFINITE);
            CloseHandle(gone.hThread);
            CloseHandle(gone.hProcess);
            running = QString::number(running_.dwProcessId);
            gone_ = QString::number(gone.dwProcessId);
        }
#else
        const pid_t child = ::fork();
        if (child == 0) {
            std::_Exit(0);
        }
        if (child > 0 && ::waitpid(child, nullptr, 0) == child) {
            running = QString::number(::getppid());
            gone_ = QString::number(child);
        }
#endif
    }
    ~OtherProcesses() {
#ifdef _WIN32
        if (running_.hProcess != nullptr) {
            TerminateProcess(running_.hProcess, 0);
            CloseHandle(running_.hThread);
            CloseHandle(running_.hProcess);
        }
#endif
    }
    OtherProcesses(const OtherProcesses&) = delete;
    OtherProcesses& operator=(const OtherProcesses&) = delete;

    bool ready() const {
        return !running.isEmpty() && !gone_.isEmpty();
    }
    QString running;
    const QString& gone() const {
        return gone_;
    }

private:
    QString gone_;
#ifdef _WIN32
    PROCESS_INFORMATION running_{};
#endif
};

// A save killed part way leaves its copy, named for the file and the process. The next save of
// the file removes the copies of processes that are gone, and leaves alone a copy a running
// process is still writing, and every file that only looks like a copy.
TEST_F(SaveTest, CopiesOfSavesWhoseProcessIsGoneAreRemovedByTheNextSave) {
    const OtherProcesses others;
    ASSERT_TRUE(others.ready());
    const QString& running = others.running;
    const QString& dead = others.gone();
    const QStringList kept = {"KELVO.conf",
                              "KELVO.conf.save." + running + ".Ab12Cd",
                              "KELVO.conf.save." + dead,
                              "KELVO.conf.save." + dead + ".toolong",
                              "KELVO.conf.save.x" + dead + ".Ab12Cd",
                              "KELVO.conf.saved",
                              "MCI.conf.save." + dead + ".Ab12Cd"};
    for (const QString& name : kept + QStringList{"KELVO.conf.save." + dead + ".Ab12Cd",
                                                  "KELVO.conf.save." + dead + ".zzzzzz"}) {
        Write(name.toUtf8().constData(), "left");
    }
    ASSERT_TRUE(platform::SaveRegularFile(Path("KELVO.conf"), "new").ok());
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(left.join(' ').toStdString(), expected.join(' ').toStdString());
}

#ifndef _WIN32
TEST_F(FilesTest, AFolderNameOfAnyBytesStillNamesThatFolder) {
    const QByteArray plain = QFile::encodeName(Path("ゲーム"));
    const QByteArray shiftJis = QFile::encodeName(dir.path()) + "/\x83\x51\x81\x5B\x83\x80";
    ASSERT_EQ(::mkdir(plain.constData(), 0755), 0);
    ASSERT_EQ(::mkdir(shiftJis.constData(), 0755), 0);

    EXPECT_EQ(platform::FolderFromNativeBytes(plain), Path("ゲーム"));
    const std::optional<QString> named = platform::FolderFromNativeBytes(shiftJis);
    ASSERT_TRUE(named.has_value());
    QFile file(*named + "/kelvo.DAT");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct stat info {};
    EXPECT_EQ(::stat((shiftJis + "/kelvo.DAT").constData(), &info), 0);

    EXPECT_FALSE(platform::FolderFromNativeBytes(shiftJis + "/\x83\x51gone").has_value());
    EXPECT_FALSE(platform::FolderFromNativeBytes(QByteArray()).has_value());
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
    const std::optional<QString> folder = platform::ProgramFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).absolutePath());
}

#endif

}  // namespace
