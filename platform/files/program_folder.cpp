// The program folder from /proc/self/exe on Linux, from the module's file name on Windows and
// from Qt elsewhere.
#include "platform/files/program_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#endif
#ifdef _WIN32
#include <windows.h>

#include <string>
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
#elif defined(_WIN32)
    // The name as the system holds it, in UTF-16, so every name a folder can have comes through;
    // a buffer the name fills is made larger until it fits.
    std::wstring executable(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, executable.data(), static_cast<DWORD>(executable.size()));
        if (length == 0) {
            return std::nullopt;
        }
        if (length < executable.size()) {
            executable.resize(length);
            break;
        }
        if (executable.size() >= 32768) {
            return std::nullopt;
        }
        executable.resize(executable.size() * 2);
    }
    const std::size_t separator = executable.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return std::nullopt;
    }
    // A program at the top of a drive keeps the separator: "C:" alone is the drive's current
    // folder.
    const bool top = separator > 0 && executable[separator - 1] == L':';
    return QString::fromStdWString(executable.substr(0, top ? separator + 1 : separator));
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
