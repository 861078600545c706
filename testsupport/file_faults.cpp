// The tmpfs, the file-size cap, the write-protected folder and the special files, over the
// system's own calls.
#include "testsupport/file_faults.h"

#include "testsupport/scripted_random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cstddef>
#endif

namespace testsupport {
namespace {

constexpr long kPage = 4096;

// What QFile::link makes on Windows is a shortcut, a file of its own that the programs read as
// any other file, not a way to the file it names.
#ifdef _WIN32
constexpr bool kLinksToSpecialFiles = false;
#else
constexpr bool kLinksToSpecialFiles = true;
#endif

QString FillerPath(const QString& folder) {
    return folder + QStringLiteral("/.filler");
}

#ifndef _WIN32
QString SystemText() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}
#endif

}  // namespace

SmallTmpfs::SmallTmpfs(int pages) {
#ifdef __linux__
    if (::geteuid() != 0) {
        whyNot_ = QStringLiteral("mounting a tmpfs needs root");
        return;
    }
    if (!dir_.isValid()) {
        whyNot_ = QStringLiteral("no temporary folder");
        return;
    }
    // The mount stays inside this process: a namespace of its own, with nothing shared back.
    if (::unshare(CLONE_NEWNS) != 0) {
        whyNot_ = QStringLiteral("no mount namespace of its own: ") + SystemText();
        return;
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        whyNot_ = QStringLiteral("mounts cannot be made private: ") + SystemText();
        return;
    }
    const std::string options = "size=" + std::to_string(pages * kPage) + ",mode=0700";
    if (::mount("tmpfs", Native(dir_.path()).constData(), "tmpfs", MS_NOSUID, options.c_str()) !=
        0) {
        whyNot_ = QStringLiteral("tmpfs cannot be mounted: ") + SystemText();
        return;
    }
    mounted_ = true;
    QDir().mkpath(path());
#else
    (void)pages;
    whyNot_ = QStringLiteral("no tmpfs on this system");
#endif
}

SmallTmpfs::~SmallTmpfs() {
#ifdef __linux__
    if (mounted_) {
        ::umount2(Native(dir_.path()).constData(), MNT_DETACH);
    }
#endif
}

bool SmallTmpfs::FillLeaving(int freePages) {
#ifndef _WIN32
    const int fd = ::open(Native(FillerPath(dir_.path())).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        FailTest("cannot make the filler: " + SystemText().toStdString());
        return false;
    }
    static const char kBlock[kPage] = {};
    while (::write(fd, kBlock, sizeof kBlock) > 0) {
    }
    const off_t full = ::lseek(fd, 0, SEEK_END);
    const off_t wanted = full - static_cast<off_t>(freePages) * kPage;
    const bool cut = wanted >= 0 && ::ftruncate(fd, wanted) == 0;
    ::close(fd);
    if (!cut || freePages != this->freePages()) {
        FailTest("the tmpfs has " + std::to_string(this->freePages()) + " pages free, not " +
                 std::to_string(freePages));
        return false;
    }
    return true;
#else
    (void)freePages;
    return false;
#endif
}

void SmallTmpfs::Empty() {
    QFile::remove(FillerPath(dir_.path()));
}

qint64 SmallTmpfs::freePages() const {
#ifndef _WIN32
    struct statvfs info {};
    if (::statvfs(Native(dir_.path()).constData(), &info) != 0) {
        return -1;
    }
    return static_cast<qint64>(info.f_bavail) * static_cast<qint64>(info.f_frsize) / kPage;
#else
    return -1;
#endif
}

WriteProtectedFolder::WriteProtectedFolder(const QString& folder)
    : folder_(QFile::encodeName(folder)) {
#ifdef __linux__
    struct stat info {};
    if (::stat(folder_.constData(), &info) != 0) {
        whyNot_ = QStringLiteral("the folder cannot be looked at: ") + SystemText();
        return;
    }
    oldMode_ = info.st_mode & 07777;
    // Readable and searchable by everyone, so that nobody's identity still finds the files.
    if (::chmod(folder_.constData(), 0555) != 0) {
        whyNot_ = QStringLiteral("the folder cannot be made read-only: ") + SystemText();
        return;
    }
    modeChanged_ = true;
    if (::geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        // The real user changes too, since the permission checks that ask the system whether
        // a file may be written go by it; the saved one stays root, to come back.
        if (::setresuid(kNobody, kNobody, 0) != 0) {
            whyNot_ = QStringLiteral("root cannot become nobody: ") + SystemText();
            return;
        }
        identityChanged_ = true;
    }
    ready_ = true;
#else
    whyNot_ = QStringLiteral("no read-only folders for tests on this system");
#endif
}

WriteProtectedFolder::~WriteProtectedFolder() {
#ifdef __linux__
    if (identityChanged_ && ::setresuid(0, 0, 0) != 0) {
        std::fprintf(stderr, "cannot become root again: %s\n", std::strerror(errno));
    }
    if (modeChanged_) {
        ::chmod(folder_.constData(), static_cast<mode_t>(oldMode_));
    }
#endif
}

UnlistedUser::UnlistedUser() {
#ifdef __linux__
    if (::geteuid() != 0) {
        whyNot_ = QStringLiteral("only root may take another user's identity");
        return;
    }
    uid_t unlisted = 40000;
    while (::getpwuid(unlisted) != nullptr && unlisted < 60000) {
        ++unlisted;
    }
    if (::getpwuid(unlisted) != nullptr) {
        whyNot_ = QStringLiteral("every user id tried has an account");
        return;
    }
    // As for nobody above: the saved user stays root, to come back.
    if (::setresuid(unlisted, unlisted, 0) != 0) {
        whyNot_ = QStringLiteral("root cannot become a user without an account: ") + SystemText();
        return;
    }
    ready_ = true;
#else
    whyNot_ = QStringLiteral("no users without an account on this system");
#endif
}

UnlistedUser::~UnlistedUser() {
#ifdef __linux__
    if (ready_ && ::setresuid(0, 0, 0) != 0) {
        std::fprintf(stderr, "cannot become root again: %s\n", std::strerror(errno));
    }
#endif
}

#ifdef __linux__
namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArchitecture = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t kArchitecture = 0;
#endif

// Has the system kill this process at its first call of any of calls.
bool KillAtSystemCalls(const std::vector<long>& calls) {
    const auto count = static_cast<unsigned char>(calls.size());
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 0,
                 static_cast<unsigned char>(count + 1)),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (unsigned char i = 0; i < count; ++i) {
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(calls[i]),
                                   static_cast<unsigned char>(count - i), 0));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace
#endif

bool RunKilledPartWay(const KillPoint& point, const std::function<void()>& body, QString* whyNot) {
#ifdef __linux__
    if (kArchitecture == 0 || point.systemCalls.size() > 64) {
        *whyNot = QStringLiteral("no system call filter for this machine");
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (point.fileBytes >= 0) {
            const rlimit limit{static_cast<rlim_t>(point.fileBytes),
                               static_cast<rlim_t>(point.fileBytes)};
            std::signal(SIGXFSZ, SIG_DFL);
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                std::_Exit(2);
            }
        }
        if (!point.systemCalls.empty() && !KillAtSystemCalls(point.systemCalls)) {
            std::_Exit(2);
        }
        body();
        std::_Exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        *whyNot = QStringLiteral("no child process: ") + SystemText();
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) {
        *whyNot = QStringLiteral("the child could not be set to die part way");
        return false;
    }
    const bool killed =
        WIFSIGNALED(status) && (WTERMSIG(status) == SIGSYS || WTERMSIG(status) == SIGXFSZ);
    if (!killed) {
        FailTest(std::string("still alive past the point where it should have died: ") +
                 point.what);
    }
    return killed;
#else
    (void)point;
    (void)body;
    *whyNot = QStringLiteral("no system call filter on this system");
    return false;
#endif
}

struct FileSizeLimit::Saved {
#ifndef _WIN32
    struct rlimit limit {};
    void (*handler)(int) = SIG_DFL;
#endif
};

FileSizeLimit::FileSizeLimit(long long bytes) : saved_(std::make_unique<Saved>()) {
#ifndef _WIN32
    ::getrlimit(RLIMIT_FSIZE, &saved_->limit);
    // A write past the limit would otherwise end the process with SIGXFSZ.
    saved_->handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved_->limit;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        FailTest("cannot limit the file size: " + SystemText().toStdString());
    }
#else
    (void)bytes;
    FailTest("no file-size limit on this system");
#endif
}

FileSizeLimit::~FileSizeLimit() {
#ifndef _WIN32
    ::setrlimit(RLIMIT_FSIZE, &saved_->limit);
    std::signal(SIGXFSZ, saved_->handler);
#endif
}

const char* KindName(SpecialKind kind) {
    switch (kind) {
        case SpecialKind::Folder:
            return "folder";
        case SpecialKind::Fifo:
            return "FIFO";
        case SpecialKind::Socket:
            return "socket";
        case SpecialKind::Device:
            break;
    }
    return "device";
}

bool MakeSpecialFile(SpecialKind kind, const QString& path, QString* whyNot) {
    const auto fail = [&](const QString& reason) {
        if (whyNot != nullptr) {
            *whyNot = reason;
        }
        return false;
    };
    if (kind == SpecialKind::Folder) {
        return QDir().mkdir(path) || fail(QStringLiteral("cannot make the folder"));
    }
#ifndef _WIN32
    const QByteArray native = Native(path);
    switch (kind) {
        case SpecialKind::Folder:
            break;
        case SpecialKind::Fifo:
            return ::mkfifo(native.constData(), 0600) == 0 || fail(SystemText());
        case SpecialKind::Socket: {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (static_cast<std::size_t>(native.size()) >= sizeof address.sun_path) {
                return fail(QStringLiteral("the path is too long for a socket"));
            }
            std::memcpy(address.sun_path, native.constData(),
                        static_cast<std::size_t>(native.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address),
                                                 sizeof address) == 0;
            const QString reason = SystemText();
            if (fd >= 0) {
                ::close(fd);
            }
            return bound || fail(reason);
        }
        case SpecialKind::Device:
            return ::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0 ||
                   fail(QStringLiteral("no device node: ") + SystemText());
    }
#endif
    return fail(QStringLiteral("no such special file on this system"));
}

bool IsSpecialFile(SpecialKind kind, const QString& path) {
#ifndef _WIN32
    struct stat info {};
    if (::lstat(Native(path).constData(), &info) != 0) {
        return false;
    }
    switch (kind) {
        case SpecialKind::Folder:
            return S_ISDIR(info.st_mode);
        case SpecialKind::Fifo:
            return S_ISFIFO(info.st_mode);
        case SpecialKind::Socket:
            return S_ISSOCK(info.st_mode);
        case SpecialKind::Device:
            return S_ISCHR(info.st_mode);
    }
    return false;
#else
    return kind == SpecialKind::Folder && QFileInfo(path).isDir();
#endif
}

void ForEachSpecialFile(
    const QString& path,
    const std::function<void(SpecialKind kind, bool throughLink, const QString& node)>& check) {
    const QString beside = path + QStringLiteral(".special");
    for (const SpecialKind kind :
         {SpecialKind::Fifo, SpecialKind::Socket, SpecialKind::Device, SpecialKind::Folder}) {
        for (const bool throughLink : {false, true}) {
            if (throughLink && !kLinksToSpecialFiles) {
                break;
            }
            const QString node = throughLink ? beside : path;
            QString whyNot;
            if (!MakeSpecialFile(kind, node, &whyNot)) {
                std::printf("no %s here (%s)\n", KindName(kind), qPrintable(whyNot));
                break;
            }
            if (throughLink && !QFile::link(node, path)) {
                FailTest("cannot link to the special file");
            }
            check(kind, throughLink, node);
            for (const QString& name : {path, beside}) {
                if (!QFile::remove(name)) {
                    QDir().rmdir(name);
                }
            }
        }
    }
}

}  // namespace testsupport
