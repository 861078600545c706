// The per-user settings store over INI files of our own (and the registry on Windows).
#include "platform/settings/settings.h"

#include "platform/files/files.h"
#include "platform/files/home_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {

// The folder of the user's own store; empty when the player has no home to hold it.
QString UserConfigFolder() {
#ifdef _WIN32
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#else
    return PlayerFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
#endif
}

// Empty when there is no folder for it.
QString SectionFile(const QString& folder, const QString& application, const QString& section) {
    const QString base = folder.isEmpty() ? UserConfigFolder() : folder;
    if (base.isEmpty()) {
        return {};
    }
    return base + '/' + application + '/' + section + QStringLiteral(".conf");
}

}  // namespace

QString SettingsSection::GetSetting(const QString& key, const QString& defaultValue) const {
    if (file_.isEmpty()) {
        return registry_.value(key, defaultValue);
    }
    return text_.Value(key).value_or(defaultValue);
}

bool SettingsSection::GetBoolSetting(const QString& key, bool defaultValue) const {
    return ParseBoolText(GetSetting(key)).value_or(defaultValue);
}

void SettingsSection::SaveSetting(const QString& key, const QString& value) {
    if (file_.isEmpty()) {
        registry_.insert(key, value);
        if (!changed_.contains(key)) {
            changed_ << key;
        }
        return;
    }
    text_.SetValue(key, value);
}

void SettingsSection::SaveBoolSetting(const QString& key, bool value) {
    SaveSetting(key, BoolText(value));
}

SettingsSection SettingsStore::Load(const QString& application, const QString& section) const {
    SettingsSection loaded;
#ifdef _WIN32
    if (folder_.isEmpty()) {
        loaded.application_ = application;
        loaded.section_ = section;
        QSettings registry(QSettings::NativeFormat, QSettings::UserScope, application, section);
        for (const QString& key : registry.childKeys()) {
            loaded.registry_.insert(key, registry.value(key).toString());
        }
        return loaded;
    }
#endif
    loaded.file_ = SectionFile(folder_, application, section);
    // Without a home the section is kept in memory only: every key gives its default, and
    // nothing is stored.
    if (loaded.file_.isEmpty()) {
        return loaded;
    }
    FileCheck check;
    if (std::optional<QByteArray> bytes =
            ReadRegularFile(loaded.file_, kMaxSettingsFileBytes, &check)) {
        loaded.read_ = *bytes;
        loaded.text_ = IniText(std::move(*bytes));
        loaded.existed_ = true;
    } else {
        loaded.keepFile_ = check.refusal != FileRefusal::Missing;
    }
    return loaded;
}

bool SettingsStore::Store(const SettingsSection& section) const {
    if (section.file_.isEmpty()) {
#ifdef _WIN32
        QSettings registry(QSettings::NativeFormat, QSettings::UserScope, section.application_,
                           section.section_);
        for (const QString& key : section.changed_) {
            registry.setValue(key, section.registry_.value(key));
        }
        registry.sync();
        return registry.status() == QSettings::NoError;
#else
        return false;
#endif
    }
    if (section.keepFile_) {
        return false;
    }
    if (section.existed_ && section.text_.bytes() == section.read_) {
        return true;
    }
    QDir().mkpath(QFileInfo(section.file_).absolutePath());
    return SaveRegularFile(section.file_, section.text_.bytes()).ok();
}

QString BoolText(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<bool> ParseBoolText(const QString& text) {
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return std::nullopt;
}

}  // namespace platform
