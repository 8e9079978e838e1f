#pragma once

#include <QString>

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
    // `partialSuffix`, or when a killed run has left that name, followed by
    // "-1", "-2", ... A name left behind is never reused. Throws EEXIST when
    // `fileName` is there already, also as a link that leads nowhere.
    TAtomicFile(const QString &fileName, const QString &partialSuffix);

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
};
