// The hi-score file on disk: creation, saves that replace the whole file under a lock,
// merging with another copy's save, and the messages when the file cannot be used: a full
// disk, a special file or a folder in its place, a link, no program folder.
#include "common/hiscore_file.h"

#include "common/game_rows.h"
#include "common/tests/record_bytes.h"
#include "platform/core/sjis.h"
#include "platform/files/paths.h"
#include "testsupport/file_bytes.h"
#include "testsupport/file_faults.h"
#include "testsupport/watchdog.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef __linux__
#include <sys/syscall.h>
#endif

namespace {

using scorekeep::FileError;
using scorekeep::Game;
using scorekeep::HiScoreFile;
using scorekeep::HiScoreTable;
using scorekeep::RulesFor;
using scorekeep::ScoreEntry;
using scorekeep::testing::Hex;
using testsupport::SpecialKind;

#ifdef Q_OS_UNIX
// A Kelvo table whose record is a few KiB long, so that a save of it cannot fit in what a
// full disk has left.
HiScoreTable LongKelvoTable() {
    // Each rank takes 4 bytes of score, 2 of name length, 1500 of name and 4 for the last value,
    // and two 4-byte words follow, so the record is 3 * 1510 + 8 = 4538 bytes. That is more than
    // one 4096-byte page, which the full-disk test depends on. Shorter names would let a save fit
    // in the one page it leaves free.
    HiScoreTable table;
    table.ranks = {ScoreEntry{900, std::string(1500, 'a'), 1},
                   ScoreEntry{800, std::string(1500, 'b'), 2},
                   ScoreEntry{700, std::string(1500, 'c'), 3}};
    // SaveTable stores the tag as given, so the table carries the 146 that a Kelvo name entry
    // would stamp.
    table.formatTag = 146;
    return table;
}
#endif

// Gives each test its own folder and two ways to look at a record. Tests go through HiScoreFile
// for the parsed table, and through ReadBytes and WriteBytes for the raw bytes, so that an error
// made alike in reading and writing cannot hide itself.
class HiScoreFileTest : public testing::Test {
protected:
    QString Folder() const { return dir_.path(); }
    // The path is asked of a throwaway HiScoreFile, not put together here, so the helpers look at
    // the same file as the code under test even where games join folder and name differently.
    QString PathOf(Game game) const { return HiScoreFile(RulesFor(game), Folder()).path(); }
    // The file as the messages name it: in the system's own form, with its own separators.
    std::string ShownPathOf(Game game) const {
        return QDir::toNativeSeparators(PathOf(game)).toStdString();
    }

    std::string ReadBytes(Game game) const {
        return testsupport::ReadFileBytes(PathOf(game).toStdString());
    }
    void WriteBytes(Game game, const std::string& bytes) const {
        testsupport::WriteFileBytes(PathOf(game).toStdString(), bytes);
    }

    // Removed with its contents when the fixture is destroyed. Googletest builds a new fixture for
    // each test, so no test sees another's files.
    QTemporaryDir dir_;
};

// The games share one folder here, so the closing directory listing also shows that their file
// names do not collide and that loading leaves no visible extra file.
TEST_F(HiScoreFileTest, LoadCreatesTheMissingFileEmptyAndReadsTheEmptyTable) {
    for (const scorekeep::GameRow& row : scorekeep::kGameRows) {
        const scorekeep::ScoreRules& rules = row.score;
        SCOPED_TRACE(rules.fileName);
        const HiScoreFile file(rules, Folder());
        FileError error;
        const auto table = file.LoadTable(&error);
        ASSERT_TRUE(table.has_value()) << error.message;
        EXPECT_EQ(*table, HiScoreTable{});
        // QFileInfo gives size 0 for a missing file too, so this line alone does not prove the
        // file was made; the listing after the loop does.
        EXPECT_EQ(QFileInfo(file.path()).size(), 0);
    }
    // QDir::Name sorts with case, and capitals come before small letters, which is why kelvo.DAT
    // is last.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"MORVEL.DAT", "PELLIK.DAT", "ZINDO.DAT", "kelvo.DAT"}));
}

// The file's name is joined to the folder with the separator where the game's rules say so, and
// otherwise appended to it as it stands, so a folder ending in the separator gets a second one.
TEST(HiScorePath, OneGameJoinsAndTheOthersAppendTheirLiteralWithTheSeparator) {
    // path() only puts the text together, so the folder "/g" need not exist.
    const auto path = [](Game game, const QString& folder) {
        return HiScoreFile(RulesFor(game), folder).path();
    };
    // The system's own separator: "/", or on Windows the "\" the literals begin with.
    const QString g = QStringLiteral("/g");
    const QString s = platform::PathSeparator();
    EXPECT_EQ(path(Game::Kelvo, g), g + s + "kelvo.DAT");
    EXPECT_EQ(path(Game::Kelvo, g + s), g + s + "kelvo.DAT");
    EXPECT_EQ(path(Game::Zindo, g), g + s + "ZINDO.DAT");
    EXPECT_EQ(path(Game::Morvel, g), g + s + "MORVEL.DAT");
    EXPECT_EQ(path(Game::Pellik, g), g + s + "PELLIK.DAT");
    // With "/" as separator, "/g/" plus "/ZINDO.DAT" gives "/g//ZINDO.DAT". Kelvo above gives
    // "/g/kelvo.DAT" for both "/g" and "/g/".
    EXPECT_EQ(path(Game::Zindo, g + s), g + s + s + "ZINDO.DAT");
}

TEST_F(HiScoreFileTest, FirstZindoEntryWritesTheWorkedExample) {
    const HiScoreFile file(RulesFor(Game::Zindo), Folder());
    // The second argument ends up as the last value of the stored ScoreEntry, after the name, so
    // the order here differs from the order in the entry. A null error pointer is accepted by the
    // operations; the caller then learns only that the call failed.
    const auto saved = file.SaveNameEntry(1234, 42, "ABC", nullptr);
    ASSERT_TRUE(saved.has_value());
    // The reported rank counts from 1, while the ranks array counts from 0: rank 1 is ranks[0].
    EXPECT_EQ(saved->rank, 1);
    EXPECT_EQ(ReadBytes(Game::Zindo), scorekeep::testing::kZindoWorkedExample);
    EXPECT_EQ(file.LoadTable(nullptr), saved->table);
    // No temporary file or lock is left beside the record.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ZINDO.DAT"});
}

// In this game the smaller figure ranks higher: 95 stands above 36000. The file starts out absent,
// so the two ranks nobody has filled must be given the large figure, because a plain 0 there would
// stand ahead of any real time.
TEST_F(HiScoreFileTest, FirstMorvelEntryStoresTheOtherRanksAs36000Seconds) {
    const HiScoreFile file(RulesFor(Game::Morvel), Folder());
    const auto saved = file.SaveNameEntry(95, 40, "m", nullptr);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->rank, 1);
    const auto read = file.LoadTable(nullptr);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->ranks[0], (ScoreEntry{95, "m", 40}));
    EXPECT_EQ(read->ranks[1], (ScoreEntry{36000, "", 0}));
    EXPECT_EQ(read->ranks[2], (ScoreEntry{36000, "", 0}));
    EXPECT_EQ(read->formatTag, 110);
}

TEST_F(HiScoreFileTest, KelvoEntryStampsTagAndCheckWord) {
    const HiScoreFile file(RulesFor(Game::Kelvo), Folder());
    // The wave mark in this name is a character that Shift-JIS tables map to Unicode in two
    // different ways. Reading the same text back below pins the mapping in use as well as the
    // stored bytes.
    ASSERT_TRUE(file.SaveNameEntry(300, 25, platform::ToShiftJis("げ～む"), nullptr));
    // An empty name is still a valid entry. 200 is below 300, so it takes rank 2.
    const auto saved = file.SaveNameEntry(200, 30, "", nullptr);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->rank, 2);
    EXPECT_EQ(saved->table.formatTag, 146);
    // The check word follows the scores of the whole table, not just the new entry: 300 + 200 + 0
    // = 500, times the factor. The values 25 and 30 do not count towards it.
    EXPECT_EQ(saved->table.checkWord, 500 * scorekeep::kCheckWordFactor);
    const auto read = file.LoadTable(nullptr);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(platform::FromShiftJis(read->ranks[0].nameBytes), "げ～む");
    EXPECT_EQ(*read, saved->table);
}

TEST_F(HiScoreFileTest, AShorterRecordReplacesTheWholeFile) {
    const HiScoreFile file(RulesFor(Game::Zindo), Folder());
    HiScoreTable table;
    table.ranks = {ScoreEntry{900, "one", 1}, ScoreEntry{700, "two", 2},
                   ScoreEntry{500, "a long name!", 3}};
    ASSERT_TRUE(file.SaveTable(table, nullptr));
    // 800 goes between 900 and 700, so 700 moves to the last place and the 500 entry with its
    // 12-byte name drops out.
    const auto saved = file.SaveNameEntry(800, 4, "x", nullptr);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->table.ranks[2], (ScoreEntry{700, "two", 2}));
    // 34 bytes are fixed and the names "one", "x" and "two" add 7, giving 41. The earlier record
    // had 34 + 3 + 3 + 12 = 52 bytes, so writing over it in place would have left 11 old bytes at
    // the end.
    EXPECT_EQ(ReadBytes(Game::Zindo).size(), 34u + 3 + 1 + 3);
    EXPECT_EQ(file.LoadTable(nullptr), saved->table);
}

// SaveTable is the plain store: it keeps the tag 3 it is given and does not stamp one as
// SaveNameEntry does for Kelvo and Morvel. The entry's last value stays 0 because a Pellik record
// has no room for it, and any other number would be lost on the way back.
TEST_F(HiScoreFileTest, SaveTableWritesTheFieldsAsTheyStand) {
    const HiScoreFile file(RulesFor(Game::Pellik), Folder());
    HiScoreTable table;
    table.ranks[0] = {7, "p", 0};
    table.formatTag = 3;
    table.worstFailedRun = 2;
    ASSERT_TRUE(file.SaveTable(table, nullptr));
    EXPECT_EQ(file.LoadTable(nullptr), table);
}

TEST_F(HiScoreFileTest, PellikWorstRunLeavesTheTagZeroInAFileThatNeverHadAName) {
    const HiScoreFile file(RulesFor(Game::Pellik), Folder());
    // This load creates the empty file, so the save that follows starts from a file that exists
    // but holds no record.
    ASSERT_TRUE(file.LoadTable(nullptr).has_value());
    const auto saved = file.SaveWorstFailedRun(3, nullptr);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->worstFailedRun, 3);
    // A Pellik rank is 4 bytes of score and 2 of name length, without the 4 further bytes that
    // Kelvo keeps. The record is therefore 3 * 6 bytes, then a 4-byte tag and the 4-byte worst
    // run: 26 bytes, all zero but for the 3.
    EXPECT_EQ(ReadBytes(Game::Pellik), Hex("00 00 00 00 00 00  00 00 00 00 00 00"
                                           "00 00 00 00 00 00  00 00 00 00  03 00 00 00"));
}

TEST_F(HiScoreFileTest, PellikWorstRunIsStoredOnlyWhenItBeatsTheStoredOne) {
    const HiScoreFile file(RulesFor(Game::Pellik), Folder());
    // Score 5 with the two-byte name "AB", two empty ranks, tag 0x6E = 110 and a worst run of 4.
    const std::string stored =
        Hex("05 00 00 00 02 00 41 42  00 00 00 00 00 00  00 00 00 00 00 00"
            "6E 00 00 00  04 00 00 00");
    WriteBytes(Game::Pellik, stored);
    // 2 is worse than the stored 4 and 4 only equals it, so neither is stored. The call still
    // succeeds, and the table it returns holds the stored run, not the one passed in.
    for (const std::int32_t run : {2, 4}) {
        const auto table = file.SaveWorstFailedRun(run, nullptr);
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(table->worstFailedRun, 4);
        EXPECT_EQ(ReadBytes(Game::Pellik), stored);
    }
    const auto table = file.SaveWorstFailedRun(5, nullptr);
    ASSERT_TRUE(table.has_value());
    std::string expected = stored;
    // The worst run is the last 4 bytes, lowest byte first, so the byte that turns from 4 to 5 is
    // at 28 - 4 = 24. The rest of the record must stay as it was.
    expected[expected.size() - 4] = '\x05';
    EXPECT_EQ(ReadBytes(Game::Pellik), expected);
}

TEST_F(HiScoreFileTest, TwoCopiesSavingInTurnKeepBothEntries) {
    const HiScoreFile first(RulesFor(Game::Zindo), Folder());
    const HiScoreFile second(RulesFor(Game::Zindo), Folder());
    // Both tables are read before either copy saves, so the second copy's view is out of date by
    // the time it saves. SaveNameEntry has to merge into what is on disk at that moment; storing
    // the table loaded here plus the new entry would lose the 300.
    const auto firstTable = first.LoadTable(nullptr);
    const auto secondTable = second.LoadTable(nullptr);
    ASSERT_TRUE(firstTable && secondTable);
    ASSERT_TRUE(firstTable->Qualifies(first.rules(), 300));
    ASSERT_TRUE(secondTable->Qualifies(second.rules(), 500));

    ASSERT_TRUE(first.SaveNameEntry(300, 10, "first", nullptr));
    const auto saved = second.SaveNameEntry(500, 20, "second", nullptr);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->rank, 1);
    const auto read = first.LoadTable(nullptr);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->ranks[0], (ScoreEntry{500, "second", 20}));
    EXPECT_EQ(read->ranks[1], (ScoreEntry{300, "first", 10}));
}

TEST_F(HiScoreFileTest, ASaveReplacesTheFileRatherThanWritingIntoIt) {
    const HiScoreFile file(RulesFor(Game::Zindo), Folder());
    ASSERT_TRUE(file.SaveNameEntry(10, 1, "old", nullptr));
    const std::string oldBytes = ReadBytes(Game::Zindo);
    QFile reader(PathOf(Game::Zindo));
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    // Nothing has been read through the open handle yet, so the bytes compared below are fetched
    // after the save and cannot come from a buffer filled earlier.
    ASSERT_TRUE(file.SaveNameEntry(20, 2, "new", nullptr));
    // A reader that had the old file open still sees the whole old record.
    EXPECT_EQ(reader.readAll().toStdString(), oldBytes);
    EXPECT_NE(ReadBytes(Game::Zindo), oldBytes);
}

TEST_F(HiScoreFileTest, ASaveThatCannotHaveTheLockFailsAndLeavesTheFile) {
    const HiScoreFile file(RulesFor(Game::Zindo), Folder());
    ASSERT_TRUE(file.SaveNameEntry(10, 1, "old", nullptr));
    const std::string oldBytes = ReadBytes(Game::Zindo);

    QLockFile other(PathOf(Game::Zindo) + ".lock");
    // A timeout of 0 tries once without waiting. The lock is then held until the end of the test,
    // so the save below cannot get it however long it waits.
    ASSERT_TRUE(other.tryLock(0));
    FileError error;
    EXPECT_FALSE(file.SaveNameEntry(20, 2, "new", &error));
    EXPECT_EQ(error.path, ShownPathOf(Game::Zindo));
    EXPECT_EQ(error.message, "ハイスコアファイル \"" + error.path +
                                 "\" に書き込めませんでした。\n"
                                 "ほかのプログラムがこのファイルを使用中です。");
    EXPECT_EQ(ReadBytes(Game::Zindo), oldBytes);
}

#ifdef __linux__
// A copy of the game killed during its save, at each step of it, as a kill -9 lands: the record
// stays whole, and the next save leaves the score file and nothing else of the killed save.
TEST_F(HiScoreFileTest, ASaveKilledPartWayLeavesNothingPastTheNextSave) {
    // The points follow a save from start to end: take the lock, write a copy beside the record,
    // flush it, rename it over the record, remove the lock. Where several system calls can do the
    // same step, each is listed. The 1000 bytes of the third point fall inside the record, because
    // the name being saved is 1500 bytes by itself.
    const testsupport::KillPoint points[] = {
        {"writing the lock", {SYS_write}},
        {"the copy made", {SYS_fchmod}},
        {"the copy half written", {}, 1000},
        {"the copy written", {SYS_fsync}},
        {"the copy closed", {SYS_rename, SYS_renameat, SYS_renameat2}},
        {"the copy in place", {SYS_unlink, SYS_unlinkat}},
    };
    const HiScoreFile file(RulesFor(Game::Kelvo), Folder());
    ASSERT_TRUE(file.SaveTable(LongKelvoTable(), nullptr));
    const QStringList onlyTheFile{QStringLiteral("kelvo.DAT")};
    // Hidden entries and folders are listed too, so a leftover with a dot name cannot go
    // unnoticed.
    const auto entries = [this] {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    };
    std::int32_t score = 1000;
    for (const testsupport::KillPoint& point : points) {
        SCOPED_TRACE(point.what);
        QString whyNot;
        const bool killed = testsupport::RunKilledPartWay(
            point, [&] { file.SaveNameEntry(score, 1, std::string(1500, 'k'), nullptr); }, &whyNot);
        // A reason in whyNot means that this machine cannot run the kill at all, which is a skip
        // and not a failure.
        if (!whyNot.isEmpty()) {
            GTEST_SKIP() << whyNot.toStdString();
        }
        ASSERT_TRUE(killed);
        // Without a leftover at this point, the later check that only the score file remains would
        // pass without proving anything.
        EXPECT_NE(entries(), onlyTheFile) << "the kill left nothing to clear";

        FileError error;
        // The score goes up before each of these saves so that "next" takes rank 1 even if the
        // killed save reached the file: the first round is killed with 1000 and then saves 1001,
        // the second is killed with 1001 and saves 1002.
        const auto saved = file.SaveNameEntry(++score, 1, "next", &error);
        ASSERT_TRUE(saved.has_value()) << error.message;
        EXPECT_EQ(saved->table.ranks[0].nameBytes, "next");
        EXPECT_EQ(entries(), onlyTheFile);
        const auto loaded = file.LoadTable(&error);
        ASSERT_TRUE(loaded.has_value()) << error.message;
        EXPECT_EQ(*loaded, saved->table);
    }
}
#endif

TEST_F(HiScoreFileTest, ALockLeftBehindLongAgoIsTakenOver) {
    const QString lockPath = PathOf(Game::Zindo) + ".lock";
    {
        QFile lock(lockPath);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        // QLockFile's layout is process id, application name and host name, one to a line. With
        // another host named, the process id says nothing about this machine, so only the age of
        // the file can show that the lock is dead.
        lock.write("1\nzindo\nanother-host\n");
        // The bytes must be on disk before the time is set back. If they were still in QFile's
        // buffer, writing them at close would make the file look new again.
        ASSERT_TRUE(lock.flush());
        ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                     QFileDevice::FileModificationTime));
    }
    const HiScoreFile file(RulesFor(Game::Zindo), Folder());
    EXPECT_TRUE(file.SaveNameEntry(10, 1, "z", nullptr));
    EXPECT_FALSE(QFile::exists(lockPath));
}

// A copy killed while it took the lock leaves the lock empty or half written; no live copy
// holds it, so the next save takes it over at once instead of failing after its wait.
TEST_F(HiScoreFileTest, ALockWithoutAReadableOwnerIsTakenOverAtOnce) {
    // An empty lock, one with no number in it, and one with a negative process id. They are
    // freshly written, so their age cannot free them and the content has to decide.
    for (const QByteArray& left :
         {QByteArray(), QByteArray("\x01\xFFgarbage\n"), QByteArray("-7\nzindo\n")}) {
        SCOPED_TRACE(left.toHex(' ').toStdString());
        const QString lockPath = PathOf(Game::Zindo) + ".lock";
        {
            QFile lock(lockPath);
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(lock.write(left), left.size());
        }
        const HiScoreFile file(RulesFor(Game::Zindo), Folder());
        FileError error;
        EXPECT_TRUE(file.SaveNameEntry(10, 1, "z", &error)) << error.message;
        EXPECT_FALSE(QFile::exists(lockPath));
    }
}

// The same lock while a live copy holds it is that copy's, whatever it holds.
TEST_F(HiScoreFileTest, AnUnreadableLockThatALiveCopyHoldsIsLeftAlone) {
    const QString lockPath = PathOf(Game::Zindo) + ".lock";
    QLockFile other(lockPath);
    ASSERT_TRUE(other.tryLock(0));
    QFile emptied(lockPath);
    // Emptying the lock through a second handle takes away its text but not `other`'s hold on it.
    // From its content the file now looks just like the abandoned empty lock of the test above.
    if (!emptied.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        GTEST_SKIP() << "a held lock cannot be emptied here";
    }
    emptied.close();

    const HiScoreFile file(RulesFor(Game::Zindo), Folder());
    FileError error;
    EXPECT_FALSE(file.SaveNameEntry(10, 1, "z", &error));
    EXPECT_NE(error.message.find("ほかのプログラムがこのファイルを使用中です。"), std::string::npos)
        << error.message;
    EXPECT_TRUE(QFile::exists(lockPath));
    // Size 0 fits both a missing and an empty file; either way no record was written.
    EXPECT_EQ(QFileInfo(PathOf(Game::Zindo)).size(), 0);
}

// A folder, or a FIFO that would block the game for good, where the lock file goes: the save
// fails at once and says what is there.
TEST_F(HiScoreFileTest, SomethingOtherThanALockInItsPlaceIsReported) {
    const QString lockPath = PathOf(Game::Zindo) + ".lock";
    const std::string shownLock = QDir::toNativeSeparators(lockPath).toStdString();
    const std::string path = ShownPathOf(Game::Zindo);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("ZINDO.DAT.lock"));
    const HiScoreFile file(RulesFor(Game::Zindo), Folder());
    FileError error;
    EXPECT_FALSE(file.SaveNameEntry(10, 1, "z", &error));
    EXPECT_EQ(error.message, "ハイスコアファイル \"" + path +
                                 "\" に書き込めませんでした。\nロックファイル \"" + shownLock +
                                 "\" と同じ名前のフォルダーがあります。");
    EXPECT_TRUE(QFileInfo(lockPath).isDir());
    // The name must be free again, because mkfifo fails where something already exists.
    ASSERT_TRUE(QDir(dir_.path()).rmdir("ZINDO.DAT.lock"));

#ifdef Q_OS_UNIX
    ASSERT_EQ(mkfifo(QFile::encodeName(lockPath).constData(), 0600), 0);
    // Cleared so that a message left from the folder case cannot satisfy the check below. The
    // second case also goes through a different save call, which meets the same lock.
    error = {};
    EXPECT_FALSE(file.SaveWorstFailedRun(1, &error).has_value());
    EXPECT_NE(error.message.find("\" は通常のファイルではありません。"), std::string::npos)
        << error.message;
#endif
}

#ifdef Q_OS_UNIX
// A link that leads nowhere in the lock's place once made every save wait and fail as if another
// copy held the file, for good. It holds no lock: it is taken over at once, and only the link
// goes, whether it leads to a missing file or into a missing folder.
TEST_F(HiScoreFileTest, ALinkThatLeadsNowhereInTheLocksPlaceIsTakenOverAtOnce) {
    const QString lockPath = PathOf(Game::Zindo) + ".lock";
    const QString nowhere = dir_.filePath("gone");
    // The first target could be created, the second lacks its parent folder, and the third lies in
    // the root folder, where an ordinary user may not create files.
    for (const QString& target : {nowhere, nowhere + "/deeper/lock", QString("/nowhere")}) {
        SCOPED_TRACE(target.toStdString());
        ASSERT_TRUE(QFile::link(target, lockPath));
        const HiScoreFile file(RulesFor(Game::Zindo), Folder());
        FileError error;
        QElapsedTimer waited;
        waited.start();
        EXPECT_TRUE(file.SaveNameEntry(10, 1, "z", &error)) << error.message;
        EXPECT_LT(waited.elapsed(), 2000);
        // A second save shows that the lock can be taken and released normally once the link is
        // gone.
        EXPECT_TRUE(file.SaveTable(HiScoreTable{}, &error)) << error.message;
        // exists() follows a link and is false for one that leads nowhere, so isSymLink() is
        // needed to notice a link still in place.
        EXPECT_FALSE(QFileInfo(lockPath).exists() || QFileInfo(lockPath).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}
#endif

TEST_F(HiScoreFileTest, AFolderWhereTheFileShouldBeIsReportedAndNothingIsSaved) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("ZINDO.DAT"));
    const HiScoreFile file(RulesFor(Game::Zindo), Folder());
    const std::string path = ShownPathOf(Game::Zindo);

    FileError error;
    EXPECT_FALSE(file.LoadTable(&error).has_value());
    EXPECT_EQ(error.path, path);
    EXPECT_EQ(error.message, "ハイスコアファイル \"" + path +
                                 "\" を開けませんでした。\n同じ名前のフォルダーがあります。");

    error = {};
    EXPECT_FALSE(file.SaveTable(HiScoreTable{}, &error));
    EXPECT_EQ(error.message, "ハイスコアファイル \"" + path +
                                 "\" に書き込めませんでした。\n同じ名前のフォルダーがあります。");

    error = {};
    EXPECT_FALSE(file.SaveNameEntry(1, 1, "a", &error).has_value());
    EXPECT_EQ(error.path, path);
    // The other calls fail with a message; this one checks that failing with a null error pointer
    // works as well.
    EXPECT_FALSE(file.SaveWorstFailedRun(1, nullptr).has_value());
    EXPECT_TRUE(QFileInfo(PathOf(Game::Zindo)).isDir());
}

TEST_F(HiScoreFileTest, AMissingFolderIsReported) {
    const QString gone = Folder() + "/gone";
    const HiScoreFile file(RulesFor(Game::Kelvo), gone);
    const std::string folder = QDir::toNativeSeparators(gone).toStdString();
    const std::string path = QDir::toNativeSeparators(file.path()).toStdString();
    FileError error;
    EXPECT_FALSE(file.LoadTable(&error).has_value());
    EXPECT_EQ(error.message, "ハイスコアファイル \"" + path +
                                 "\" を開けませんでした。\nフォルダー \"" + folder +
                                 "\" が見つかりません。");
    error = {};
    EXPECT_FALSE(file.SaveNameEntry(1, 1, "a", &error).has_value());
    EXPECT_NE(error.message.find("書き込めませんでした"), std::string::npos);
    // A missing file is created on load, but a missing folder is not.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder)));
}

// A program folder the player may not write in, as a system-wide install leaves it: the file
// that cannot be made there is reported as such, not as a file that went missing.
TEST_F(HiScoreFileTest, AFolderThePlayerMayNotWriteInIsReportedAsSuch) {
    const HiScoreFile file(RulesFor(Game::Pellik), Folder());
    const std::string path = ShownPathOf(Game::Pellik);
    const testsupport::WriteProtectedFolder locked(dir_.path());
    if (!locked.ready()) {
        GTEST_SKIP() << locked.whyNot().toStdString();
    }
    const std::string reason = "\nフォルダーに書き込む権限がありません。";
    FileError error;
    // Loading fails as well, because LoadTable has to create the file that is not there yet.
    EXPECT_FALSE(file.LoadTable(&error).has_value());
    EXPECT_EQ(error.message, "ハイスコアファイル \"" + path + "\" を開けませんでした。" + reason);
    error = {};
    EXPECT_FALSE(file.SaveWorstFailedRun(1, &error).has_value());
    EXPECT_EQ(error.message,
              "ハイスコアファイル \"" + path + "\" に書き込めませんでした。" + reason);
    EXPECT_FALSE(QFileInfo::exists(PathOf(Game::Pellik)));
}

TEST_F(HiScoreFileTest, ANameThatIsNotValidShiftJisSurvivesALoadAndSave) {
    // 0x80 and 0xFF start no Shift-JIS character, and 0x82 starts a two-byte one whose second byte
    // is missing. Each is shown as one U+FFFD, EF BF BD in UTF-8. Saving that shown text would
    // destroy the name, so the table keeps the raw bytes.
    const std::string badName("\x80\xFF\x82", 3);
    // Score 1000, name length 3, the name and the value 5 make 13 bytes. Two empty ranks of 10
    // bytes follow, then the tag 0x92 = 146 and a check word of 0, which the load accepts and
    // SaveTable writes back unchanged.
    const std::string stored =
        Hex("E8 03 00 00  03 00 80 FF 82  05 00 00 00") + Hex("00 00 00 00 00 00 00 00 00 00") +
        Hex("00 00 00 00 00 00 00 00 00 00") + Hex("92 00 00 00 00 00 00 00");
    WriteBytes(Game::Kelvo, stored);
    const HiScoreFile file(RulesFor(Game::Kelvo), Folder());
    const auto loaded = file.LoadTable(nullptr);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->ranks[0].nameBytes, badName);
    EXPECT_EQ(platform::FromShiftJis(loaded->ranks[0].nameBytes),
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");

    ASSERT_TRUE(file.SaveTable(*loaded, nullptr));
    EXPECT_EQ(ReadBytes(Game::Kelvo), stored);
    ASSERT_TRUE(file.SaveNameEntry(10, 1, "b", nullptr));
    // 10 ranks below 1000, so the first entry's 4 + 2 + 3 + 4 = 13 bytes must not change. The
    // bytes after them may, since rank 2 is now filled.
    EXPECT_EQ(ReadBytes(Game::Kelvo).substr(0, 13), stored.substr(0, 13));
}

TEST_F(HiScoreFileTest, WithoutAProgramFolderNothingIsReadOrWritten) {
    for (const scorekeep::GameRow& row : scorekeep::kGameRows) {
        const scorekeep::ScoreRules& rules = row.score;
        SCOPED_TRACE(rules.fileName);
        const HiScoreFile file(rules, "");
        FileError error;
        ASSERT_FALSE(file.LoadTable(&error).has_value());
        EXPECT_NE(error.message.find("プログラムのフォルダーがわかりません。"), std::string::npos)
            << error.message;
        EXPECT_FALSE(file.SaveTable(HiScoreTable{}, nullptr));
        EXPECT_FALSE(file.SaveNameEntry(1, 1, "a", nullptr).has_value());
        EXPECT_FALSE(file.SaveWorstFailedRun(1, nullptr).has_value());
        // For a game that appends its name, an empty folder gives a path such as "/ZINDO.DAT" in
        // the root folder. The operations have to refuse before using it.
        EXPECT_FALSE(QFileInfo::exists(file.path()));
    }
}

#ifdef Q_OS_UNIX

// A FIFO, a socket, a device or a folder in the file's place, or a link to one: every operation
// fails with a message at once, and the thing in the file's place is left as it was.
TEST_F(HiScoreFileTest, ASpecialFileInTheFilesPlaceIsReportedUntouched) {
    const std::string path = PathOf(Game::Kelvo).toStdString();
    const HiScoreFile file(RulesFor(Game::Kelvo), Folder());
    testsupport::ForEachSpecialFile(PathOf(Game::Kelvo), [&](SpecialKind kind, bool throughLink,
                                                             const QString& node) {
        SCOPED_TRACE(std::string(testsupport::KindName(kind)) + (throughLink ? " by a link" : ""));
        const std::string reason = kind == SpecialKind::Folder ? "同じ名前のフォルダーがあります。"
                                                               : "通常のファイルではありません。";
        // Opening a FIFO that has no partner can block for good. The watchdog is made anew for
        // each kind, so a hang in one ends the test under that kind's own limit.
        const testsupport::Watchdog watchdog("the hi-score file in a special file's place", 10);
        FileError error;
        EXPECT_FALSE(file.LoadTable(&error).has_value());
        EXPECT_EQ(error.path, path);
        EXPECT_EQ(error.message,
                  "ハイスコアファイル \"" + path + "\" を開けませんでした。\n" + reason);
        error = {};
        EXPECT_FALSE(file.SaveNameEntry(10, 1, "a", &error).has_value());
        EXPECT_FALSE(error.message.empty());
        error = {};
        EXPECT_FALSE(file.SaveTable(LongKelvoTable(), &error));
        EXPECT_EQ(error.message,
                  "ハイスコアファイル \"" + path + "\" に書き込めませんでした。\n" + reason);
        EXPECT_TRUE(testsupport::IsSpecialFile(kind, node));
        // Renaming a finished copy over the path would turn the special file, or the link to it,
        // into a regular file. This check and the one before it catch both cases.
        EXPECT_EQ(QFileInfo(PathOf(Game::Kelvo)).isSymLink(), throughLink);
    });
}

// A link to a file that has gone: nothing is made at the far end, and the player is told.
TEST_F(HiScoreFileTest, ALinkThatLeadsNowhereIsReportedAndNothingIsMade) {
    // The far folder exists and can be written to, so a load that created its missing file through
    // the link would succeed and be noticed below.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("gone.DAT");
    ASSERT_TRUE(QFile::link(target, PathOf(Game::Kelvo)));
    const HiScoreFile file(RulesFor(Game::Kelvo), Folder());
    const std::string path = PathOf(Game::Kelvo).toStdString();
    FileError error;
    EXPECT_FALSE(file.LoadTable(&error).has_value());
    EXPECT_EQ(error.message, "ハイスコアファイル \"" + path +
                                 "\" を開けませんでした。\nファイルが見つかりません。");
    error = {};
    EXPECT_FALSE(file.SaveTable(LongKelvoTable(), &error));
    EXPECT_EQ(error.message, "ハイスコアファイル \"" + path +
                                 "\" に書き込めませんでした。\nファイルが見つかりません。");
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(PathOf(Game::Kelvo)).isSymLink());
}

TEST_F(HiScoreFileTest, ALinkToAFileElsewhereIsSavedThroughAndKeepsItsMode) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("my-scores.DAT");
    const HiScoreFile file(RulesFor(Game::Zindo), Folder());
    {
        QFile moved(target);
        ASSERT_TRUE(moved.open(QIODevice::WriteOnly));
    }
    // 0604 is a mode that new files hardly ever get by default, so finding it after the save means
    // it was carried over to the new copy.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0604), 0);
    ASSERT_TRUE(QFile::link(target, PathOf(Game::Zindo)));
    ASSERT_TRUE(file.LoadTable(nullptr).has_value());

    ASSERT_TRUE(file.SaveNameEntry(1234, 42, "ABC", nullptr).has_value());
    // The new record has to replace the link's target. Replacing the path itself would leave a
    // regular file here and the old scores at the far end.
    EXPECT_TRUE(QFileInfo(PathOf(Game::Zindo)).isSymLink());
    EXPECT_EQ(ReadBytes(Game::Zindo), scorekeep::testing::kZindoWorkedExample);
    struct stat info {};
    // stat follows links, so it would report the target's mode through either path; the mask drops
    // the file type bits and keeps the permissions.
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
}

// The old top three survive a disk with no room for the new record, and the player is told.
TEST_F(HiScoreFileTest, ANameEntryOnAFullDiskFailsAndKeepsTheOldRecord) {
    testsupport::SmallTmpfs disk;
    if (!disk.mounted()) {
        GTEST_SKIP() << "no small tmpfs to fill: " << disk.whyNot().toStdString();
    }
    const HiScoreFile file(RulesFor(Game::Kelvo), disk.path());
    const std::string path = file.path().toStdString();
    // With no page free even the lock cannot be written in full, so only the headline of the
    // message is checked; with one page free the failure is the record's own.
    for (const int freePages : {0, 1}) {
        SCOPED_TRACE(std::to_string(freePages) + " pages free");
        disk.Empty();
        ASSERT_TRUE(file.SaveTable(LongKelvoTable(), nullptr));
        ASSERT_TRUE(disk.FillLeaving(freePages));

        FileError error;
        HiScoreTable longer = LongKelvoTable();
        // The longer record is 4538 + 1000 = 5538 bytes, and the old one must stay on the disk
        // until the new one is complete, so the single free page cannot hold it.
        longer.ranks[0].nameBytes += std::string(1000, 'd');
        EXPECT_FALSE(file.SaveTable(longer, &error));
        const std::string headline =
            "ハイスコアファイル \"" + path + "\" に書き込めませんでした。\n";
        if (freePages > 0) {
            // The lock takes the last page; the record finds the disk full.
            EXPECT_EQ(error.message, headline + "システムからの情報: " + std::strerror(ENOSPC));
        } else {
            EXPECT_EQ(error.message.substr(0, headline.size()), headline);
        }
        EXPECT_FALSE(file.SaveNameEntry(950, 3, std::string(3000, 'e'), &error).has_value());
        // 950 would have taken rank 1, so an equal table shows that neither failed save changed
        // the record.
        EXPECT_EQ(file.LoadTable(nullptr), LongKelvoTable());
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"kelvo.DAT"});
    }
}

// The same fault on any disk: a write that stops part-way.
TEST_F(HiScoreFileTest, AWriteThatFailsPartWayKeepsTheOldRecord) {
    const HiScoreFile file(RulesFor(Game::Kelvo), Folder());
    ASSERT_TRUE(file.SaveNameEntry(300, 25, "old", nullptr).has_value());
    const std::string oldBytes = ReadBytes(Game::Kelvo);

    FileError error;
    // Declared outside the block so that the result outlives the limit, which covers the save
    // alone and not the checks after it.
    std::optional<HiScoreFile::EntryResult> saved;
    {
        testsupport::FileSizeLimit limit(1000);
        // The record would be 38 fixed bytes plus names of 3000 and 3, 3041 in all. The limit of
        // 1000 leaves room for the small lock file but stops the copy part-way.
        saved = file.SaveNameEntry(400, 30, std::string(3000, 'n'), &error);
    }
    EXPECT_FALSE(saved.has_value());
    EXPECT_EQ(error.message,
              "ハイスコアファイル \"" + file.path().toStdString() +
                  "\" に書き込めませんでした。\nシステムからの情報: " + std::strerror(EFBIG));
    EXPECT_EQ(ReadBytes(Game::Kelvo), oldBytes);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kelvo.DAT"});
}

#endif

}  // namespace
