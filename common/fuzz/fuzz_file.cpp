// Drives the hi-score file on disk with fuzzed bytes and a fuzzed kind of thing in the file's
// place: a regular file, a link to one, nothing, a folder, a FIFO, a socket, a device, a link to
// one of those, a link that leads nowhere. Every load, name entry and worst-run save must end at
// once (a FIFO opened by mistake would hang the target), succeed exactly on regular files and
// then read back as saved, and leave what is not a regular file as it was.
#include "common/game_rows.h"
#include "common/hiscore_file.h"
#include "platform/core/sjis.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

enum class Kind {
    Missing,
    Regular,
    LinkToRegular,
    LinkToLinkToRegular,
    Folder,
    Fifo,
    Socket,
    Device,
    LinkToFifo,
    LinkToDevice,
    LinkToNowhere,
};
constexpr int kKinds = 11;

bool IsRegular(Kind kind) {
    return kind == Kind::Missing || kind == Kind::Regular || kind == Kind::LinkToRegular ||
           kind == Kind::LinkToLinkToRegular;
}

bool IsLink(Kind kind) {
    return kind == Kind::LinkToRegular || kind == Kind::LinkToLinkToRegular ||
           kind == Kind::LinkToFifo || kind == Kind::LinkToDevice || kind == Kind::LinkToNowhere;
}

// The fuzzed input, taken apart.
struct Input {
    Kind kind = Kind::Missing;
    const scorekeep::ScoreRules* rules = nullptr;
    int operation = 0;
    mode_t mode = 0644;
    std::int32_t value = 0;
    std::int32_t companion = 0;
    std::string name;
    QByteArray bytes;
};

Input Parse(const std::uint8_t* data, std::size_t size) {
    Input input;
    const auto byte = [&](std::size_t i) { return i < size ? data[i] : std::uint8_t{0}; };
    const auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) {
            value = (value << 8) | byte(at + static_cast<std::size_t>(i));
        }
        return static_cast<std::int32_t>(value);
    };
    input.kind = static_cast<Kind>(byte(0) % kKinds);
    input.rules = &scorekeep::kGameRows[byte(1) % scorekeep::kGameRows.size()].score;
    input.operation = (byte(1) >> 2) & 3;
    static constexpr mode_t kModes[] = {0600, 0640, 0644, 0666};
    input.mode = kModes[(byte(1) >> 4) & 3];
    input.value = word(2);
    input.companion = word(6);
    const std::size_t nameLength = byte(10) % 25;
    const std::size_t start = std::min<std::size_t>(size, 11);
    const std::size_t nameEnd = std::min(size, start + nameLength);
    input.name = std::string(reinterpret_cast<const char*>(data) + start, nameEnd - start);
    input.bytes = QByteArray(reinterpret_cast<const char*>(data) + nameEnd,
                             static_cast<qsizetype>(size - nameEnd));
    return input;
}

// One folder for the whole run, on a memory file system where there is one, so that the
// saves' flushes to disk cost nothing.
const QString& Workspace() {
    static const QString folder = [] {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm")
                                 : QDir::tempPath();
        QByteArray pattern = QFile::encodeName(base + QStringLiteral("/varn-fuzz-file-XXXXXX"));
        Check(::mkdtemp(pattern.data()) != nullptr);
        return QFile::decodeName(pattern);
    }();
    return folder;
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

bool MakeSpecial(Kind kind, const QString& path) {
    const QByteArray native = Native(path);
    switch (kind) {
        case Kind::Fifo:
        case Kind::LinkToFifo:
            return ::mkfifo(native.constData(), 0600) == 0;
        case Kind::Device:
        case Kind::LinkToDevice:
            // A null device of its own; where devices cannot be made, a FIFO stands in.
            return ::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0 ||
                   ::mkfifo(native.constData(), 0600) == 0;
        case Kind::Socket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            Check(static_cast<std::size_t>(native.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, native.constData(),
                        static_cast<std::size_t>(native.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address),
                                                 sizeof address) == 0;
            if (fd >= 0) {
                ::close(fd);
            }
            return bound;
        }
        case Kind::Folder:
            return QDir().mkdir(path);
        default:
            return false;
    }
}

struct stat Stat(const QString& path, bool followLinks) {
    struct stat info {};
    const QByteArray native = Native(path);
    Check((followLinks ? ::stat(native.constData(), &info) : ::lstat(native.constData(), &info)) ==
          0);
    return info;
}

void WriteFile(const QString& path, const QByteArray& bytes, mode_t mode) {
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    Check(::chmod(Native(path).constData(), mode) == 0);
}

// Puts the input's kind of thing at path; gives where the thing itself lies.
QString Prepare(const Input& input, const QString& run, const QString& path) {
    const QString elsewhere = run + QStringLiteral("/elsewhere");
    const QString target = elsewhere + QStringLiteral("/scores");
    Check(QDir().mkpath(elsewhere));
    switch (input.kind) {
        case Kind::Missing:
            return path;
        case Kind::Regular:
            WriteFile(path, input.bytes, input.mode);
            return path;
        case Kind::LinkToRegular:
            WriteFile(target, input.bytes, input.mode);
            Check(QFile::link(target, path));
            return target;
        case Kind::LinkToLinkToRegular:
            WriteFile(target, input.bytes, input.mode);
            Check(QFile::link(target, elsewhere + QStringLiteral("/alias")));
            Check(QFile::link(elsewhere + QStringLiteral("/alias"), path));
            return target;
        case Kind::LinkToNowhere:
            Check(QFile::link(target, path));
            return target;
        case Kind::LinkToFifo:
        case Kind::LinkToDevice:
            Check(MakeSpecial(input.kind, target));
            Check(QFile::link(target, path));
            return target;
        case Kind::Folder:
        case Kind::Fifo:
        case Kind::Socket:
        case Kind::Device:
            Check(MakeSpecial(input.kind, path));
            return path;
    }
    return path;
}

// Runs the input's save; the table the file should hold afterwards when it succeeds.
std::optional<scorekeep::HiScoreTable> Save(const Input& input, const scorekeep::HiScoreFile& file,
                                            const scorekeep::HiScoreTable& loaded) {
    scorekeep::FileError error;
    switch (input.operation) {
        case 0:
            if (!file.SaveTable(loaded, &error)) {
                return std::nullopt;
            }
            return loaded;
        case 2:
            // Only Pellik's record holds the worst run.
            if (input.rules->hasWorstFailedRun) {
                return file.SaveWorstFailedRun(input.value, &error);
            }
            [[fallthrough]];
        case 1: {
            const auto saved = file.SaveNameEntry(input.value, input.companion,
                                                  platform::ToShiftJis(input.name), &error);
            if (!saved) {
                return std::nullopt;
            }
            return saved->table;
        }
        default: {
            scorekeep::HiScoreTable table = scorekeep::DecodeRecord(
                *input.rules, std::string_view(input.bytes.constData(), input.bytes.size()));
            table.ranks[0].nameBytes = input.name;
            if (!file.SaveTable(table, &error)) {
                return std::nullopt;
            }
            return table;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input input = Parse(data, size);
    const QString run = Workspace() + QStringLiteral("/run");
    QDir(run).removeRecursively();
    Check(QDir().mkpath(run));
    const scorekeep::HiScoreFile file(*input.rules, run);
    const QString path = file.path();
    const QString thing = Prepare(input, run, path);
    const bool regular = IsRegular(input.kind);
    struct stat before {};
    if (input.kind != Kind::Missing && input.kind != Kind::LinkToNowhere) {
        before = Stat(thing, false);
    }

    scorekeep::FileError error;
    const std::optional<scorekeep::HiScoreTable> loaded = file.LoadTable(&error);
    Check(loaded.has_value() == regular);
    Check(regular || !error.message.empty());
    const std::optional<scorekeep::HiScoreTable> saved =
        Save(input, file, loaded.value_or(scorekeep::HiScoreTable{}));
    Check(saved.has_value() == regular);

    if (regular) {
        const QByteArray held = input.kind == Kind::Missing ? QByteArray() : input.bytes;
        Check(*loaded == scorekeep::DecodeRecord(*input.rules,
                                                 std::string_view(held.constData(), held.size())));
        Check(file.LoadTable(nullptr) == saved);
        // A link stays a link, and the file it names keeps its mode.
        Check(QFileInfo(path).isSymLink() == IsLink(input.kind));
        if (input.kind != Kind::Missing) {
            Check((Stat(thing, true).st_mode & 07777) == input.mode);
        }
        // Nothing of the save is left beside the file: no temporary copy, no lock.
        Check(QDir(run)
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .size() == 2);
    } else if (input.kind == Kind::LinkToNowhere) {
        Check(!QFileInfo::exists(thing));
    } else {
        const struct stat after = Stat(thing, false);
        Check(after.st_ino == before.st_ino &&
              (after.st_mode & S_IFMT) == (before.st_mode & S_IFMT));
        Check(QFileInfo(path).isSymLink() == IsLink(input.kind));
    }
    return 0;
}
