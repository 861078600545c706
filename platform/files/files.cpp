// The regular-file check, the bounded reads and the checked atomic save, over the system's own
// file calls.
#include "platform/files/files.h"

#include <QDir>
#include <QFile>

#ifdef _WIN32
#include <windows.h>

#include <string>
#else
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#endif

#include <algorithm>
#include <iterator>
#include <string_view>

namespace platform {
namespace {

FileCheck Refuse(FileRefusal refusal, QString systemText = {}) {
    return FileCheck{refusal, std::move(systemText)};
}

enum class Past { Refuse, Cut };

// An open file measured at size bytes, read to its end but never past the bound: where the bound
// refuses, one byte past it tells a file that grew since it was measured. readSome(into, count)
// gives how many bytes it read, 0 at the end, or -1 when the system refused; nothing then. A
// file found longer than the bound is refused as too large.
template <typename ReadSome>
std::optional<QByteArray> ReadWithin(qint64 size, qint64 maxBytes, Past past,
                                     const ReadSome& readSome, FileCheck& result) {
    const qint64 limit = maxBytes < 0 ? size : maxBytes + (past == Past::Refuse ? 1 : 0);
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(std::min<qint64>(size, limit)));
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done >= limit || maxBytes < 0) {
                break;
            }
            bytes.resize(static_cast<qsizetype>(std::min<qint64>(limit, done + 4096)));
        }
        const qint64 n = readSome(bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        done += n;
    }
    bytes.resize(static_cast<qsizetype>(done));
    if (past == Past::Refuse && maxBytes >= 0 && done > maxBytes) {
        result = Refuse(FileRefusal::TooLarge);
        return std::nullopt;
    }
    return bytes;
}

// The temporary copies of target's saves are named target.save.<process id>.<6 characters>, so
// that a copy whose process is gone can be told from one still being written.
constexpr char kCopyMark[] = ".save.";

// The process id a copy's name gives after its mark (rest: <process id>.<6 characters>), or 0
// when the rest is not of that form.
template <typename Char>
unsigned long long CopyOwner(std::basic_string_view<Char> rest) {
    const std::size_t dot = rest.find(Char('.'));
    if (dot == rest.npos || dot == 0 || dot > 9 || rest.size() != dot + 7 ||
        !std::all_of(rest.begin(), rest.begin() + dot,
                     [](Char c) { return c >= Char('0') && c <= Char('9'); })) {
        return 0;
    }
    unsigned long long owner = 0;
    for (const Char c : rest.substr(0, dot)) {
        owner = owner * 10 + static_cast<unsigned long long>(c - Char('0'));
    }
    return owner;
}

#ifndef _WIN32

QString SystemText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

FileCheck CheckStat(const struct stat& info, qint64 maxBytes, Past past) {
    if (!S_ISREG(info.st_mode)) {
        return Refuse(FileRefusal::NotRegular);
    }
    if (past == Past::Refuse && maxBytes >= 0 && info.st_size > maxBytes) {
        return Refuse(FileRefusal::TooLarge);
    }
    return {};
}

FileCheck StatPath(const QString& path, qint64 maxBytes, Past past) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR
                   ? Refuse(FileRefusal::Missing)
                   : Refuse(FileRefusal::Unreadable, SystemText(errno));
    }
    return CheckStat(info, maxBytes, past);
}

std::optional<QByteArray> Read(const QString& path, qint64 maxBytes, Past past, FileCheck* check) {
    FileCheck scratch;
    FileCheck& result = check != nullptr ? *check : scratch;
    // The check before the open keeps a device from being opened at all; the open itself never
    // waits, and the second check catches a file swapped in between the two.
    result = StatPath(path, maxBytes, past);
    if (!result.ok()) {
        return std::nullopt;
    }
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result = Refuse(FileRefusal::Unreadable, SystemText(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result = Refuse(FileRefusal::Unreadable, SystemText(errno));
        ::close(fd);
        return std::nullopt;
    }
    result = CheckStat(info, maxBytes, past);
    if (!result.ok()) {
        ::close(fd);
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = ReadWithin(
        info.st_size, maxBytes, past,
        [&](char* into, qint64 count) -> qint64 {
            for (;;) {
                const ssize_t n = ::read(fd, into, static_cast<size_t>(count));
                if (n < 0 && errno == EINTR) {
                    continue;
                }
                if (n < 0) {
                    result = Refuse(FileRefusal::Unreadable, SystemText(errno));
                }
                return n;
            }
        },
        result);
    ::close(fd);
    return bytes;
}

FileCheck SaveFailed(int error) {
    return Refuse(FileRefusal::Unwritable, SystemText(error));
}

// Writes every byte, however many calls the system takes; false with errno set when one fails.
bool WriteAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min<qint64>(size, 1 << 30)));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// The mode a file created by the program gets, as an open with 0666 would give it.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Removes the copies that saves of target left behind when their processes were killed part way.
// A copy whose process still runs (or may: another user's) is that save's own.
void RemoveAbandonedCopies(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder =
        slash < 0 ? QByteArray(".") : target.left(std::max<qsizetype>(slash, 1));
    const QByteArray prefix = target.mid(slash + 1) + kCopyMark;
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (!name.starts_with(std::string_view(prefix.constData(), prefix.size()))) {
            continue;
        }
        const auto owner = static_cast<pid_t>(CopyOwner(name.substr(prefix.size())));
        if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

FileCheck Save(const QString& path, const QByteArray& bytes) {
    QByteArray target = QFile::encodeName(path);
    struct stat info {};
    bool exists = true;
    if (::lstat(target.constData(), &info) != 0) {
        if (errno != ENOENT) {
            return SaveFailed(errno);
        }
        exists = false;
    } else if (S_ISLNK(info.st_mode)) {
        // The file the link names is the one replaced; the link itself stays.
        char* resolved = ::realpath(target.constData(), nullptr);
        if (resolved == nullptr) {
            return errno == ENOENT ? Refuse(FileRefusal::Missing) : SaveFailed(errno);
        }
        target = resolved;
        std::free(resolved);
        if (::stat(target.constData(), &info) != 0) {
            return SaveFailed(errno);
        }
    }
    if (exists && !S_ISREG(info.st_mode)) {
        return Refuse(FileRefusal::NotRegular);
    }
    if (exists && ::access(target.constData(), W_OK) != 0) {
        return SaveFailed(errno);
    }
    const mode_t mode = exists ? (info.st_mode & 07777) : NewFileMode();

    RemoveAbandonedCopies(target);
    QByteArray temporary = target + kCopyMark + QByteArray::number(::getpid()) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return SaveFailed(errno);
    }
    const auto abandon = [&](int error, bool open) {
        if (open) {
            ::close(fd);
        }
        ::unlink(temporary.constData());
        return SaveFailed(error);
    };
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes.constData(), bytes.size()) ||
        ::fsync(fd) != 0) {
        return abandon(errno, true);
    }
    // Whatever the calls said, only a copy of the full length replaces the old file.
    struct stat written {};
    if (::fstat(fd, &written) != 0) {
        return abandon(errno, true);
    }
    if (written.st_size != bytes.size()) {
        return abandon(EIO, true);
    }
    if (::close(fd) != 0) {
        return abandon(errno, false);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        return abandon(errno, false);
    }
    return {};
}

#else

QString SystemText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = length > 0 ? QString::fromWCharArray(text, static_cast<qsizetype>(length))
                                 : QStringLiteral("エラー %1").arg(error);
    LocalFree(text);
    return message.trimmed();
}

std::wstring Native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// Whether the path names a device rather than a file on a disk: the device names every folder
// answers to (NUL, CON, COM1...), pipes and the other objects of the device namespace. The
// system's own full form of the path tells, before anything is opened.
bool IsDevicePath(const std::wstring& path) {
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        return false;
    }
    std::wstring full(length, L'\0');
    full.resize(GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
    if (full.starts_with(LR"(\\.\)")) {
        return true;
    }
    // "\\?\" leads to drives and shares as well as to devices.
    if (full.starts_with(LR"(\\?\)")) {
        const std::wstring_view rest = std::wstring_view(full).substr(4);
        const bool drive = rest.size() >= 3 && rest[1] == L':' && rest[2] == L'\\';
        return !drive && !rest.starts_with(LR"(UNC\)");
    }
    return false;
}

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH;
}

// An open file: a regular file on a disk (not a pipe, a console or another device, not a
// folder), at most maxBytes long where the bound refuses.
FileCheck CheckHandle(HANDLE file, qint64 maxBytes, Past past, qint64* size) {
    if (GetFileType(file) != FILE_TYPE_DISK) {
        return Refuse(FileRefusal::NotRegular);
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) {
        return Refuse(FileRefusal::Unreadable, SystemText(GetLastError()));
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Refuse(FileRefusal::NotRegular);
    }
    *size =
        static_cast<qint64>((static_cast<quint64>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    if (past == Past::Refuse && maxBytes >= 0 && *size > maxBytes) {
        return Refuse(FileRefusal::TooLarge);
    }
    return {};
}

// Opens an existing file, following links, for access (0: only its attributes, which reads and
// writes nothing); a folder opens too, so that it can be told from a file.
HANDLE Open(const std::wstring& path, DWORD access) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

FileCheck StatPath(const QString& path, qint64 maxBytes, Past past) {
    const std::wstring native = Native(path);
    if (IsDevicePath(native)) {
        return Refuse(FileRefusal::NotRegular);
    }
    const HANDLE file = Open(native, FILE_READ_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return IsMissing(error) ? Refuse(FileRefusal::Missing)
                                : Refuse(FileRefusal::Unreadable, SystemText(error));
    }
    qint64 size = 0;
    const FileCheck check = CheckHandle(file, maxBytes, past, &size);
    CloseHandle(file);
    return check;
}

std::optional<QByteArray> Read(const QString& path, qint64 maxBytes, Past past, FileCheck* check) {
    FileCheck scratch;
    FileCheck& result = check != nullptr ? *check : scratch;
    // As on the other systems: the check by name keeps a device from being opened at all, and
    // the check of the open file catches one swapped in between the two.
    result = StatPath(path, maxBytes, past);
    if (!result.ok()) {
        return std::nullopt;
    }
    const HANDLE file = Open(Native(path), GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) {
        result = Refuse(FileRefusal::Unreadable, SystemText(GetLastError()));
        return std::nullopt;
    }
    qint64 size = 0;
    result = CheckHandle(file, maxBytes, past, &size);
    if (!result.ok()) {
        CloseHandle(file);
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = ReadWithin(
        size, maxBytes, past,
        [&](char* into, qint64 count) -> qint64 {
            DWORD read = 0;
            if (!ReadFile(file, into, static_cast<DWORD>(std::min<qint64>(count, 1 << 30)), &read,
                          nullptr)) {
                result = Refuse(FileRefusal::Unreadable, SystemText(GetLastError()));
                return -1;
            }
            return read;
        },
        result);
    CloseHandle(file);
    return bytes;
}

FileCheck SaveFailed(DWORD error) {
    return Refuse(FileRefusal::Unwritable, SystemText(error));
}

// The file a save replaces: the one path names, or where the link at path leads. Nothing when
// the path is no regular file (a refusal says why); an empty target when there is no file yet.
std::optional<std::wstring> SaveTarget(const std::wstring& path, FileCheck* refusal) {
    if (IsDevicePath(path)) {
        *refusal = Refuse(FileRefusal::NotRegular);
        return std::nullopt;
    }
    const HANDLE file = Open(path, FILE_READ_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (!IsMissing(error)) {
            *refusal = SaveFailed(error);
            return std::nullopt;
        }
        // Nothing there, or a link that leads nowhere, which is kept rather than replaced.
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            *refusal = Refuse(FileRefusal::Missing);
            return std::nullopt;
        }
        return std::wstring();
    }
    qint64 size = 0;
    *refusal = CheckHandle(file, -1, Past::Cut, &size);
    std::wstring target;
    if (refusal->ok()) {
        const DWORD length = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED);
        target.resize(length);
        target.resize(GetFinalPathNameByHandleW(file, target.data(), length, FILE_NAME_NORMALIZED));
        if (target.empty()) {
            *refusal = SaveFailed(GetLastError());
        }
    }
    CloseHandle(file);
    if (!refusal->ok()) {
        return std::nullopt;
    }
    return target;
}

// Writes every byte, however many calls the system takes.
bool WriteAll(HANDLE file, const char* data, qint64 size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(file, data, static_cast<DWORD>(std::min<qint64>(size, 1 << 30)), &written,
                       nullptr)) {
            return false;
        }
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

std::wstring WideCopyMark() {
    return std::wstring(std::begin(kCopyMark), std::end(kCopyMark) - 1);
}

// Whether the process of that id runs, or may: one the player may not look at is taken to.
bool ProcessMayRun(DWORD id) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) {
        return GetLastError() != ERROR_INVALID_PARAMETER;
    }
    DWORD code = 0;
    const bool runs = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

// Removes the copies that saves of target left behind when their processes were killed part way,
// as on the other systems. Names are compared as the file system compares them, without regard
// to case.
void RemoveAbandonedCopies(const std::wstring& target) {
    const std::size_t separator = target.find_last_of(L"\\/");
    const std::wstring folder =
        separator == std::wstring::npos ? std::wstring() : target.substr(0, separator + 1);
    const std::wstring prefix = target.substr(folder.size()) + WideCopyMark();
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW((target + L".save.*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring_view name(entry.cFileName);
        if (name.size() <= prefix.size() ||
            CompareStringOrdinal(name.data(), static_cast<int>(prefix.size()), prefix.data(),
                                 static_cast<int>(prefix.size()), TRUE) != CSTR_EQUAL) {
            continue;
        }
        const unsigned long long owner = CopyOwner(name.substr(prefix.size()));
        if (owner > 0 && owner <= MAXDWORD && owner != GetCurrentProcessId() &&
            !ProcessMayRun(static_cast<DWORD>(owner))) {
            DeleteFileW((folder + std::wstring(name)).c_str());
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

FileCheck Save(const QString& path, const QByteArray& bytes) {
    const std::wstring native = Native(path);
    FileCheck refusal;
    const std::optional<std::wstring> found = SaveTarget(native, &refusal);
    if (!found) {
        return refusal;
    }
    const bool exists = !found->empty();
    const std::wstring target = exists ? *found : native;
    // A file the player has marked read-only is not the program's to replace, as on the other
    // systems a file the player may not write.
    if (exists && (GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_READONLY) != 0) {
        return SaveFailed(ERROR_ACCESS_DENIED);
    }

    RemoveAbandonedCopies(target);
    // A name of its own beside the target, target.save.<process id>.<six digits>, made only if
    // it is new.
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        const std::wstring count = std::to_wstring(attempt);
        temporary = target;
        temporary += WideCopyMark();
        temporary += std::to_wstring(GetCurrentProcessId());
        temporary += L'.';
        temporary.append(6 - std::min<std::size_t>(count.size(), 6), L'0');
        temporary += count;
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE &&
            (GetLastError() != ERROR_FILE_EXISTS || attempt > 100)) {
            return SaveFailed(GetLastError());
        }
    }
    const auto abandon = [&](DWORD error, bool open) {
        if (open) {
            CloseHandle(file);
        }
        DeleteFileW(temporary.c_str());
        return SaveFailed(error);
    };
    if (!WriteAll(file, bytes.constData(), bytes.size()) || !FlushFileBuffers(file)) {
        return abandon(GetLastError(), true);
    }
    // Whatever the calls said, only a copy of the full length replaces the old file.
    LARGE_INTEGER written{};
    if (!GetFileSizeEx(file, &written)) {
        return abandon(GetLastError(), true);
    }
    if (written.QuadPart != bytes.size()) {
        return abandon(ERROR_WRITE_FAULT, true);
    }
    if (!CloseHandle(file)) {
        return abandon(GetLastError(), false);
    }
    // The new copy takes the old file's marks (hidden, system), as the other systems keep its
    // mode, and is moved over it in one step written through to the disk before the call
    // returns. The system refuses to replace a file marked read-only, or one that another
    // program holds open without letting it go.
    if (exists) {
        const DWORD attributes = GetFileAttributesW(target.c_str());
        const DWORD marks = attributes == INVALID_FILE_ATTRIBUTES
                                ? 0
                                : attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        if (marks != 0) {
            SetFileAttributesW(temporary.c_str(), marks);
        }
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return abandon(GetLastError(), false);
    }
    return {};
}

#endif

}  // namespace

FileCheck CheckRegularFile(const QString& path, qint64 maxBytes) {
    if (path.isEmpty()) {
        return Refuse(FileRefusal::Missing);
    }
    return StatPath(path, maxBytes, Past::Refuse);
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, FileCheck* check) {
    if (path.isEmpty()) {
        if (check != nullptr) {
            *check = Refuse(FileRefusal::Missing);
        }
        return std::nullopt;
    }
    return Read(path, maxBytes, Past::Refuse, check);
}

std::optional<QByteArray> ReadRegularFilePrefix(const QString& path, qint64 maxBytes,
                                                FileCheck* check) {
    if (path.isEmpty()) {
        if (check != nullptr) {
            *check = Refuse(FileRefusal::Missing);
        }
        return std::nullopt;
    }
    return Read(path, maxBytes, Past::Cut, check);
}

FileCheck SaveRegularFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) {
        return Refuse(FileRefusal::Missing);
    }
    return Save(path, bytes);
}

QString RefusalText(const FileCheck& check) {
    switch (check.refusal) {
        case FileRefusal::None:
            return {};
        case FileRefusal::Missing:
            return QStringLiteral("ファイルが見つかりません。");
        case FileRefusal::NotRegular:
            return QStringLiteral("通常のファイルではありません。");
        case FileRefusal::TooLarge:
            return QStringLiteral("ファイルが大きすぎます。");
        case FileRefusal::Unreadable:
        case FileRefusal::Unwritable:
            break;
    }
    return QStringLiteral("システムからの情報: %1").arg(check.systemText);
}

}  // namespace platform
