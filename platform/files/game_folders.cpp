// Chooses a game's read and write folders from where its program stands and who may write there.
#include "platform/files/game_folders.h"

#include "platform/files/home_folder.h"
#include "platform/files/paths.h"
#include "platform/files/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include <windows.h>

#include <shlobj.h>

#include <vector>
#endif

namespace platform {
namespace {

// The players' files of every game share one folder, under the name the settings use too.
const QString kUserFolderName = QStringLiteral("VARN");

#ifdef _WIN32

QString KnownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) {
        folder = QString::fromWCharArray(path);
    }
    CoTaskMemFree(path);
    return folder;
}

// Whether folder lies in one of the folders that setups fill for the whole system (Program
// Files, the Windows folder): they are no player's to write, even where the folder's security
// lets an administrator.
bool InSystemFolder(const QString& folder) {
    const auto cleaned = [](const QString& path) {
        return QDir::cleanPath(QDir::fromNativeSeparators(path)) + QLatin1Char('/');
    };
    for (const KNOWNFOLDERID* id :
         {&FOLDERID_ProgramFiles, &FOLDERID_ProgramFilesX86, &FOLDERID_Windows}) {
        const QString system = KnownFolder(*id);
        if (!system.isEmpty() && cleaned(folder).startsWith(cleaned(system), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// Whether the player may make files in folder: its security asked with the player's own token,
// as the system asks when a file is made there. The read-only mark of a folder says nothing of
// this on Windows.
bool MayMakeFiles(const QString& folder) {
    const std::wstring path = QDir::toNativeSeparators(folder).toStdWString();
    const SECURITY_INFORMATION parts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    GetFileSecurityW(path.c_str(), parts, nullptr, 0, &needed);
    std::vector<BYTE> security(needed);
    if (needed == 0 || !GetFileSecurityW(path.c_str(), parts, security.data(), needed, &needed)) {
        return false;
    }
    HANDLE process = nullptr;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &process)) {
        return false;
    }
    const bool duplicated = DuplicateToken(process, SecurityImpersonation, &token);
    CloseHandle(process);
    if (!duplicated) {
        return false;
    }
    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                            FILE_ALL_ACCESS};
    DWORD wanted = FILE_ADD_FILE;
    MapGenericMask(&wanted, &mapping);
    PRIVILEGE_SET privileges{};
    DWORD privilegesSize = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    const bool checked = AccessCheck(security.data(), token, wanted, &mapping, &privileges,
                                     &privilegesSize, &granted, &allowed);
    CloseHandle(token);
    return checked && allowed;
}

#endif

}  // namespace

QString UserDataFolder(const FolderFacts& facts) {
    // A relative XDG_DATA_HOME is to be ignored, as an unset one.
    const QString dataHome = ChoosePlayerFolder(facts.dataHomeVariable, facts.homeVariable,
                                                facts.accountHome, QStringLiteral(".local/share"));
    return dataHome.isEmpty() ? QString() : dataHome + PathSeparator() + kUserFolderName;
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
#ifdef _WIN32
    facts.programFolderWritable =
        program.isDir() && !InSystemFolder(programFolder) && MayMakeFiles(programFolder);
    // The player's application data folder, which follows the player from machine to machine
    // where the network is set up for it.
    facts.dataHomeVariable = QDir::toNativeSeparators(KnownFolder(FOLDERID_RoamingAppData));
#else
    facts.programFolderWritable = program.isDir() && program.isWritable();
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
