/*
 * Collects the notes of a folder's reading and gives them out sorted by month, file and line. A
 * month travels as one number, year * 12 + month - 1, so March 2024 is 24290 and April 24291.
 * NoteFile takes the files one after another, then Give adds the notes on whole months, sorts
 * everything and calls the receiver. TFolderNotes only refers to the names, months and receiver it
 * was given, so they must outlive it.
 */
#include "monthfile/FolderReadInOrder.h"

#include <QDir>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

std::vector<TReadingNote> MonthsWithoutFile(const std::vector<int> &fileMonths)
{
    std::set<int> months(fileMonths.begin(), fileMonths.end());
    // NoMonth is the smallest int; left in, it would be the first month and the loop below would
    // count up from there.
    months.erase(NoMonth);
    std::vector<TReadingNote> notes;
    if (months.empty())
        return notes;
    for (int m = *months.begin(); m < *months.rbegin(); ++m) {
        if (!months.contains(m)) {
            TReadingNote note{TReadingNote::MonthWithoutFile, QString()};
            // Undoes MonthNumber: 24290 % 12 + 1 is month 3, and 24290 / 12 is year 2024.
            note.Month = m % 12 + 1;
            note.Year = m / 12;
            notes.push_back(note);
        }
    }
    return notes;
}

// A note for every month that two or more of the files gave entries for,
// the files named in the order of their names. `gave` holds, by listing
// order, the months (of MonthNumber) of the files that gave entries.
std::vector<TReadingNote> MonthsFromFiles(const QStringList &names,
                                          const std::vector<std::pair<int, qsizetype>> &gave)
{
    std::map<int, QStringList> files;
    for (const auto &[month, file] : gave) {
        if (month != NoMonth)
            files[month] << names.at(file);
    }
    std::vector<TReadingNote> notes;
    for (auto &[month, monthFiles] : files) {
        if (monthFiles.size() < 2)
            continue;
        monthFiles.sort();
        TReadingNote note{TReadingNote::MonthFromFiles, monthFiles.first()};
        note.Month = month % 12 + 1;
        note.Year = month / 12;
        note.Files = monthFiles;
        notes.push_back(note);
    }
    return notes;
}

QString FolderBeforeFileName(const QString &userFolder)
{
    QString folder = userFolder;
    // An empty folder stays empty, because a lone slash would mean the root instead of the working
    // folder.
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(QDir::separator()))
        folder += u'/';
    return folder;
}

std::vector<int> MonthsOfFiles(const QStringList &names, const TRegionalSettings &settings)
{
    std::vector<int> fileMonths;
    fileMonths.reserve(std::size_t(names.size()));
    for (const QString &name : names)
        fileMonths.push_back(MonthNumber(MonthOfFile(name, settings)));
    return fileMonths;
}

TFolderNotes::TFolderNotes(const QStringList &names, const std::vector<int> &fileMonths,
                           const TReadingNoteReceiver &notes)
    : FNames(names), FFileMonths(fileMonths), FNotes(notes)
{
}

void TFolderNotes::NoteFile(std::vector<TReadingNote> &fileNotes, bool gaveEntries)
{
    // The count serves as the file's index, so every file needs its call, even one without notes
    // or entries.
    const qsizetype i = FHandedOn++;
    if (!FNotes)
        return;
    for (TReadingNote &note : fileNotes)
        FPlaced.push_back({FFileMonths[std::size_t(i)], i, std::move(note)});
    if (gaveEntries)
        FGave.emplace_back(FFileMonths[std::size_t(i)], i);
}

void TFolderNotes::PlaceMonthNotes(std::vector<TReadingNote> monthNotes)
{
    for (TReadingNote &note : monthNotes) {
        const int month = note.Year * 12 + note.Month - 1;
        // File -1 sorts before index 0, the first file.
        FPlaced.push_back({month, -1, std::move(note)});
    }
}

void TFolderNotes::Give(bool readToTheEnd)
{
    if (!FNotes)
        return;
    // Before the notes of the month's files: the note that explains why its
    // days come twice comes first.
    PlaceMonthNotes(MonthsFromFiles(FNames, FGave));
    if (readToTheEnd)
        PlaceMonthNotes(MonthsWithoutFile(FFileMonths));
    // Stable, so that notes equal in month, file and line keep the order in which they were added.
    std::stable_sort(
        FPlaced.begin(), FPlaced.end(), [](const TPlacedNote &a, const TPlacedNote &b) {
            return std::tie(a.Month, a.File, a.Note.Line) < std::tie(b.Month, b.File, b.Note.Line);
        });
    for (const TPlacedNote &note : FPlaced)
        FNotes(note.Note);
}
