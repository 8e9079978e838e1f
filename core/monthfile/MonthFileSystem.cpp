#include "monthfile/MonthFileSystem.h"

#include "monthfile/MonthFileLines.h"
#include "texts/ProgramTexts.h"
#include "texts/RpxErrors.h"
#include "texts/SystemErrorText.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>

namespace {

[[noreturn]] void ThrowOpenError(const QString &path, const QString &reason)
{
    const QString fileName = QFileInfo(path).fileName();
    // The headline names the file by its whole path already; a line below
    // it would only repeat the name.
    const QString headline = FileOpenErrorText(path, reason);
    throw EFOpenError(headline, headline, QString(), fileName, 0);
}

#ifdef Q_OS_UNIX
class TFileDescriptor
{
public:
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    ~TFileDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFileDescriptor(const TFileDescriptor &) = delete;
    TFileDescriptor &operator=(const TFileDescriptor &) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

class TDirectory
{
public:
    explicit TDirectory(DIR *dir) : FDir(dir) {}
    ~TDirectory()
    {
        if (FDir)
            ::closedir(FDir);
    }
    TDirectory(const TDirectory &) = delete;
    TDirectory &operator=(const TDirectory &) = delete;
    DIR *Get() const { return FDir; }

private:
    DIR *FDir;
};
#endif

} // namespace

#ifdef Q_OS_UNIX
// Opened without blocking, so that a FIFO named like a month file cannot hang
// the read; anything but an ordinary file is refused before reading.
QByteArray ReadWholeFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    TFileDescriptor fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0)
        ThrowOpenError(path, SystemErrorText(errno));

    struct stat info
    {
    };
    if (::fstat(fd.Get(), &info) != 0)
        ThrowOpenError(path, SystemErrorText(errno));
    if (S_ISDIR(info.st_mode))
        ThrowOpenError(path, SystemErrorText(EISDIR));
    if (!S_ISREG(info.st_mode))
        ThrowOpenError(path, NotARegularFileText());
    if (info.st_size > MonthFileSizeLimit)
        ThrowOpenError(path, MonthFileTooLargeText());

    // Read straight into the result; the size is only a first guess, since
    // the file may grow or shrink while it is read, and a file that grows
    // past the limit meanwhile is refused as well.
    QByteArray data(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used > MonthFileSizeLimit)
            ThrowOpenError(path, MonthFileTooLargeText());
        if (used == data.size())
            data.resize(std::min<qsizetype>(data.size() * 2, MonthFileSizeLimit + 1));
        const ssize_t n = ::read(fd.Get(), data.data() + used, size_t(data.size() - used));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOpenError(path, SystemErrorText(errno));
        }
        used += qsizetype(n);
    }
    data.truncate(used);
    return data;
}
#else
QByteArray ReadWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ThrowOpenError(path, file.errorString());
    QByteArray data = file.read(MonthFileSizeLimit + 1);
    if (data.size() > MonthFileSizeLimit)
        ThrowOpenError(path, MonthFileTooLargeText());
    return data;
}
#endif

#ifdef Q_OS_UNIX
QStringList ListMonthFileNames(const QString &folder, const QString &shownAs)
{
    const auto fail = [&](int error) {
        throw EFolderError(FolderReadErrorText(shownAs, SystemErrorText(error)), shownAs);
    };
    TDirectory dir(::opendir(QFile::encodeName(folder).constData()));
    if (!dir.Get()) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {};
        fail(error);
    }
    QStringList names;
    for (;;) {
        errno = 0;
        // readdir is unsafe only on a stream that two threads share; each
        // listing here has its own.
        const dirent *entry = ::readdir(dir.Get()); // NOLINT(concurrency-mt-unsafe)
        if (!entry) {
            if (errno != 0)
                fail(errno);
            break;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name != u"." && name != u".." && name.endsWith(u".rox", Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}
#else
QStringList ListMonthFileNames(const QString &folder, const QString &shownAs)
{
    if (QFileInfo(folder).isDir() && !QFileInfo(folder).isReadable())
        throw EFolderError(FolderReadErrorText(shownAs, SystemErrorText(EACCES)), shownAs);
    QStringList names;
    QDirIterator it(folder, {QStringLiteral("*.rox")},
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    return names;
}
#endif

void CheckFolderListable(const QString &folder)
{
    ListMonthFileNames(folder, folder);
}
