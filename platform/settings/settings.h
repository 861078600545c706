// The per-user settings store: text values kept by application name, section and key.
#pragma once

#include "platform/settings/ini_text.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// One section of the store as read at one moment. Lookups and changes work on this copy; the
// store reads it in one go and writes it back in one go, so even a huge settings file costs
// one read when a window loads and one write when it unloads.
class SettingsSection {
public:
    // The stored text, or defaultValue when the key has none.
    QString GetSetting(const QString& key, const QString& defaultValue = {}) const;
    // Booleans are kept as the words True and False. A stored value that is neither word
    // (in any letter case) gives defaultValue, as an absent one does.
    bool GetBoolSetting(const QString& key, bool defaultValue) const;

    void SaveSetting(const QString& key, const QString& value);
    void SaveBoolSetting(const QString& key, bool value);

private:
    friend class SettingsStore;

    // The section's INI file; empty where the section lives in the registry, or in memory only
    // for a player without a home.
    QString file_;
    IniText text_;  // the file as read, with the changes since
    QByteArray read_;
    bool existed_ = false;  // a file that still reads as read_ is not written again
    // A file that was there but could not be read (too large, not a regular file, refused by
    // the system) is never replaced: what it holds would be lost.
    bool keepFile_ = false;
    // Where the section lives in the registry: its values as read with the changes since, and
    // the keys changed.
    QString application_;
    QString section_;
    QMap<QString, QString> registry_;
    QStringList changed_;
};

// Where the settings live. With no folder given they go to the user's own store (on Linux
// ~/.config/<application>/<section>.conf, following XDG_CONFIG_HOME, and nowhere for a player
// without a home (see PlayerHome): Store then fails; on Windows the registry);
// with a folder, to <folder>/<application>/<section>.conf, which is how tests keep out of home.
// The files are INI text of our own reading and writing: a FIFO or a device in the file's
// place is never opened, a save replaces the file whole or not at all, and the keys and
// comments the program does not know stay as they were.
class SettingsStore {
public:
    SettingsStore() = default;
    explicit SettingsStore(QString folder) : folder_(std::move(folder)) {}

    // The section as it is stored now; a missing or unreadable one reads as empty, so every
    // key gives its default.
    SettingsSection Load(const QString& application, const QString& section) const;
    // Writes the section back with its changes. False when it could not be written (a full
    // disk, a special or unreadable file in its place); the stored section is then unchanged.
    bool Store(const SettingsSection& section) const;

    const QString& folder() const { return folder_; }

private:
    QString folder_;
};

// The words a Boolean is stored as, and back; nothing for any other text.
QString BoolText(bool value);
std::optional<bool> ParseBoolText(const QString& text);

}  // namespace platform
