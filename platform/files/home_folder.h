// The player's home folder and the folders under it that the desktop's variables may move,
// never taken from a home that would put the player's files at the root or in the current folder.
#pragma once

#include <QString>

namespace platform {

// The player's home: homeVariable (HOME as the environment holds it) when it is an absolute path,
// else accountHome (the account's home in the password database) when that is one, else empty.
// An unset or empty HOME would put the player's files at the root of the disk, a relative one
// wherever the program happened to be started.
QString ChooseHome(const QString& homeVariable, const QString& accountHome);

// A folder of the player's that a variable of the desktop may move (XDG_DATA_HOME, ...):
// movedTo, the variable's value, when that is an absolute path, else belowHome under the home
// ChooseHome gives; empty when there is no home either.
QString ChoosePlayerFolder(const QString& movedTo, const QString& homeVariable,
                           const QString& accountHome, const QString& belowHome);

// The home the password database gives the account the program runs as; empty without one.
QString AccountHome();

// ChoosePlayerFolder for the running program, with the variable named variable: read from its
// environment and, only when neither the variable nor HOME will do, the password database.
QString PlayerFolder(const char* variable, const QString& belowHome);

}  // namespace platform
