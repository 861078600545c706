// The player's home from HOME or the password database, and the folders under it.
#include "platform/files/home_folder.h"

#include <QDir>
#include <QFile>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>
#endif

namespace platform {

QString AccountHome() {
#ifdef _WIN32
    return {};
#else
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit, and the buffer then starts at 4096 bytes.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096);
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means the entry did not fit, so the buffer doubles (4096, 8192, ...) and the last try
    // is made once it has reached 1 MiB.
    while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1U << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    // An account without an entry is no error to getpwuid_r: only the null pointer tells.
    if (found == nullptr || found->pw_dir == nullptr) {
        return {};
    }
    // pw_dir points into buffer, so it is decoded into a string of its own before buffer goes.
    return QFile::decodeName(found->pw_dir);
#endif
}

QString ChooseHome(const QString& homeVariable, const QString& accountHome) {
    if (QDir::isAbsolutePath(homeVariable)) {
        return homeVariable;
    }
    if (QDir::isAbsolutePath(accountHome)) {
        return accountHome;
    }
    return {};
}

QString ChoosePlayerFolder(const QString& movedTo, const QString& homeVariable,
                           const QString& accountHome, const QString& belowHome) {
    if (QDir::isAbsolutePath(movedTo)) {
        return movedTo;
    }
    const QString home = ChooseHome(homeVariable, accountHome);
    // Joining an empty home would give "/.local/share", a folder at the root.
    return home.isEmpty() ? QString() : home + QLatin1Char('/') + belowHome;
}

QString PlayerFolder(const char* variable, const QString& belowHome) {
    const QString movedTo = QFile::decodeName(qgetenv(variable));
    const QString home = QFile::decodeName(qgetenv("HOME"));
    // Must match the order of choice in ChoosePlayerFolder: an absolute path in either variable
    // wins before the account's home is looked at.
    const bool asked = !QDir::isAbsolutePath(movedTo) && !QDir::isAbsolutePath(home);
    return ChoosePlayerFolder(movedTo, home, asked ? AccountHome() : QString(), belowHome);
}

}  // namespace platform
