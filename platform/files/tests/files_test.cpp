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

#ifndef _WIN32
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

    QString Link(const char* name, const QString& target) const {
        EXPECT_TRUE(QFile::link(target, Path(name)));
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
    for (const QString& path : {file, Link("alias.mid", file)}) {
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

#ifndef _WIN32
// A save killed part way leaves its copy, named for the file and the process. The next save of
// the file removes the copies of processes that are gone, and leaves alone a copy a running
// process is still writing, and every file that only looks like a copy.
TEST_F(SaveTest, CopiesOfSavesWhoseProcessIsGoneAreRemovedByTheNextSave) {
    const pid_t gone = ::fork();
    if (gone == 0) {
        std::_Exit(0);
    }
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const QString running = QString::number(::getppid());
    const QString dead = QString::number(gone);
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
#endif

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
