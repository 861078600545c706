// The one way the games touch their files: reads of regular files only, never past a bound,
// and saves that replace a file whole or leave it as it was.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// Why a file was not read.
enum class FileRefusal {
    None,
    Missing,     // nothing of that name, or a link that leads nowhere
    NotRegular,  // a folder, a FIFO, a socket or a device, after following links
    TooLarge,    // more bytes than its kind can hold
    Unreadable,  // the system refused; systemText says why
    Unwritable,  // the system refused a save (a full disk, a read-only folder); systemText says why
};

struct FileCheck {
    FileRefusal refusal = FileRefusal::None;
    QString systemText;  // the system's own words, for Unreadable

    bool ok() const { return refusal == FileRefusal::None; }
};

// Bounds for the kinds of file the games read.
inline constexpr qint64 kMaxMidiFileBytes = 8LL << 20;
inline constexpr qint64 kMaxHelpFileBytes = 4LL << 20;
inline constexpr qint64 kMaxSettingsFileBytes = 1LL << 20;
inline constexpr qint64 kMaxSoundFontBytes = 1LL << 30;

// Whether path, after following links, names a regular file of at most maxBytes (no bound when
// maxBytes is negative). Nothing is opened, so a FIFO or a device in the file's place can never
// block or be touched: for paths that a library opens by itself.
FileCheck CheckRegularFile(const QString& path, qint64 maxBytes = -1);

// The whole of a regular file of at most maxBytes; a larger one is refused unread. A FIFO,
// socket, device or folder in its place is refused without being opened.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes,
                                          FileCheck* check = nullptr);

// At most the first maxBytes of a regular file, however long it is: for records whose trailing
// bytes are never looked at.
std::optional<QByteArray> ReadRegularFilePrefix(const QString& path, qint64 maxBytes,
                                                FileCheck* check = nullptr);

// Replaces the file at path with bytes, or leaves it exactly as it was. The bytes go to a new
// file beside the target, every write and the flush to the disk are checked, and only a
// complete copy is renamed over the old file, so a full disk never leaves a short file behind.
// A save killed part way may leave its copy; the next save of the same file removes it.
// A link is followed to the file it names, which keeps its mode; a target that is not a
// regular file (a folder, a FIFO, a socket or a device, after following links) is refused
// untouched, as is a link that leads nowhere.
FileCheck SaveRegularFile(const QString& path, const QByteArray& bytes);

// What a refusal means, in the player's words (Japanese).
QString RefusalText(const FileCheck& check);

}  // namespace platform
