// The folder that holds the running program, named so that every file call finds it.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The program's own folder, taken from the executable's path as the system holds it: bytes on
// Linux; UTF-16 on Windows, where the folder is written with the system's separator, "\". A
// name the file system's decoding cannot carry there and back (Shift-JIS bytes on a UTF-8
// system) is reached through a handle to the folder kept open for the whole run, so the path
// given still names exactly that folder. Nothing when the folder cannot be named at all; the
// program then tells the player (ProgramFolderUnknownText) and writes no file anywhere.
std::optional<QString> ProgramFolder();

// The same for a folder given by its bytes, for tests.
std::optional<QString> FolderFromNativeBytes(const QByteArray& folder);

QString ProgramFolderUnknownText();

}  // namespace platform
