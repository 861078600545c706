// The regular-file check and the bounded reads against the special files a player may leave
// in a game's folder: FIFOs, device links, folders, dangling links, huge sparse files.
#include "platform/files/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using platform::FileCheck;
using platform::FileRefusal;

// Runs a read that must never block; a hang fails the test instead of stopping the run.
template <typename Result>
Result WithinSeconds(std::function<Result()> read) {
    auto done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the read blocked";
        std::_Exit(1);
    }
    return done.get();
}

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
        return WithinSeconds<Outcome>([&] {
            Outcome outcome;
            outcome.bytes = prefix ? platform::ReadRegularFilePrefix(path, maxBytes, &outcome.check)
                                   : platform::ReadRegularFile(path, maxBytes, &outcome.check);
            return outcome;
        });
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

}  // namespace
