// How the games put a path together: a folder and a file name, joined with the system's
// separator.
#pragma once

#include <QChar>
#include <QString>

namespace platform {

// The character the system's paths put between folders.
QChar PathSeparator();

// folder + separator + name, the separator added only when the folder does not already end in
// one (an exact comparison of the last character: on Windows "\" or "/", both of which the
// system takes as its separator); an empty folder gives separator + name.
QString JoinPath(const QString& folder, const QString& name);

}  // namespace platform
