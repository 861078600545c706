// Where a game reads and writes its files: in the build tree, in an installation the player
// owns or may not write, with and without XDG_DATA_HOME, and with a HOME that is unset, empty or
// relative.
#include "platform/files/game_folders.h"

#include "testsupport/file_faults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <sddl.h>
#else
#include <unistd.h>
#endif

namespace {

using platform::ChooseGameFolders;
using platform::FolderFacts;
using platform::GameFolders;

struct Choice {
    const char* what;
    bool installed;
    bool writable;
    const char* dataHome;  // XDG_DATA_HOME
    const char* home;      // HOME; empty for unset or empty
    const char* account;   // the account's home in the password database
    const char* data;
    const char* written;
};

TEST(ChooseGameFolders, ReadAndWriteFoldersFollowTheInstallationWhoMayWriteAndTheHome) {
    const char* const u = "/home/u";
    const char* const shared = "/home/u/.local/share/VARN";
    const char* const installed = "/p/share/varn/kelvo";
    const Choice choices[] = {
        {"build tree", false, true, "", u, u, "/p/bin", "/p/bin"},
        {"build tree on a read-only disk", false, false, "", u, u, "/p/bin", shared},
        // An installed program's folder holds programs only, even where the player may write.
        {"installation the player owns (~/.local)", true, true, "", u, u, installed, shared},
        {"installation the player may not write", true, false, "", u, u, installed, shared},
        {"data home moved", true, false, "/data", u, u, installed, "/data/VARN"},
        {"data home relative", true, false, "data", u, u, installed, shared},
        {"HOME unset or empty", true, false, "", "", "/home/a", installed,
         "/home/a/.local/share/VARN"},
        {"HOME relative", true, false, "", "relhome", "/home/a", installed,
         "/home/a/.local/share/VARN"},
        {"HOME unset, no account home", true, false, "", "", "", installed, ""},
        {"HOME and account home relative", true, false, "", "relhome", "a", installed, ""},
        {"no home, data home moved", true, false, "/data", "", "", installed, "/data/VARN"},
        {"no home, data home relative", true, false, "data", "", "", installed, ""},
        {"no home, build tree", false, true, "", "", "", "/p/bin", "/p/bin"},
        {"no home, build tree on a read-only disk", false, false, "", "", "", "/p/bin", ""},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.what);
        FolderFacts facts;
        facts.programFolder = QStringLiteral("/p/bin");
        facts.installedData = choice.installed ? QString::fromLatin1(installed) : QString();
        facts.programFolderWritable = choice.writable;
        facts.dataHomeVariable = QString::fromLatin1(choice.dataHome);
        facts.homeVariable = QString::fromLatin1(choice.home);
        facts.accountHome = QString::fromLatin1(choice.account);
        const GameFolders folders = ChooseGameFolders(facts);
        EXPECT_EQ(folders.data.toStdString(), choice.data);
        // Windows joins the player's folder with its own separator.
        EXPECT_EQ(QDir::fromNativeSeparators(folders.writable).toStdString(), choice.written);
    }
}

// A prefix in a temporary folder, its bin/ the program folder, with HOME and XDG_DATA_HOME
// pointed into it and put back afterwards.
class GameFoldersOnDisk : public testing::Test {
protected:
    QTemporaryDir top;
    QString bin;

    void SetUp() override {
        ASSERT_TRUE(top.isValid());
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            std::optional<QByteArray> value;
            if (qEnvironmentVariableIsSet(name)) {
                value = qgetenv(name);
            }
            saved_.emplace_back(name, std::move(value));
        }
        bin = top.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        ASSERT_TRUE(QDir().mkpath(Home()));
        qputenv("HOME", QFile::encodeName(Home()));
        qunsetenv("XDG_DATA_HOME");
    }

    void TearDown() override {
        QFile(bin).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const auto& [name, value] : saved_) {
            if (value) {
                qputenv(name, *value);
            } else {
                qunsetenv(name);
            }
        }
    }

    QString Home() const { return top.filePath(QStringLiteral("home")); }
    void Install() const {
        ASSERT_TRUE(QDir().mkpath(top.filePath(QStringLiteral("share/varn/kelvo"))));
    }
    static bool Root() {
#ifdef _WIN32
        return false;
#else
        return ::geteuid() == 0;
#endif
    }
    static std::string Canonical(const QString& path) {
        return QFileInfo(path).canonicalFilePath().toStdString();
    }

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

TEST_F(GameFoldersOnDisk, TheBuildTreeIsBothFoldersAndMakesNoUserFolder) {
    const GameFolders folders = platform::ResolveGameFolders(bin, QStringLiteral("kelvo"));
    EXPECT_EQ(folders.data, bin);
    EXPECT_EQ(folders.writable, bin);
    EXPECT_FALSE(QFileInfo::exists(Home() + QStringLiteral("/.local/share/VARN")));
}

TEST_F(GameFoldersOnDisk, AnInstalledGameReadsFromItsOwnFolderUnderShare) {
    Install();
    const FolderFacts facts = platform::ReadFolderFacts(bin, QStringLiteral("kelvo"));
    EXPECT_EQ(Canonical(facts.installedData), Canonical(top.filePath("share/varn/kelvo")));
    EXPECT_TRUE(facts.programFolderWritable);
}

TEST_F(GameFoldersOnDisk, AReadOnlyProgramFolderIsSeenAsOne) {
    if (Root()) {
        GTEST_SKIP() << "root may write into any folder";
    }
#ifdef _WIN32
    // A folder's read-only mark keeps nobody from making files there: its security does, here
    // a list that lets everyone read and look in it and nothing more.
    PSECURITY_DESCRIPTOR security = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;OICI;GRGX;;;WD)", SDDL_REVISION_1, &security, nullptr));
    const bool set = SetFileSecurityW(QDir::toNativeSeparators(bin).toStdWString().c_str(),
                                      DACL_SECURITY_INFORMATION, security);
    LocalFree(security);
    ASSERT_TRUE(set);
#else
    ASSERT_TRUE(QFile(bin).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
#endif
    EXPECT_FALSE(platform::ReadFolderFacts(bin, QStringLiteral("kelvo")).programFolderWritable);
}

#ifdef _WIN32

struct SystemFolderCase {
    QString folder;
    bool writable;
};

// Program Files and the Windows folder are no player's to write, whatever their security lets
// an administrator, or wine, do: a program there leaves the players' files to their own
// application data folder, %APPDATA%\VARN. A folder of that name elsewhere is the player's.
TEST(ReadFolderFacts, TheSystemsOwnFoldersAreNoPlayers) {
    const QString programFiles = qEnvironmentVariable("ProgramFiles");
    const QString windows = qEnvironmentVariable("SystemRoot");
    ASSERT_FALSE(programFiles.isEmpty() || windows.isEmpty());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir("Program Files"));
    const SystemFolderCase cases[] = {
        {programFiles, false},
        {programFiles.toLower() + "\\", false},
        {QDir::fromNativeSeparators(programFiles), false},
        {windows, false},
        {elsewhere.filePath("Program Files"), true},
        {elsewhere.path(), true},
    };
    for (const SystemFolderCase& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const FolderFacts facts = platform::ReadFolderFacts(c.folder, QStringLiteral("kelvo"));
        EXPECT_EQ(facts.programFolderWritable, c.writable);
        const QString player = qEnvironmentVariable("APPDATA") + "\\VARN";
        EXPECT_EQ(platform::UserDataFolder(facts), player);
        EXPECT_EQ(ChooseGameFolders(facts).writable, c.writable ? c.folder : player);
    }
}

#else

TEST_F(GameFoldersOnDisk, TheUserFolderFollowsXdgDataHomeAndIsMadeOnFirstUse) {
    // An installation the player owns and may write, as one in ~/.local.
    Install();
    const QString xdg = top.filePath(QStringLiteral("xdg data"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg));
    const GameFolders folders = platform::ResolveGameFolders(bin, QStringLiteral("zindo"));
    EXPECT_EQ(folders.writable, xdg + QStringLiteral("/VARN"));
    EXPECT_TRUE(QFileInfo(folders.writable).isDir());
    EXPECT_EQ(QFileInfo(folders.data).fileName(), QStringLiteral("zindo"));
    EXPECT_EQ(Canonical(QFileInfo(folders.data).absolutePath()),
              Canonical(top.filePath("share/varn")));

    for (const char* unusable : {"", "relative/data"}) {
        SCOPED_TRACE(unusable);
        qputenv("XDG_DATA_HOME", unusable);
        const GameFolders fallback = platform::ResolveGameFolders(bin, QStringLiteral("zindo"));
        EXPECT_EQ(fallback.writable, Home() + QStringLiteral("/.local/share/VARN"));
        EXPECT_TRUE(QFileInfo(fallback.writable).isDir());
    }
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::ResolveGameFolders(bin, QStringLiteral("zindo")).writable,
              Home() + QStringLiteral("/.local/share/VARN"));
}

// Each of these once put the installed game's files at the root of the disk or under whatever
// folder the game was started from. Here the password database knows the account's home.
TEST_F(GameFoldersOnDisk, AnUnusableHomeGivesTheAccountsHomeNeverTheRootOrTheCurrentFolder) {
    Install();
    for (const std::optional<QByteArray>& home :
         {std::optional<QByteArray>(), std::optional<QByteArray>(""),
          std::optional<QByteArray>("relhome")}) {
        SCOPED_TRACE(home ? "HOME=" + home->toStdString() : std::string("HOME unset"));
        if (home) {
            qputenv("HOME", *home);
        } else {
            qunsetenv("HOME");
        }
        const QString written =
            ChooseGameFolders(platform::ReadFolderFacts(bin, QStringLiteral("kelvo"))).writable;
        if (!written.isEmpty()) {
            EXPECT_TRUE(QDir::isAbsolutePath(written)) << written.toStdString();
            EXPECT_FALSE(QDir::cleanPath(written).startsWith(QStringLiteral("/.local")))
                << written.toStdString();
            EXPECT_TRUE(written.endsWith(QStringLiteral("/.local/share/VARN")))
                << written.toStdString();
        }
    }
}

// A user the password database does not know, with no usable HOME, has no folder for the
// installed game's files: nothing is written anywhere, above all not at the root or in the
// folder the game was started from.
TEST_F(GameFoldersOnDisk, WithoutAnyHomeAnInstalledGameHasNoFolderToWrite) {
    Install();
    const QString started = top.filePath(QStringLiteral("started here"));
    ASSERT_TRUE(QDir().mkpath(started));
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    ASSERT_TRUE(QFile(started).setPermissions(everyone));
    ASSERT_TRUE(
        QFile(top.path()).setPermissions(everyone & ~(QFile::WriteGroup | QFile::WriteOther)));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(started));
    const bool atTheRootBefore = QFileInfo::exists(QStringLiteral("/.local/share/VARN"));
    {
        const testsupport::UnlistedUser stranger;
        if (!stranger.ready()) {
            QDir::setCurrent(before);
            GTEST_SKIP() << stranger.whyNot().toStdString();
        }
        for (const char* home : {"", "relhome"}) {
            SCOPED_TRACE(home);
            qputenv("HOME", home);
            const GameFolders folders = platform::ResolveGameFolders(bin, QStringLiteral("kelvo"));
            EXPECT_TRUE(folders.writable.isEmpty()) << folders.writable.toStdString();
            EXPECT_EQ(QFileInfo(folders.data).fileName(), QStringLiteral("kelvo"));
        }
        qunsetenv("HOME");
        EXPECT_TRUE(platform::ResolveGameFolders(bin, QStringLiteral("kelvo")).writable.isEmpty());
    }
    QDir::setCurrent(before);
    EXPECT_TRUE(QDir(started).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    if (!atTheRootBefore) {
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/.local/share/VARN")));
    }
}
#endif

}  // namespace
