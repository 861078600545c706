// Where a game reads and writes its files: in the build tree, in an installation the player
// owns, in one the player may not write, with and without XDG_DATA_HOME.
#include "platform/files/game_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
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
    const char* data;
    const char* written;
};

TEST(ChooseGameFolders, ReadAndWriteFoldersFollowTheInstallationAndWhoMayWrite) {
    const Choice choices[] = {
        {"build tree", false, true, "/p/bin", "/p/bin"},
        {"build tree on a read-only disk", false, false, "/p/bin", "/home/u/VARN"},
        // An installed program's folder holds programs only, even where the player may write.
        {"installation the player owns (~/.local)", true, true, "/p/share/varn/kelvo",
         "/home/u/VARN"},
        {"installation the player may not write", true, false, "/p/share/varn/kelvo",
         "/home/u/VARN"},
    };
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.what);
        FolderFacts facts;
        facts.programFolder = QStringLiteral("/p/bin");
        facts.installedData = choice.installed ? QStringLiteral("/p/share/varn/kelvo") : QString();
        facts.programFolderWritable = choice.writable;
        facts.userData = QStringLiteral("/home/u/VARN");
        const GameFolders folders = ChooseGameFolders(facts);
        EXPECT_EQ(folders.data.toStdString(), choice.data);
        EXPECT_EQ(folders.writable.toStdString(), choice.written);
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
            saved_.push_back({name, qEnvironmentVariableIsSet(name)
                                        ? std::optional<QByteArray>(qgetenv(name))
                                        : std::nullopt});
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
    ASSERT_TRUE(QFile(bin).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(platform::ReadFolderFacts(bin, QStringLiteral("kelvo")).programFolderWritable);
}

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

}  // namespace
