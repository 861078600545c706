// The settings store: where it keeps its values, the True/False words, bad stored values, and
// the files a player's disk may hold in the settings file's place.
#include "platform/settings/settings.h"
#include "testsupport/file_faults.h"
#include "testsupport/user_registry.h"
#include "testsupport/watchdog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <utility>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using platform::SettingsSection;
using platform::SettingsStore;
using testsupport::SpecialKind;

// The user's store is found once per process, so the fake home is put in place before
// anything asks for it.
std::unique_ptr<QTemporaryDir> fakeHome;

QString ConfigFolder() {
    return fakeHome->path() + "/config";
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    SettingsStore store{folder.path()};
    QString File() const { return folder.path() + "/VARN/KELVO.conf"; }
    void Put(const QByteArray& bytes) {
        QDir().mkpath(folder.path() + "/VARN");
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    SettingsSection Load() const { return store.Load("VARN", "KELVO"); }
    // Sets key on a fresh load and stores it, as a window's unload does.
    bool Set(const QString& key, const QString& value) {
        SettingsSection section = Load();
        section.SaveSetting(key, value);
        return store.Store(section);
    }
};

TEST_F(SettingsStoreTest, AbsentKeysGiveTheirDefaults) {
    const SettingsSection section = Load();
    EXPECT_EQ(section.GetSetting("Wait", "x"), "x");
    EXPECT_TRUE(section.GetBoolSetting("MUSIC", true));
    EXPECT_FALSE(section.GetBoolSetting("easy", false));
    EXPECT_FALSE(QFile::exists(File()));
}

TEST_F(SettingsStoreTest, BooleansAreWrittenAsWordsAndReadBack) {
    SettingsSection section = Load();
    section.SaveBoolSetting("Wait", true);
    section.SaveBoolSetting("MUSIC", false);
    section.SaveBoolSetting("easy", false);
    ASSERT_TRUE(store.Store(section));
    EXPECT_EQ(FileBytes(File()), "[General]\nWait=True\nMUSIC=False\neasy=False\n");

    QSettings qt(File(), QSettings::IniFormat);
    EXPECT_EQ(qt.value("Wait").toString(), "True");
    EXPECT_EQ(qt.value("MUSIC").toString(), "False");
    const SettingsSection again = Load();
    EXPECT_TRUE(again.GetBoolSetting("Wait", false));
    EXPECT_FALSE(again.GetBoolSetting("MUSIC", true));
}

TEST_F(SettingsStoreTest, OnlyTheTwoWordsReadAsBooleans) {
    struct Case {
        const char* stored;
        bool defaultValue;
        bool expected;
    };
    const Case cases[] = {
        {"True", false, true},  {"true", false, true},   {"TRUE", false, true},
        {"False", true, false}, {"fAlSe", true, false},  {"yes", false, false},
        {"no", true, true},     {"1", false, false},     {"0", true, true},
        {"", true, true},       {" True", false, false}, {"Truee", false, false},
    };
    for (const Case& c : cases) {
        // Written by Qt's own INI writer, as the settings of earlier versions were.
        QSettings(File(), QSettings::IniFormat).setValue("Wait", c.stored);
        EXPECT_EQ(Load().GetBoolSetting("Wait", c.defaultValue), c.expected)
            << "stored \"" << c.stored << "\", default " << c.defaultValue;
    }
}

TEST_F(SettingsStoreTest, TextValuesComeBackAsTheyWere) {
    const char* values[] = {"Ｋｅｌｖｏ 1", " padded ",   "a;b", "x=y,z",  "quote\"d",
                            "back\\slash",  "two\nlines", "",    "@start", "tab\there"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(Set("name", QString::fromUtf8(value)));
        EXPECT_EQ(Load().GetSetting("name", "<absent>"), QString::fromUtf8(value));
        if (value[0] != '@') {
            EXPECT_EQ(QSettings(File(), QSettings::IniFormat).value("name").toString(),
                      QString::fromUtf8(value));
        }
    }
}

TEST_F(SettingsStoreTest, KeysCommentsAndSectionsOfOthersSurviveASave) {
    const QByteArray before =
        "; kept by hand\r\n[General]\r\nplayer=me\r\nWait=False\r\n\r\n[Other]\r\nWait=odd\r\n";
    Put(before);
    ASSERT_TRUE(Set("Wait", "True"));
    EXPECT_EQ(
        FileBytes(File()),
        "; kept by hand\r\n[General]\r\nplayer=me\r\nWait=True\r\n\r\n[Other]\r\nWait=odd\r\n");
    EXPECT_EQ(Load().GetSetting("player"), "me");
}

TEST_F(SettingsStoreTest, ANewKeyGoesAmongTheKeysWithoutASection) {
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray after;
    };
    const Case cases[] = {
        {"empty file", "", "[General]\nMUSIC=True\n"},
        {"only another section", "[Other]\nx=1\n", "[General]\nMUSIC=True\n\n[Other]\nx=1\n"},
        {"general with blank lines", "[General]\nWait=True\n\n\n[Other]\nx=1\n",
         "[General]\nWait=True\nMUSIC=True\n\n\n[Other]\nx=1\n"},
        {"empty general", "[General]\n[Other]\nx=1\n", "[General]\nMUSIC=True\n[Other]\nx=1\n"},
        {"keys before any section", "Wait=True\n[Other]\nx=1\n",
         "Wait=True\nMUSIC=True\n[Other]\nx=1\n"},
        {"no line break at the end", "[General]\nWait=True", "[General]\nWait=True\nMUSIC=True"},
        {"a carriage return at the end", "[General]\r", "[General]\r\nMUSIC=True"},
        {"the key twice", "[General]\nMUSIC=False\nMUSIC=False\n",
         "[General]\nMUSIC=False\nMUSIC=True\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::IniText text(c.before);
        text.SetValue("MUSIC", "True");
        EXPECT_EQ(text.bytes(), c.after);
        EXPECT_EQ(text.Value("MUSIC"), "True");
    }
}

TEST_F(SettingsStoreTest, AnUnchangedSectionIsNotWrittenAgain) {
    Put("[General]\nWait=True\n");
    const QDateTime past = QDateTime::currentDateTime().addDays(-1);
    {
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    }
    SettingsSection section = Load();
    section.SaveBoolSetting("Wait", true);
    ASSERT_TRUE(store.Store(section));
    EXPECT_EQ(QFileInfo(File()).lastModified().toSecsSinceEpoch(), past.toSecsSinceEpoch());
}

#ifndef _WIN32

// A FIFO or a device in the file's place would block or be replaced: it reads as no settings
// and is left as it was.
TEST_F(SettingsStoreTest, ASpecialFileReadsAsDefaultsAndIsNeverReplaced) {
    QDir().mkpath(folder.path() + "/VARN");
    testsupport::ForEachSpecialFile(File(), [&](SpecialKind kind, bool throughLink,
                                                const QString& node) {
        SCOPED_TRACE(std::string(testsupport::KindName(kind)) + (throughLink ? " by a link" : ""));
        const testsupport::Watchdog watchdog("the settings file in a special file's place", 10);
        SettingsSection section = Load();
        EXPECT_FALSE(section.GetBoolSetting("Wait", false));
        EXPECT_TRUE(section.GetBoolSetting("MUSIC", true));
        section.SaveBoolSetting("Wait", true);
        EXPECT_FALSE(store.Store(section));
        EXPECT_TRUE(testsupport::IsSpecialFile(kind, node));
    });
}

TEST_F(SettingsStoreTest, AHugeFileReadsAsDefaultsAndIsKept) {
    Put("[General]\nWait=True\n");
    ASSERT_EQ(::truncate(QFile::encodeName(File()).constData(), 99LL << 20), 0);
    SettingsSection section = Load();
    EXPECT_FALSE(section.GetBoolSetting("Wait", false));
    section.SaveBoolSetting("Wait", false);
    EXPECT_FALSE(store.Store(section));
    EXPECT_EQ(QFileInfo(File()).size(), 99LL << 20);
}

TEST_F(SettingsStoreTest, ALinkToASettingsFileElsewhereIsSavedThrough) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("kelvo.ini");
    QDir().mkpath(folder.path() + "/VARN");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nWait=True\n");
    }
    ASSERT_TRUE(QFile::link(target, File()));
    ASSERT_TRUE(Set("Wait", "False"));
    EXPECT_TRUE(QFileInfo(File()).isSymLink());
    EXPECT_EQ(FileBytes(target), "[General]\nWait=False\n");
}

const QByteArray kHandKept =
    "[General]\nWait=True\nMUSIC=False\neasy=False\n" + QByteArray(3000, ';') + "\n[Other]\nx=1\n";

// The settings and the player's other keys survive a disk with no room for the new file.
TEST_F(SettingsStoreTest, OnAFullDiskTheOldFileStays) {
    testsupport::SmallTmpfs disk;
    if (!disk.mounted()) {
        GTEST_SKIP() << "no small tmpfs to fill: " << disk.whyNot().toStdString();
    }
    const SettingsStore onDisk(disk.path());
    const QString file = disk.path() + "/VARN/KELVO.conf";
    QDir().mkpath(disk.path() + "/VARN");
    for (const int freePages : {0, 1}) {
        SCOPED_TRACE(std::to_string(freePages) + " pages free");
        disk.Empty();
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write(kHandKept);
        }
        ASSERT_TRUE(disk.FillLeaving(freePages));
        SettingsSection section = onDisk.Load("VARN", "KELVO");
        section.SaveBoolSetting("Wait", false);
        section.SaveSetting("more", QString(5000, 'm'));
        EXPECT_FALSE(onDisk.Store(section));
        EXPECT_EQ(FileBytes(file), kHandKept);
        EXPECT_EQ(QDir(disk.path() + "/VARN").entryList(QDir::Files | QDir::Hidden),
                  QStringList{"KELVO.conf"});
    }
}

// The same fault on any disk: a write that stops part-way.
TEST_F(SettingsStoreTest, AWriteThatFailsPartWayLeavesTheOldFile) {
    Put(kHandKept);
    SettingsSection section = Load();
    section.SaveBoolSetting("Wait", false);
    bool stored = true;
    {
        testsupport::FileSizeLimit limit(1000);
        stored = store.Store(section);
    }
    EXPECT_FALSE(stored);
    EXPECT_EQ(FileBytes(File()), kHandKept);
}

#endif

#ifdef _WIN32

// The values under HKEY_CURRENT_USER\Software\<application>\<section>, as text; the run's
// HKEY_CURRENT_USER is a key of its own (see main).
TEST(UserSettingsStore, LivesInTheUsersRegistryUnderTheApplicationAndSection) {
    const SettingsStore user;
    SettingsSection section = user.Load("VARN", "KELVO");
    EXPECT_TRUE(section.GetBoolSetting("easy", true));
    section.SaveBoolSetting("easy", false);
    section.SaveSetting("Wait", "True");
    ASSERT_TRUE(user.Store(section));
    for (const auto& [key, value] : {std::pair{L"easy", L"False"}, std::pair{L"Wait", L"True"}}) {
        wchar_t stored[16] = {};
        DWORD size = sizeof stored;
        EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\VARN\\KELVO", key, RRF_RT_REG_SZ,
                               nullptr, stored, &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(std::wstring(stored), value);
    }
    const SettingsSection again = user.Load("VARN", "KELVO");
    EXPECT_FALSE(again.GetBoolSetting("easy", true));
    EXPECT_EQ(again.GetSetting("Wait"), "True");
    EXPECT_EQ(again.GetSetting("MUSIC", "none"), "none");
}

#else

TEST(UserSettingsStore, LivesInTheUsersConfigurationFolder) {
    const SettingsStore user;
    SettingsSection section = user.Load("VARN", "KELVO");
    section.SaveBoolSetting("easy", true);
    ASSERT_TRUE(user.Store(section));
    const QString file = ConfigFolder() + "/VARN/KELVO.conf";
    EXPECT_TRUE(FileBytes(file).contains("easy=True\n")) << file.toStdString();
    EXPECT_TRUE(user.Load("VARN", "KELVO").GetBoolSetting("easy", false));
}

// A relative HOME once put the options under whatever folder the game was started from, an unset
// one at the root of the disk. A user the password database does not know then has no store:
// every key gives its default and nothing is written anywhere.
TEST(UserSettingsStore, WithoutAnyHomeNothingIsStoredAnywhere) {
    QTemporaryDir started;
    ASSERT_TRUE(started.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(started.path()).constData(), 0777), 0);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(started.path()));
    const QByteArray home = qgetenv("HOME");
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    const bool atTheRootBefore = QFileInfo::exists("/.config/VARN/KELVO.conf");
    {
        const testsupport::UnlistedUser stranger;
        for (const char* unusable : {"relhome", ""}) {
            if (!stranger.ready()) {
                break;
            }
            SCOPED_TRACE(unusable);
            qputenv("HOME", unusable);
            const SettingsStore user;
            SettingsSection section = user.Load("VARN", "KELVO");
            EXPECT_FALSE(section.GetBoolSetting("easy", false));
            section.SaveBoolSetting("easy", true);
            EXPECT_FALSE(user.Store(section));
        }
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", configHome);
        QDir::setCurrent(before);
        if (!stranger.ready()) {
            GTEST_SKIP() << stranger.whyNot().toStdString();
        }
    }
    EXPECT_TRUE(
        QDir(started.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    if (!atTheRootBefore) {
        EXPECT_FALSE(QFileInfo::exists("/.config/VARN/KELVO.conf"));
    }
}
#endif

}  // namespace

int main(int argc, char** argv) {
    fakeHome = std::make_unique<QTemporaryDir>();
    const testsupport::ScratchUserRegistry registry;
    if (!fakeHome->isValid() || !registry.ready()) {
        return 2;
    }
    QDir().mkpath(ConfigFolder());
    qputenv("HOME", fakeHome->path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", ConfigFolder().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    fakeHome.reset();
    return result;
}
