// The regular-file check and the bounded reads, over the system's own file calls.
#include "platform/files/files.h"

#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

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
            break;
    }
    return QStringLiteral("システムからの情報: %1").arg(check.systemText);
}

}  // namespace platform
