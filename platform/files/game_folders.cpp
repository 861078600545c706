// Chooses a game's read and write folders from where its program stands and who may write there.
#include "platform/files/game_folders.h"

#include "platform/files/home_folder.h"
#include "platform/files/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {
namespace {

// The players' files of every game share one folder, under the name the settings use too.
const QString kUserFolderName = QStringLiteral("VARN");

}  // namespace

QString UserDataFolder(const FolderFacts& facts) {
    // A relative XDG_DATA_HOME is to be ignored, as an unset one.
    const QString dataHome = ChoosePlayerFolder(facts.dataHomeVariable, facts.homeVariable,
                                                facts.accountHome, QStringLiteral(".local/share"));
    return dataHome.isEmpty() ? QString() : dataHome + QLatin1Char('/') + kUserFolderName;
}

GameFolders ChooseGameFolders(const FolderFacts& facts) {
    GameFolders folders;
    folders.data = facts.installedData.isEmpty() ? facts.programFolder : facts.installedData;
    // An installed program's folder holds programs only, whoever may write there; the build
    // tree keeps its scores beside the program while the player may write there.
    const bool installed = !facts.installedData.isEmpty();
    const bool programTakesFiles = facts.programFolderWritable && !installed;
    folders.writable = programTakesFiles ? facts.programFolder : UserDataFolder(facts);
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
#ifdef _WIN32
    facts.dataHomeVariable = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#else
    facts.dataHomeVariable = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
    facts.homeVariable = QFile::decodeName(qgetenv("HOME"));
    // The password database is asked only when the environment will not do.
    if (!QDir::isAbsolutePath(facts.dataHomeVariable) &&
        !QDir::isAbsolutePath(facts.homeVariable)) {
        facts.accountHome = AccountHome();
    }
#endif
    return facts;
}

GameFolders ResolveGameFolders(const QString& programFolder, const QString& game) {
    const FolderFacts facts = ReadFolderFacts(programFolder, game);
    const GameFolders folders = ChooseGameFolders(facts);
    // Made on the first run; when it cannot be made, the hi-score dialogs name the file and
    // the reason as for any other file that cannot be written.
    if (!folders.writable.isEmpty() && folders.writable != facts.programFolder) {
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

QString NoScoreFolderText() {
    return QStringLiteral(
        "ホームフォルダーがわからないため、\n"
        "ハイスコアを保存するフォルダーがありません。\n"
        "ハイスコアはどこにも保存されません。");
}

}  // namespace platform
