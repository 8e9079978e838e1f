#pragma once

#include <QString>
#include <QStringList>

// A new file that takes its name only once it is whole. It is made under a
// partial name beside the name (in the same folder, so the rename stays on
// one file system); Commit puts it on the disk and renames it without ever
// replacing a file. A process that ends at any moment leaves no file under
// the name, or the whole one.
//
// Removing the partial file when the work fails is the caller's: only the
// caller knows what else its writer left beside it. Every failure throws
// std::system_error with the errno of the call that failed.
class TAtomicFile
{
public:
    // Creates the partial file, empty: `fileName` followed by
    // `partialSuffix`, locked (flock) for as long as this object lives, so
    // that another run can tell it from one a killed run left. Throws EEXIST
    // when `fileName` is there already, also as a link that leads nowhere,
    // and EBUSY when the partial name is taken (RemoveLeftover clears it).
    TAtomicFile(const QString &fileName, const QString &partialSuffix);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile &) = delete;
    TAtomicFile &operator=(const TAtomicFile &) = delete;

    // What RemoveLeftover found under the partial name.
    enum class TLeftover
    {
        None,    // nothing
        Removed, // a file no run holds, left by a killed one; removed
        InUse,   // the file of a run going on now; left alone
    };
    // Removes the partial file of `fileName` that a killed run left, with
    // the files named by it plus each of `companions` ("-journal"). Throws
    // std::system_error when it cannot be removed.
    static TLeftover RemoveLeftover(const QString &fileName, const QString &partialSuffix,
                                    const QStringList &companions = {});

    const QString &FileName() const noexcept { return FFileName; }
    const QString &PartialName() const noexcept { return FPartialName; }

    // Syncs the partial file, gives it the file's name unless a file of that
    // name has come meanwhile (then EEXIST), and syncs the folder, so that
    // the new name is on the disk too. Once the name is given, nothing
    // throws any more.
    void Commit();

private:
    QString FFileName;
    QString FPartialName;
    int FLock = -1; // the partial file, open and locked
};
