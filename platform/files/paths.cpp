// Paths joined with the system's separator.
#include "platform/files/paths.h"

namespace platform {

QChar PathSeparator() {
#ifdef _WIN32
    return QLatin1Char('\\');
#else
    return QLatin1Char('/');
#endif
}

QString JoinPath(const QString& folder, const QString& name) {
    QString path = folder;
    if (path.isEmpty() || path.back() != PathSeparator()) {
        path += PathSeparator();
    }
    path += name;
    return path;
}

}  // namespace platform
