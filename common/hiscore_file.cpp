// The hi-score file on disk: loading, atomic saves under a lock, and the player's error texts.
#include "common/hiscore_file.h"

#include "platform/files/files.h"
#include "platform/files/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QString>

#include <utility>

namespace scorekeep {
namespace {

// How long a save waits for another copy of the game to finish its own save.
constexpr int kLockWaitMs = 3000;
// A lock left this long by a copy that died during its save is taken over.
constexpr int kStaleLockMs = 10000;

// The longest record a file can hold (Kelvo's, with three names of the largest byte count);
// anything after it is never looked at.
constexpr qint64 kMaxRecordBytes = 38 + 3 * 0xFFFF;

enum class Step { Open, Read, Write };

QString Headline(Step step) {
    switch (step) {
        case Step::Open:
            return QStringLiteral("ハイスコアファイル \"%1\" を開けませんでした。");
        case Step::Read:
            return QStringLiteral("ハイスコアファイル \"%1\" を読み込めませんでした。");
        case Step::Write:
            break;
    }
    return QStringLiteral("ハイスコアファイル \"%1\" に書き込めませんでした。");
}

// Why the file at path could not be used, in the player's words where the cause shows
// itself, and in the system's words otherwise.
QString Reason(const QString& path, const QString& systemText) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (file.isDir()) {
        return QStringLiteral("同じ名前のフォルダーがあります。");
    }
    if (!folder.isDir()) {
        return QStringLiteral("フォルダー \"%1\" が見つかりません。")
            .arg(QDir::toNativeSeparators(folder.filePath()));
    }
    if (file.exists() && !file.isReadable()) {
        return QStringLiteral("アクセスが拒否されました。");
    }
    if (!folder.isWritable()) {
        return QStringLiteral("フォルダーに書き込む権限がありません。");
    }
    if (file.exists() && !file.isWritable()) {
        return QStringLiteral("アクセスが拒否されました。");
    }
    return QStringLiteral("システムからの情報: %1").arg(systemText);
}

bool Fail(FileError* error, Step step, const QString& path, const QString& reason) {
    if (error != nullptr) {
        const QString shown = QDir::toNativeSeparators(path);
        error->path = shown.toStdString();
        error->message = (Headline(step).arg(shown) + u'\n' + reason).toStdString();
    }
    return false;
}

// The reason for a refusal by the file layer: a folder or a missing folder in the player's
// words as above, a FIFO, socket or device as not being a file at all, a link that leads
// nowhere as a missing file.
QString Reason(const QString& path, const platform::FileCheck& check) {
    const QFileInfo file(path);
    const bool special = check.refusal == platform::FileRefusal::NotRegular && !file.isDir();
    const bool nowhere =
        check.refusal == platform::FileRefusal::Missing && QFileInfo(file.absolutePath()).isDir();
    if (special || nowhere) {
        return platform::RefusalText(check);
    }
    return Reason(path,
                  check.systemText.isEmpty() ? platform::RefusalText(check) : check.systemText);
}

// The file's literal name starts with the separator, which is the system's own; it is joined
// to the folder or, where the rules say so, appended to it as it stands.
QString HiScorePath(const ScoreRules& rules, const QString& scoreFolder) {
    QString name =
        QString::fromLatin1(rules.fileName.data(), static_cast<qsizetype>(rules.fileName.size()));
    if (name.startsWith(QLatin1Char('\\'))) {
        name[0] = platform::PathSeparator();
    }
    if (rules.joinedByJoinPath) {
        return platform::JoinPath(scoreFolder, name);
    }
    return scoreFolder + name;
}

// Without a score folder there is no place for the file: nothing is read or written, above
// all not a file of that name at the root of the disk.
bool NoFolder(const QString& scoreFolder, FileError* error, Step step, const QString& path) {
    return scoreFolder.isEmpty() &&
           !Fail(error, step, path, QStringLiteral("プログラムのフォルダーがわかりません。"));
}

std::optional<HiScoreTable> Load(const ScoreRules& rules, const QString& path, FileError* error) {
    QFile file(path);
    // A missing file is created empty, so a game whose result does not qualify still leaves
    // its file behind. NewOnly never truncates a file another copy has just created, nor makes
    // one at the far end of a link that leads nowhere. A file that cannot be made (a folder
    // the player may not write in) is reported as such, unless another copy made it meanwhile.
    if (!file.exists() && !QFileInfo(path).isSymLink()) {
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
        } else if (!file.exists()) {
            Fail(error, Step::Open, path, Reason(path, file.errorString()));
            return std::nullopt;
        }
    }
    // A FIFO or a device in the file's place is refused without being opened, so it can never
    // hold the game up.
    platform::FileCheck check;
    const std::optional<QByteArray> bytes =
        platform::ReadRegularFilePrefix(path, kMaxRecordBytes, &check);
    if (!bytes) {
        Fail(error, Step::Open, path, Reason(path, check));
        return std::nullopt;
    }
    return DecodeRecord(rules, std::string_view(bytes->constData(), bytes->size()));
}

// Writes a whole new record beside the old one and renames it over, so the file always holds
// one complete record, old or new, even when the disk is full.
bool Write(const ScoreRules& rules, const QString& path, const HiScoreTable& table,
           FileError* error) {
    const std::string bytes = EncodeRecord(rules, table);
    const platform::FileCheck saved = platform::SaveRegularFile(
        path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return saved.ok() || Fail(error, Step::Write, path, Reason(path, saved));
}

// Holds the lock that keeps two copies of a game from saving over each other.
class SaveLock {
public:
    explicit SaveLock(const QString& path)
        : lockPath_(path + QStringLiteral(".lock")), lock_(lockPath_) {
        lock_.setStaleLockTime(kStaleLockMs);
    }

    bool Take(const QString& path, FileError* error) {
        ClearLinkToNowhere();
        // Something other than a lock file in its place is never opened (a FIFO would block the
        // game) and never waited for: it will not go away by itself.
        if (const QString problem = PlaceProblem(); !problem.isEmpty()) {
            return Fail(error, Step::Write, path, problem);
        }
        if (lock_.tryLock(0)) {
            return true;
        }
        // A copy that died while taking the lock leaves it without its owner's name. Unless a
        // live copy holds it still (the removal refuses such a lock), it is stale at once.
        if (lock_.error() == QLockFile::LockFailedError && !OwnerReadable()) {
            lock_.removeStaleLockFile();
        }
        if (lock_.tryLock(kLockWaitMs)) {
            return true;
        }
        const QString reason =
            lock_.error() == QLockFile::LockFailedError
                ? QStringLiteral("ほかのプログラムがこのファイルを使用中です。")
                : Reason(path, QStringLiteral("ロックファイルを作成できません。"));
        return Fail(error, Step::Write, path, reason);
    }

private:
    // A link that leads nowhere holds no lock, and no process will ever let it go: it is a stale
    // lock, and goes as one. The link goes, never what it names.
    void ClearLinkToNowhere() const {
        if (QFileInfo(lockPath_).isSymLink() &&
            platform::CheckRegularFile(lockPath_).refusal == platform::FileRefusal::Missing) {
            QFile::remove(lockPath_);
        }
    }

    QString PlaceProblem() const {
        const platform::FileCheck check = platform::CheckRegularFile(lockPath_);
        if (check.refusal != platform::FileRefusal::NotRegular) {
            return {};
        }
        const QString shown = QDir::toNativeSeparators(lockPath_);
        if (QFileInfo(lockPath_).isDir()) {
            return QStringLiteral("ロックファイル \"%1\" と同じ名前のフォルダーがあります。")
                .arg(shown);
        }
        return QStringLiteral("ロックファイル \"%1\" は通常のファイルではありません。").arg(shown);
    }

    bool OwnerReadable() const {
        qint64 pid = 0;
        QString hostName;
        QString appName;
        return lock_.getLockInfo(&pid, &hostName, &appName);
    }

    QString lockPath_;
    QLockFile lock_;
};

// Under the lock, loads what the file holds now (another copy of the game may have saved
// since this one loaded), lets change edit it, and writes it back when change says so.
// Gives the table as it then stands in the file.
template <typename Change>
std::optional<HiScoreTable> Update(const ScoreRules& rules, const QString& path, FileError* error,
                                   Change change) {
    SaveLock lock(path);
    if (!lock.Take(path, error)) {
        return std::nullopt;
    }
    std::optional<HiScoreTable> table = Load(rules, path, error);
    if (table && change(*table) && !Write(rules, path, *table, error)) {
        return std::nullopt;
    }
    return table;
}

}  // namespace

HiScoreFile::HiScoreFile(const ScoreRules& rules, QString scoreFolder)
    : rules_(rules), scoreFolder_(std::move(scoreFolder)) {}

QString HiScoreFile::path() const {
    return HiScorePath(rules_, scoreFolder_);
}

std::optional<HiScoreTable> HiScoreFile::LoadTable(FileError* error) const {
    const QString file = path();
    if (NoFolder(scoreFolder_, error, Step::Open, file)) {
        return std::nullopt;
    }
    return Load(rules_, file, error);
}

bool HiScoreFile::SaveTable(const HiScoreTable& table, FileError* error) const {
    const QString file = path();
    if (NoFolder(scoreFolder_, error, Step::Write, file)) {
        return false;
    }
    SaveLock lock(file);
    return lock.Take(file, error) && Write(rules_, file, table, error);
}

std::optional<HiScoreFile::EntryResult> HiScoreFile::SaveNameEntry(std::int32_t rankedValue,
                                                                   std::int32_t companionValue,
                                                                   std::string nameBytes,
                                                                   FileError* error) const {
    const QString file = path();
    if (NoFolder(scoreFolder_, error, Step::Write, file)) {
        return std::nullopt;
    }
    std::optional<int> rank;
    const auto saved = Update(rules_, file, error, [&](HiScoreTable& table) {
        if (rules_.fillsEmptyTimes) {
            table.FillEmptyTimes();
        }
        rank = table.InsertEntry(rules_, rankedValue, companionValue, std::move(nameBytes));
        table.StampTable(rules_);
        return true;
    });
    if (!saved) {
        return std::nullopt;
    }
    return EntryResult{*saved, rank};
}

std::optional<HiScoreTable> HiScoreFile::SaveWorstFailedRun(std::int32_t run,
                                                            FileError* error) const {
    const QString file = path();
    if (NoFolder(scoreFolder_, error, Step::Write, file)) {
        return std::nullopt;
    }
    return Update(rules_, file, error, [&](HiScoreTable& table) {
        if (run <= table.worstFailedRun) {
            return false;
        }
        table.worstFailedRun = run;
        return true;
    });
}

}  // namespace scorekeep
