// The two places a game's files live: the folder it reads its own files from and the folder it
// writes its hi-score files to, in the build tree and once installed.
#pragma once

#include <QString>

#include <optional>

namespace platform {

// Where one game keeps its files.
struct GameFolders {
    // The files the game only reads (Kelvo's tunes and help): the program folder in the build
    // tree, <prefix>/share/varn/<game> once installed.
    QString data;
    // The files the game writes (the hi-score file and its lock): in the build tree the program
    // folder while the player may write there; otherwise, and always once installed, the
    // player's data folder, VARN under $XDG_DATA_HOME (~/.local/share when that is unset), on
    // Windows under the player's application data folder (%APPDATA%).
    // Empty when that is called for and the player has no home (see ChooseHome): the game then
    // keeps no hi-score file anywhere.
    QString writable;
};

// What the choice between the folders rests on, as found on the system.
struct FolderFacts {
    QString programFolder;
    // The installed data folder of the game, when the program stands in an installation (its
    // prefix holds share/varn); empty in the build tree.
    QString installedData;
    // Whether the player may make files there. On Windows the folder's security is asked, and
    // a folder under Program Files or the Windows folder is no player's, even an administrator's.
    bool programFolderWritable = false;
    // What the player's own folder for the game's files, <data home>/VARN, is found from:
    // XDG_DATA_HOME and HOME as the environment holds them (empty when unset), and the
    // account's home in the password database, asked only when HOME will not do. On Windows
    // the data home is the player's application data folder.
    QString dataHomeVariable;
    QString homeVariable;
    QString accountHome;
};

// The player's own folder for the game's files: VARN under XDG_DATA_HOME when that is an
// absolute path, else under .local/share of the player's home (see ChooseHome); empty without
// a home.
QString UserDataFolder(const FolderFacts& facts);

// The two folders the facts call for.
GameFolders ChooseGameFolders(const FolderFacts& facts);

// The facts for the game called game (its installed data folder's name) whose program lies in
// programFolder, read from the file system and the environment now.
FolderFacts ReadFolderFacts(const QString& programFolder, const QString& game);

// The folders for the game called game whose program lies in programFolder. A user data folder
// that is chosen is created here, on the game's first run.
GameFolders ResolveGameFolders(const QString& programFolder, const QString& game);

// The same for the running program. Nothing when the program's own folder cannot be named (see
// ProgramFolder).
std::optional<GameFolders> FindGameFolders(const QString& game);

// What the player is told when the game has no folder to write to (writable is empty).
QString NoScoreFolderText();

}  // namespace platform
