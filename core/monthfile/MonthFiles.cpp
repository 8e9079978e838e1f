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
    return [&notes](const TReadingNote &note) { notes.push_back(note); };
}

} // namespace

QString TPlanEntry::CellName(int cell)
{
    static const char *const names[CellCount] = {"Datum",      "Schicht", "Dienstzeit", "Pause",
                                                 "Taetigkeit", "Stunden", "Bemerkung"};
    return (cell >= 0 && cell < CellCount) ? QString::fromLatin1(names[cell]) : QString();
}

QStringList TPlanEntry::ToStringList() const
{
    return QStringList(Cells.begin(), Cells.end());
}

QString TReadingNote::Text() const
{
    switch (Kind) {
    case NoSuchDay:
        return NoSuchDayNoteText(FileName, Line, Day);
    case NameIsNoMonth:
        return NameIsNoMonthNoteText(FileName);
    case TextReplaced:
        return TextReplacedNoteText(FileName, Line);
    case CutShort:
        if (Utf16 == TDecodeFindings::NotUtf16)
            return CutShortNoteText(FileName, Line);
        return Utf16WithoutMarkNoteText(FileName, Line, Utf16 == TDecodeFindings::Utf16BE);
    case OpenQuote:
        return OpenQuoteNoteText(FileName, Line);
    case ColumnsMoved:
        return ColumnsMovedNoteText(FileName, Line, Fields);
    case DienstzeitCut:
        return DienstzeitCutNoteText(FileName, Line, Kept, Cut);
    case LoneSurrogate:
        return LoneSurrogateNoteText(FileName, Line);
    case UndefinedByte:
        return UndefinedByteNoteText(FileName, Line);
    case MonthFromFiles:
        return MonthFromTwoFilesNoteText(TDuplicatedMonth{QDate(Year, Month, 1), Files}.MonthText(),
                                         Files);
    case EmptyFile:
        return EmptyMonthFileNoteText(FileName);
    case MonthWithoutFile:
        break;
    }
    return MonthWithoutFileNoteText(QStringLiteral("%1.%2")
                                        .arg(Month, 2, 10, QLatin1Char('0'))
                                        .arg(Year, 4, 10, QLatin1Char('0')));
}

QString TDuplicatedMonth::MonthText() const
{
    return QStringLiteral("%1.%2")
        .arg(Month.month(), 2, 10, QLatin1Char('0'))
        .arg(Month.year(), 4, 10, QLatin1Char('0'));
}

TReadingNoteReceiver CollectDuplicatedMonths(QList<TDuplicatedMonth> &months,
                                             TReadingNoteReceiver next)
{
    return [&months, next = std::move(next)](const TReadingNote &note) {
        if (note.Kind == TReadingNote::MonthFromFiles)
            months.append({QDate(note.Year, note.Month, 1), note.Files});
        if (next)
            next(note);
    };
}

QString MonthFileBaseName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

QList<QDate> MonthsOfFolder(const QString &folder, const TRegionalSettings &settings)
{
    QList<QDate> months;
    for (const QString &name : ListMonthFileNames(folder, folder)) {
        if (const QDate month = MonthOfFile(name, settings); month.isValid())
            months << month;
    }
    return months;
}

QString ReadingErrorInFolder(const EReadingError &error, const QString &folder)
{
    if (error.Headline().isEmpty())
        return error.Message();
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
            if (file.Error)
                std::rethrow_exception(file.Error);
        },
        notes);
}

void ReadMonthFiles(const QString &userFolder, TPlanEntryTable &table,
                    const TRegionalSettings &settings, const TReadingNoteReceiver &notes)
{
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
    ReadMonthFiles(userFolder, receiver, GermanRegionalSettings(), notes);
}
