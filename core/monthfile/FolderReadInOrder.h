#pragma once

// The in-order reading of a folder: its month files read on several threads
// and handed on file after file in the listed order, with the notes on the
// folder's months (one without a file, one that several files give).

#include "monthfile/InOrder.h"
#include "monthfile/MonthFileLines.h"
#include "monthfile/MonthFileSystem.h"
#include "monthfile/ReadingNote.h"
#include "texts/RpxErrors.h"

#include <QByteArray>
#include <QStringList>

#include <exception>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

// What reading one file leaves besides its entries.
struct TFileOutcome
{
    std::vector<TReadingNote> Notes;
    std::exception_ptr Error;
    // Whether the file gave at least one entry.
    bool GaveEntries = false;
};

// Where a file's notes go in the list of notes: the months counted from
// year 0, names that read as no month before all of them.
inline constexpr int NoMonth = std::numeric_limits<int>::min();

inline int MonthNumber(const QDate &month)
{
    return month.isValid() ? month.year() * 12 + month.month() - 1 : NoMonth;
}

// A note for every month between the first and the last of `months` (of
// MonthNumber) that no file's name reads as.
std::vector<TReadingNote> MonthsWithoutFile(const std::vector<int> &fileMonths);

// A note for every month that two or more of the files gave entries for,
// the files named in the order of their names. `gave` holds, by listing
// order, the months (of MonthNumber) of the files that gave entries.
std::vector<TReadingNote> MonthsFromFiles(const QStringList &names,
                                          const std::vector<std::pair<int, qsizetype>> &gave);

// `userFolder` ready for a file's name to follow it: with a separator at
// its end, unless it is empty (the working folder).
QString FolderBeforeFileName(const QString &userFolder);

// The month (of MonthNumber) each of `names` reads as.
std::vector<int> MonthsOfFiles(const QStringList &names, const TRegionalSettings &settings);

// The notes of a folder's reading. They wait for the end of it, so that they
// can go out in the order of the list rather than that of the folder: by
// month, then file, then line.
class TFolderNotes
{
public:
    // `fileMonths` holds the month (of MonthNumber) of each of `names`; a
    // null `notes` wants none, and then none are kept.
    TFolderNotes(const QStringList &names, const std::vector<int> &fileMonths,
                 const TReadingNoteReceiver &notes);

    // Whether anyone listens to the notes.
    bool Wanted() const { return bool(FNotes); }
    // The next file handed on, in listing order: its notes (taken), and
    // whether it gave entries.
    void NoteFile(std::vector<TReadingNote> &fileNotes, bool gaveEntries);
    // Hands all notes on. Only a reading that came to its end knows the
    // months without a file.
    void Give(bool readToTheEnd);

private:
    struct TPlacedNote
    {
        int Month;
        qsizetype File; // in listing order; -1 for a note on a month
        TReadingNote Note;
    };

    // Notes on months, which go before the notes of the month's files.
    void PlaceMonthNotes(std::vector<TReadingNote> monthNotes);

    const QStringList &FNames;
    const std::vector<int> &FFileMonths;
    const TReadingNoteReceiver &FNotes;
    std::vector<TPlacedNote> FPlaced;
    qsizetype FHandedOn = 0;
    // The month and place of each file that gave entries, for the months
    // that more than one file gives.
    std::vector<std::pair<int, qsizetype>> FGave;
};

// One month file of `folder` (as FolderBeforeFileName gives it) read into a
// TFileResult by readFile; an ERpxError lies in the result.
template <class TFileResult>
TFileResult
ReadFolderFile(const QString &folder, const QString &name,
               const std::function<void(QByteArrayView, const QString &, TFileResult &)> &readFile,
               bool notesWanted)
{
    TFileResult file;
    try {
        const QByteArray bytes = ReadWholeFile(folder + name);
        // A file the old program never wrote a line into; it passes
        // without an error, but no longer unnoticed.
        if (bytes.isEmpty() && notesWanted)
            file.Notes.push_back(TReadingNote{TReadingNote::EmptyFile, name});
        readFile(bytes, name, file);
    } catch (const ERpxError &) {
        file.Error = std::current_exception();
    }
    return file;
}

// Lists the month files of a folder and reads them several at once, each
// into a TFileResult (a TFileOutcome) by readFile(bytes, name, result);
// handOn(result) gets them here, file after file in the listed order, so
// what it sees is what one loop over the files would show. A file's error
// lies in its result, so that the entries before its broken line are handed
// on first. The notes go to `notes` at the end, error or not, in the order
// of the list.
template <class TFileResult>
void ReadFolderInOrder(
    const QString &userFolder, const TRegionalSettings &settings,
    const std::function<void(QByteArrayView, const QString &, TFileResult &)> &readFile,
    const std::function<void(TFileResult &)> &handOn, const TReadingNoteReceiver &notes)
{
    const QString folder = FolderBeforeFileName(userFolder);
    const QStringList names =
        ListMonthFileNames(folder.isEmpty() ? QStringLiteral(".") : folder,
                           userFolder.isEmpty() ? QStringLiteral(".") : userFolder);
    const std::vector<int> fileMonths = MonthsOfFiles(names, settings);
    TFolderNotes folderNotes(names, fileMonths, notes);

    const std::function<TFileResult(std::size_t)> read = [&](std::size_t i) {
        return ReadFolderFile(folder, names.at(qsizetype(i)), readFile, folderNotes.Wanted());
    };
    const std::function<void(TFileResult &)> noteAndHandOn = [&](TFileResult &file) {
        folderNotes.NoteFile(file.Notes, file.GaveEntries);
        handOn(file);
    };
    try {
        ForEachInOrder(std::size_t(names.size()), WorkThreadCount(), read, noteAndHandOn);
    } catch (...) {
        folderNotes.Give(false);
        throw;
    }
    folderNotes.Give(true);
}
