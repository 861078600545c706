// The program folder from /proc/self/exe on Linux and from Qt elsewhere.
#include "platform/files/program_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#endif

namespace platform {

std::optional<QString> FolderFromNativeBytes(const QByteArray& folder) {
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    const QString decoded = QFile::decodeName(folder);
    if (QFile::encodeName(decoded) == folder) {
        return decoded;
    }
#ifdef __linux__
    // The handle is never closed: the path below names the folder for as long as the program
    // runs, even if the folder is renamed meanwhile.
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    const QString handle = QStringLiteral("/proc/self/fd/%1").arg(fd);
    if (QFileInfo(handle).isDir()) {
        return handle;
    }
    ::close(fd);
#endif
    return std::nullopt;
}

namespace {

std::optional<QString> FindProgramFolder() {
#ifdef __linux__
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof buffer) {
        return std::nullopt;
    }
    QByteArray executable(buffer, length);
    const qsizetype slash = executable.lastIndexOf('/');
    if (slash < 0) {
        return std::nullopt;
    }
    return FolderFromNativeBytes(slash == 0 ? QByteArray("/") : executable.left(slash));
#else
    const QString folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder;
#endif
}

}  // namespace

std::optional<QString> ProgramFolder() {
    static const std::optional<QString> folder = FindProgramFolder();
    return folder;
}

QString ProgramFolderUnknownText() {
    return QStringLiteral(
        "このプログラムのあるフォルダーの名前を読み取れません。\n"
        "ハイスコアはどこにも保存されません。");
}

}  // namespace platform
