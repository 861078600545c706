// The regular-file check, the bounded reads and the checked atomic save, over the system's own
// file calls.
#include "platform/files/files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#endif

#include <algorithm>
#include <string_view>

namespace platform {
namespace {

FileCheck Refuse(FileRefusal refusal, QString systemText = {}) {
    return FileCheck{refusal, std::move(systemText)};
}

enum class Past { Refuse, Cut };

#ifndef _WIN32

QString SystemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

FileCheck CheckStat(const struct stat& info, qint64 maxBytes, Past past) {
    if (!S_ISREG(info.st_mode)) {
        return Refuse(FileRefusal::NotRegular);
    }
    if (past == Past::Refuse && maxBytes >= 0 && info.st_size > maxBytes) {
        return Refuse(FileRefusal::TooLarge);
    }
    return {};
}

FileCheck StatPath(const QString& path, qint64 maxBytes, Past past) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR
                   ? Refuse(FileRefusal::Missing)
                   : Refuse(FileRefusal::Unreadable, SystemText(errno));
    }
    return CheckStat(info, maxBytes, past);
}

std::optional<QByteArray> Read(const QString& path, qint64 maxBytes, Past past, FileCheck* check) {
    FileCheck scratch;
    FileCheck& result = check != nullptr ? *check : scratch;
    // The check before the open keeps a device from being opened at all; the open itself never
    // waits, and the second check catches a file swapped in between the two.
    result = StatPath(path, maxBytes, past);
    if (!result.ok()) {
        return std::nullopt;
    }
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result = Refuse(FileRefusal::Unreadable, SystemText(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result = Refuse(FileRefusal::Unreadable, SystemText(errno));
        ::close(fd);
        return std::nullopt;
    }
    result = CheckStat(info, maxBytes, past);
    if (!result.ok()) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte past the bound tells a file that grew since it was measured.
    const qint64 limit = maxBytes < 0 ? info.st_size : maxBytes + (past == Past::Refuse ? 1 : 0);
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(std::min<qint64>(info.st_size, limit)));
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done >= limit || maxBytes < 0) {
                break;
            }
            bytes.resize(static_cast<qsizetype>(std::min<qint64>(limit, done + 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            result = Refuse(FileRefusal::Unreadable, SystemText(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        done += n;
    }
    ::close(fd);
    bytes.resize(static_cast<qsizetype>(done));
    if (past == Past::Refuse && maxBytes >= 0 && done > maxBytes) {
        result = Refuse(FileRefusal::TooLarge);
        return std::nullopt;
    }
    return bytes;
}

FileCheck SaveFailed(int error) {
    return Refuse(FileRefusal::Unwritable, SystemText(error));
}

// Writes every byte, however many calls the system takes; false with errno set when one fails.
bool WriteAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min<qint64>(size, 1 << 30)));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The mode a file created by the program gets, as an open with 0666 would give it.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The temporary copies of target's saves are named target.save.<process id>.<6 characters>, so
// that a copy whose process is gone can be told from one still being written.
constexpr char kCopyMark[] = ".save.";

// Removes the copies that saves of target left behind when their processes were killed part way.
// A copy whose process still runs (or may: another user's) is that save's own.
void RemoveAbandonedCopies(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder =
        slash < 0 ? QByteArray(".") : target.left(std::max<qsizetype>(slash, 1));
    const QByteArray prefix = target.mid(slash + 1) + kCopyMark;
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(std::string_view(prefix.constData(), prefix.size()))) {
            continue;
        }
        // <process id>.<6 characters>
        const std::string_view rest = name.substr(prefix.size());
        const std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos || dot == 0 || dot > 9 || rest.size() != dot + 7 ||
            !std::all_of(rest.begin(), rest.begin() + dot,
                         [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        pid_t owner = 0;
        for (const char c : rest.substr(0, dot)) {
            owner = owner * 10 + (c - '0');
        }
        if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

FileCheck Save(const QString& path, const QByteArray& bytes) {
    QByteArray target = QFile::encodeName(path);
    struct stat info {};
    bool exists = true;
    if (::lstat(target.constData(), &info) != 0) {
        if (errno != ENOENT) {
            return SaveFailed(errno);
        }
        exists = false;
    } else if (S_ISLNK(info.st_mode)) {
        // The file the link names is the one replaced; the link itself stays.
        char* resolved = ::realpath(target.constData(), nullptr);
        if (resolved == nullptr) {
            return errno == ENOENT ? Refuse(FileRefusal::Missing) : SaveFailed(errno);
        }
        target = resolved;
        std::free(resolved);
        if (::stat(target.constData(), &info) != 0) {
            return SaveFailed(errno);
        }
    }
    if (exists && !S_ISREG(info.st_mode)) {
        return Refuse(FileRefusal::NotRegular);
    }
    if (exists && ::access(target.constData(), W_OK) != 0) {
        return SaveFailed(errno);
    }
    const mode_t mode = exists ? (info.st_mode & 07777) : NewFileMode();

    RemoveAbandonedCopies(target);
    QByteArray temporary = target + kCopyMark + QByteArray::number(::getpid()) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return SaveFailed(errno);
    }
    const auto abandon = [&](int error, bool open) {
        if (open) {
            ::close(fd);
        }
        ::unlink(temporary.constData());
        return SaveFailed(error);
    };
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes.constData(), bytes.size()) ||
        ::fsync(fd) != 0) {
        return abandon(errno, true);
    }
    // Whatever the calls said, only a copy of the full length replaces the old file.
    struct stat written {};
    if (::fstat(fd, &written) != 0) {
        return abandon(errno, true);
    }
    if (written.st_size != bytes.size()) {
        return abandon(EIO, true);
    }
    if (::close(fd) != 0) {
        return abandon(errno, false);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        return abandon(errno, false);
    }
    return {};
}

#else

FileCheck StatPath(const QString& path, qint64 maxBytes, Past past) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return Refuse(FileRefusal::Missing);
    }
    if (!info.isFile()) {
        return Refuse(FileRefusal::NotRegular);
    }
    if (past == Past::Refuse && maxBytes >= 0 && info.size() > maxBytes) {
        return Refuse(FileRefusal::TooLarge);
    }
    return {};
}

std::optional<QByteArray> Read(const QString& path, qint64 maxBytes, Past past, FileCheck* check) {
    FileCheck scratch;
    FileCheck& result = check != nullptr ? *check : scratch;
    result = StatPath(path, maxBytes, past);
    if (!result.ok()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result = Refuse(FileRefusal::Unreadable, file.errorString());
        return std::nullopt;
    }
    const qint64 limit = maxBytes < 0 ? file.size() : maxBytes + (past == Past::Refuse ? 1 : 0);
    QByteArray bytes = file.read(limit);
    if (file.error() != QFileDevice::NoError) {
        result = Refuse(FileRefusal::Unreadable, file.errorString());
        return std::nullopt;
    }
    if (past == Past::Refuse && maxBytes >= 0 && bytes.size() > maxBytes) {
        result = Refuse(FileRefusal::TooLarge);
        return std::nullopt;
    }
    return bytes;
}

FileCheck Save(const QString& path, const QByteArray& bytes) {
    const QFileInfo link(path);
    QString target = path;
    if (link.isSymLink()) {
        target = link.symLinkTarget();
        if (!QFileInfo::exists(target)) {
            return Refuse(FileRefusal::Missing);
        }
    }
    const QFileInfo info(target);
    if (info.exists() && !info.isFile()) {
        return Refuse(FileRefusal::NotRegular);
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        return Refuse(FileRefusal::Unwritable, file.errorString());
    }
    // commit() renames even when the last flush failed, so the flush and the length are
    // checked here first.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Refuse(FileRefusal::Unwritable, reason);
    }
    if (!file.commit()) {
        return Refuse(FileRefusal::Unwritable, file.errorString());
    }
    return {};
}

#endif

}  // namespace

FileCheck CheckRegularFile(const QString& path, qint64 maxBytes) {
    if (path.isEmpty()) {
        return Refuse(FileRefusal::Missing);
    }
    return StatPath(path, maxBytes, Past::Refuse);
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, FileCheck* check) {
    if (path.isEmpty()) {
        if (check != nullptr) {
            *check = Refuse(FileRefusal::Missing);
        }
        return std::nullopt;
    }
    return Read(path, maxBytes, Past::Refuse, check);
}

std::optional<QByteArray> ReadRegularFilePrefix(const QString& path, qint64 maxBytes,
                                                FileCheck* check) {
    if (path.isEmpty()) {
        if (check != nullptr) {
            *check = Refuse(FileRefusal::Missing);
        }
        return std::nullopt;
    }
    return Read(path, maxBytes, Past::Cut, check);
}

FileCheck SaveRegularFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) {
        return Refuse(FileRefusal::Missing);
    }
    return Save(path, bytes);
}

QString RefusalText(const FileCheck& check) {
    switch (check.refusal) {
        case FileRefusal::None:
            return {};
        case FileRefusal::Missing:
            return QStringLiteral("ファイルが見つかりません。");
        case FileRefusal::NotRegular:
            return QStringLiteral("通常のファイルではありません。");
        case FileRefusal::TooLarge:
            return QStringLiteral("ファイルが大きすぎます。");
        case FileRefusal::Unreadable:
        case FileRefusal::Unwritable:
            break;
    }
    return QStringLiteral("システムからの情報: %1").arg(check.systemText);
}

}  // namespace platform
