#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#if !defined(Q_OS_UNIX)
#error "TAtomicFile needs POSIX: open with O_EXCL, fsync, and link or renameat2"
#endif

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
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

    // O_EXCL creates the file or fails when it is there, in one step.
    for (int attempt = 0; FPartialName.isEmpty(); ++attempt) {
        const QString name = fileName + partialSuffix +
                             (attempt == 0 ? QString() : QStringLiteral("-%1").arg(attempt));
        const int created = ::open(QFile::encodeName(name).constData(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (created >= 0) {
            ::close(created);
            FPartialName = name;
        } else if (errno != EEXIST || attempt == 99) {
            ThrowErrno(errno);
        }
    }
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
