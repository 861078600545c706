// Paths joined with the system's separator.
#include "platform/files/paths.h"

namespace platform {
namespace {

// Whether c already ends a folder's name. Windows takes "/" for its own "\" everywhere, and Qt
// hands back the folders it finds written with "/"; elsewhere "/" is the only separator.
bool EndsAFolder(QChar c) {
#ifdef _WIN32
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
#else
    return c == QLatin1Char('/');
#endif
}

}  // namespace

QChar PathSeparator() {
#ifdef _WIN32
    return QLatin1Char('\\');
#else
    return QLatin1Char('/');
#endif
}

QString JoinPath(const QString& folder, const QString& name) {
    QString path = folder;
    if (path.isEmpty() || !EndsAFolder(path.back())) {
        path += PathSeparator();
    }
    path += name;
    return path;
}

}  // namespace platform
