#pragma once

// The in-order reading of a folder: its month files read on several threads
// and handed on file after file in the listed order, with the notes on the
// folder's months (one without a file, one that several files give).

#include "InOrder.h"
#include "MonthFileLines.h"
#include "MonthFileSystem.h"
#include "MonthFiles.h"
#include "RpxErrors.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <functional>
#include <limits>
#include <tuple>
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
    QString folder = userFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(QDir::separator()))
        folder += u'/';

    const QStringList names =
        ListMonthFileNames(folder.isEmpty() ? QStringLiteral(".") : folder,
                           userFolder.isEmpty() ? QStringLiteral(".") : userFolder);
    std::vector<int> fileMonths;
    fileMonths.reserve(std::size_t(names.size()));
    for (const QString &name : names)
        fileMonths.push_back(MonthNumber(MonthOfFile(name, settings)));

    // The notes wait for the end of the reading, so that they can go out in
    // the order of the list rather than that of the folder.
    struct TPlacedNote
    {
        int Month;
        qsizetype File; // in listing order; -1 for a month without a file
        TReadingNote Note;
    };
    std::vector<TPlacedNote> placed;
    const auto giveNotes = [&] {
        if (!notes)
            return;
        std::stable_sort(placed.begin(), placed.end(),
                         [](const TPlacedNote &a, const TPlacedNote &b) {
                             return std::tie(a.Month, a.File, a.Note.Line) <
                                    std::tie(b.Month, b.File, b.Note.Line);
                         });
        for (const TPlacedNote &note : placed)
            notes(note.Note);
    };

    const std::function<TFileResult(std::size_t)> read = [&](std::size_t i) {
        TFileResult file;
        try {
            const QString &name = names.at(qsizetype(i));
            const QByteArray bytes = ReadWholeFile(folder + name);
            // A file the old program never wrote a line into; it passes
            // without an error, but no longer unnoticed.
            if (bytes.isEmpty() && notes)
                file.Notes.push_back(TReadingNote{TReadingNote::EmptyFile, name});
            readFile(bytes, name, file);
        } catch (const ERpxError &) {
            file.Error = std::current_exception();
        }
        return file;
    };
    qsizetype handedOn = 0;
    // The month and place of each file that gave entries, for the months
    // that more than one file gives.
    std::vector<std::pair<int, qsizetype>> gave;
    const auto placeMonthsFromFiles = [&] {
        if (!notes)
            return;
        // Before the notes of the month's files: the note that explains
        // why its days come twice comes first.
        for (TReadingNote &note : MonthsFromFiles(names, gave)) {
            const int month = note.Year * 12 + note.Month - 1;
            placed.push_back({month, -1, std::move(note)});
        }
    };
    const std::function<void(TFileResult &)> noteAndHandOn = [&](TFileResult &file) {
        const qsizetype i = handedOn++;
        if (notes) {
            for (TReadingNote &note : file.Notes)
                placed.push_back({fileMonths[std::size_t(i)], i, std::move(note)});
            if (file.GaveEntries)
                gave.emplace_back(fileMonths[std::size_t(i)], i);
        }
        handOn(file);
    };
    try {
        ForEachInOrder(std::size_t(names.size()), WorkThreadCount(), read, noteAndHandOn);
    } catch (...) {
        placeMonthsFromFiles();
        giveNotes();
        throw;
    }
    placeMonthsFromFiles();
    if (notes) {
        for (TReadingNote &note : MonthsWithoutFile(fileMonths)) {
            const int month = note.Year * 12 + note.Month - 1;
            placed.push_back({month, -1, std::move(note)});
        }
    }
    giveNotes();
}
