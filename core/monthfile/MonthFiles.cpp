/*
 * Reads a user folder's month files through ReadFolderInOrder, which gets two steps: one turns a
 * file's bytes into a struct of that file's own, the other hands the struct's entries on to the
 * caller's receiver or table. Parsing thus shares no result between files. The remaining functions
 * work on a folder as a whole: one lists the months its file names read as, the other puts the
 * folder into an error's place line.
 */
#include "monthfile/MonthFiles.h"

#include "entries/PlanEntryTable.h"
#include "monthfile/FolderReadInOrder.h"
#include "monthfile/MonthFileLines.h"
#include "monthfile/MonthFileSystem.h"
#include "texts/ProgramTexts.h"
#include "texts/RpxErrors.h"

#include <vector>

namespace {

// Collects a file's notes while it is read on a worker thread.
TReadingNoteReceiver CollectInto(std::vector<TReadingNote> &notes)
{
    // Holds `notes` by reference, so the vector must outlive the receiver.
    return [&notes](const TReadingNote &note) { notes.push_back(note); };
}

} // namespace

QList<QDate> MonthsOfFolder(const QString &folder, const TRegionalSettings &settings)
{
    QList<QDate> months;
    for (const QString &name : ListMonthFileNames(folder, folder)) {
        // Two names of one month, such as "03.2026.rox" and "3.2026.rox", put it in the list
        // twice.
        if (const QDate month = MonthOfFile(name, settings); month.isValid())
            months << month;
    }
    return months;
}

QString ReadingErrorInFolder(const EReadingError &error, const QString &folder)
{
    if (error.Headline().isEmpty())
        return error.Message();
    // A line of 0 means that the error concerns the file as a whole, so the place names no line.
    const QString place = error.Line() > 0 ? MonthFileLocationText(error.FileName(), error.Line())
                                           : MonthFileLocationText(error.FileName());
    return ReadingErrorText(error.Headline(), InFolderText(folder, place), error.Cause());
}

void ReadMonthFiles(const QString &userFolder, const TPlanEntryReceiver &receiver,
                    const TRegionalSettings &settings, const TReadingNoteReceiver &notes)
{
    struct TFileEntries : TFileOutcome
    {
        std::vector<TPlanEntry> Entries;
    };
    ReadFolderInOrder<TFileEntries>(
        userFolder, settings,
        [&settings](QByteArrayView bytes, const QString &name, TFileEntries &file) {
            ReadMonthFileContent(
                bytes, name, [&file](const TPlanEntry &entry) { file.Entries.push_back(entry); },
                settings, CollectInto(file.Notes));
            file.GaveEntries = !file.Entries.empty();
        },
        [&receiver](TFileEntries &file) {
            for (const TPlanEntry &entry : file.Entries)
                receiver(entry);
            // Rethrown only after the loop: the other way round, the entries read before the
            // failing line would be lost.
            if (file.Error)
                std::rethrow_exception(file.Error);
        },
        notes);
}

void ReadMonthFiles(const QString &userFolder, TPlanEntryTable &table,
                    const TRegionalSettings &settings, const TReadingNoteReceiver &notes)
{
    // Each file fills a table of its own, so the worker threads need no lock on `table`, which
    // only the second step touches.
    struct TFileCells : TFileOutcome
    {
        // A month's entries are a few thousand characters.
        TPlanEntryTable Cells{4096};
    };
    ReadFolderInOrder<TFileCells>(
        userFolder, settings,
        [&settings](QByteArrayView bytes, const QString &name, TFileCells &file) {
            ReadMonthFileCells(
                bytes, name, [&file](const TPlanCellViews &cells) { file.Cells.Append(cells); },
                settings, CollectInto(file.Notes));
            file.GaveEntries = file.Cells.Count() > 0;
        },
        [&table](TFileCells &file) {
            table.Append(file.Cells);
            if (file.Error)
                std::rethrow_exception(file.Error);
        },
        notes);
}

void ReadMonthFiles(const QString &userFolder, const TPlanEntryReceiver &receiver,
                    const TReadingNoteReceiver &notes)
{
    // The explicit settings select the first overload, so this does not call itself.
    ReadMonthFiles(userFolder, receiver, GermanRegionalSettings(), notes);
}
