// File-system faults for tests: a small tmpfs filled to its last pages, a cap on the size of
// every file the process writes, a folder the process may not write in, a user without an
// account, a child killed part way through what it does, and the special files a player may
// leave in a game's folder.
#pragma once

#include "testsupport/fail_test.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A tmpfs of its own, mounted in a mount namespace private to this process, so that it goes
// away with the process whatever happens to the test. Mounting needs root; where it cannot be
// had, mounted() is false and whyNot() says why, for the test to skip with.
class SmallTmpfs {
public:
    explicit SmallTmpfs(int pages = 32);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const QString& whyNot() const { return whyNot_; }
    // A folder on the tmpfs, empty at first.
    QString path() const { return dir_.path() + QStringLiteral("/game"); }

    // Fills the file system with a file of its own until only freePages pages are left.
    // False, with the test failed, when the free space cannot be brought to that.
    bool FillLeaving(int freePages);
    // Frees what FillLeaving took.
    void Empty();
    qint64 freePages() const;

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString whyNot_;
};

// While it lives, no file this process writes grows past bytes: a write beyond that fails
// (EFBIG), as a write to a full disk fails (ENOSPC).
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// While it lives, this process may look into folder but not write in it, as a player may not
// in a program folder installed by the system: the folder is made read-only, and a process
// running as root, which writes anywhere, takes nobody's identity for the while. ready() is
// false, with whyNot() saying why, where this cannot be had.
class WriteProtectedFolder {
public:
    explicit WriteProtectedFolder(const QString& folder);
    ~WriteProtectedFolder();
    WriteProtectedFolder(const WriteProtectedFolder&) = delete;
    WriteProtectedFolder& operator=(const WriteProtectedFolder&) = delete;

    bool ready() const { return ready_; }
    const QString& whyNot() const { return whyNot_; }

private:
    QByteArray folder_;
    unsigned oldMode_ = 0;
    bool modeChanged_ = false;
    bool identityChanged_ = false;
    bool ready_ = false;
    QString whyNot_;
};

// While it lives, this process runs as a user the password database has no entry for, so that
// the system knows no home for it, as for a program given a user id of its own in a container.
// The user may look into folders open to everyone and write where everyone may. ready() is
// false, with whyNot() saying why, where this cannot be had (it takes root).
class UnlistedUser {
public:
    UnlistedUser();
    ~UnlistedUser();
    UnlistedUser(const UnlistedUser&) = delete;
    UnlistedUser& operator=(const UnlistedUser&) = delete;

    bool ready() const { return ready_; }
    const QString& whyNot() const { return whyNot_; }

private:
    bool ready_ = false;
    QString whyNot_;
};

// Where RunKilledPartWay's child dies: at its first call of any of systemCalls (their numbers, as
// SYS_fsync), or, with fileBytes, at the write that would carry one of its files past that many
// bytes, in the middle of what it writes.
struct KillPoint {
    const char* what;
    std::vector<long> systemCalls;
    long long fileBytes = -1;
};

// Runs body in a child process that the system kills at point, as a kill -9 lands between two
// steps of what body does; true when the child died there. False, with the test failed, when
// body ran to its end; false, with whyNot saying why, where no child can be killed so.
bool RunKilledPartWay(const KillPoint& point, const std::function<void()>& body, QString* whyNot);

enum class SpecialKind { Folder, Fifo, Socket, Device };

const char* KindName(SpecialKind kind);

// Makes a special file of that kind at path (a device is a null device of its own, so that
// nothing outside the test is touched). False with the reason in whyNot when the system will
// not make it here (a device needs root).
bool MakeSpecialFile(SpecialKind kind, const QString& path, QString* whyNot);

// Whether path (not following a link there) is still the kind of file it was made as.
bool IsSpecialFile(SpecialKind kind, const QString& path);

// Puts each kind of special file at path in turn, first itself and then as a link to one made
// beside it, calls check with the kind, whether path is the link, and where the special file
// itself lies, and clears it all away again. A kind the system will not make here is left out
// with a line on the output.
void ForEachSpecialFile(
    const QString& path,
    const std::function<void(SpecialKind kind, bool throughLink, const QString& node)>& check);

}  // namespace testsupport
