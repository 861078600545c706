// Chooses a game's read and write folders from where its program stands and who may write there.
#include "platform/files/game_folders.h"

#include "platform/files/program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {
namespace {

// The players' files of every game share one folder, under the name the settings use too.
const QString kUserFolderName = QStringLiteral("VARN");

QString UserDataHome() {
#ifdef _WIN32
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#else
    // A relative XDG_DATA_HOME is to be ignored, as an unset one.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) {
        return xdg;
    }
    return QDir::homePath() + QStringLiteral("/.local/share");
#endif
}

}  // namespace

GameFolders ChooseGameFolders(const FolderFacts& facts) {
    GameFolders folders;
    folders.data = facts.installedData.isEmpty() ? facts.programFolder : facts.installedData;
    // An installed program's folder holds programs only, whoever may write there; the build
    // tree keeps its scores beside the program while the player may write there.
    const bool installed = !facts.installedData.isEmpty();
    const bool programTakesFiles = facts.programFolderWritable && !installed;
    folders.writable = programTakesFiles ? facts.programFolder : facts.userData;
    return folders;
}

FolderFacts ReadFolderFacts(const QString& programFolder, const QString& game) {
    FolderFacts facts;
    facts.programFolder = programFolder;
    // The way up from the program's folder is left to the system: the folder may be named by a
    // handle (see ProgramFolder), which a textual clean-up of ".." would step out of.
    const QString shared = programFolder + QStringLiteral("/" VARN_DATA_INSTALL_DIR);
    const bool installed = QFileInfo(shared).isDir();
    if (installed) {
        facts.installedData = shared + QLatin1Char('/') + game;
    }
    const QFileInfo program(programFolder);
    facts.programFolderWritable = program.isDir() && program.isWritable();
    facts.userData = UserDataHome() + QLatin1Char('/') + kUserFolderName;
    return facts;
}

GameFolders ResolveGameFolders(const QString& programFolder, const QString& game) {
    const FolderFacts facts = ReadFolderFacts(programFolder, game);
    const GameFolders folders = ChooseGameFolders(facts);
    // Made on the first run; when it cannot be made, the hi-score dialogs name the file and
    // the reason as for any other file that cannot be written.
    if (folders.writable == facts.userData) {
        QDir().mkpath(folders.writable);
    }
    return folders;
}

std::optional<GameFolders> FindGameFolders(const QString& game) {
    const std::optional<QString> folder = ProgramFolder();
    if (!folder) {
        return std::nullopt;
    }
    return ResolveGameFolders(*folder, game);
}

}  // namespace platform
