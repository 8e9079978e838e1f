#include "sqlite/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#if !defined(Q_OS_UNIX)
#error "TAtomicFile needs POSIX: open with O_EXCL, fsync, and link or renameat2"
#endif

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowErrno(int error)
{
    throw std::system_error(error, std::generic_category());
}

// 0 or the errno of a failure.
int SyncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return synced;
}

// Gives `from` the name `to` unless `to` exists; 0 or the errno of a failure.
int RenameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
#endif
    // A file system without that rename: a second link fails on an existing
    // name just as well.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    ::unlink(source.constData());
    return 0;
}

} // namespace

TAtomicFile::TAtomicFile(const QString &fileName, const QString &partialSuffix)
    : FFileName(fileName)
{
    struct stat existing;
    if (::lstat(QFile::encodeName(fileName).constData(), &existing) == 0)
        ThrowErrno(EEXIST);

    // O_EXCL creates the file or fails when it is there, in one step. A
    // name left behind is not stepped around: the user would find one more
    // stray file after every killed run.
    const QString name = fileName + partialSuffix;
    const int created =
        ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (created < 0)
        ThrowErrno(errno == EEXIST ? EBUSY : errno);
    // Between the open and the lock another run would take the file for a
    // leftover; the lock is asked for at once, and RemoveLeftover makes sure
    // the file is no newer than the lock it got.
    if (::flock(created, LOCK_EX | LOCK_NB) != 0) {
        ::close(created);
        ThrowErrno(EBUSY);
    }
    FLock = created;
    FPartialName = name;
}

TAtomicFile::~TAtomicFile()
{
    if (FLock >= 0)
        ::close(FLock);
}

TAtomicFile::TLeftover TAtomicFile::RemoveLeftover(const QString &fileName,
                                                   const QString &partialSuffix,
                                                   const QStringList &companions)
{
    const QString name = fileName + partialSuffix;
    const QByteArray native = QFile::encodeName(name);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return TLeftover::None;
        ThrowErrno(errno);
    }
    const auto closeFd = [fd] { ::close(fd); };
    // A run that writes the file holds its lock from the start.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        closeFd();
        return TLeftover::InUse;
    }
    // Still the file that was locked, not one a new run has just made.
    struct stat opened;
    struct stat named;
    if (::fstat(fd, &opened) != 0 || ::lstat(native.constData(), &named) != 0 ||
        opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
        closeFd();
        return TLeftover::InUse;
    }
    for (const QString &companion : companions)
        ::unlink(QFile::encodeName(name + companion).constData());
    const int removed = ::unlink(native.constData()) == 0 ? 0 : errno;
    closeFd();
    if (removed != 0)
        ThrowErrno(removed);
    return TLeftover::Removed;
}

void TAtomicFile::Commit()
{
    // On the disk before it takes the name: a crash after the rename must
    // not leave the name on a file whose bytes are not.
    if (const int error = SyncPath(FPartialName, O_RDONLY))
        ThrowErrno(error);
    if (const int error = RenameWithoutReplacing(FPartialName, FFileName))
        ThrowErrno(error);
    // The new name is on the disk once the folder is. The file is whole under
    // its name either way, so a folder that cannot be synced fails nothing.
    SyncPath(QFileInfo(FFileName).absolutePath(), O_RDONLY | O_DIRECTORY);
}
