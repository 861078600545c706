// The text of a settings file in the INI form, read and edited in place.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

namespace platform {

// A settings file as its bytes. Only the lines of the keys that are set change, so the other
// keys, sections and comments of the file survive a save byte for byte. Keys are looked up
// among the lines before any section and in the [General] section, where the settings files
// of Qt programs keep keys without a group; a key given twice counts with its last line.
// Keys are plain words (letters, digits and "_").
class IniText {
public:
    IniText() = default;
    explicit IniText(QByteArray bytes) : bytes_(std::move(bytes)) {}

    std::optional<QString> Value(const QString& key) const;
    // Gives key the value, on its last line when it has one, else as a new line at the end of
    // the keys without a section (in a new [General] section at the top when there is none).
    void SetValue(const QString& key, const QString& value);

    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// A value as it stands after "=" and back: plain text as it is, anything with quotes,
// backslashes, line breaks, separators or outer spaces quoted with backslash escapes.
QByteArray EncodeIniValue(const QString& value);
QString DecodeIniValue(QByteArray text);

}  // namespace platform
