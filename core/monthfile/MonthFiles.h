#pragma once

#include "RegionalSettings.h"
#include "monthfile/MonthFileText.h"

#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// One roster entry: seven text cells. Datum always reads "yyyy-mm-dd" and
// holds a valid date; the other cells may be empty.
struct TPlanEntry
{
    enum TCell
    {
        Datum,
        Schicht,
        Dienstzeit,
        Pause,
        Taetigkeit,
        Stunden,
        Bemerkung,
        CellCount
    };

    std::array<QString, CellCount> Cells;

    // "Datum", "Schicht", ... "Bemerkung": the cell's name as a key.
    static QString CellName(int cell);
    QStringList ToStringList() const;
    bool operator==(const TPlanEntry &) const = default;
};

using TPlanEntryReceiver = std::function<void(const TPlanEntry &)>;
// An entry's cells as views, valid only during the call that hands them over.
using TPlanCellViews = std::array<QStringView, TPlanEntry::CellCount>;
using TPlanCellsReceiver = std::function<void(const TPlanCellViews &)>;

class TPlanEntryTable;
class EReadingError;

// Something the reader passed over or changed without an error: the entries
// stay as they are, but the user should know.
struct TReadingNote
{
    enum TKind
    {
        NoSuchDay,        // a filled day line for a day the month does not have
        NameIsNoMonth,    // a month file whose name reads as no month
        TextReplaced,     // bytes that did not decode, replaced by U+FFFD
        MonthWithoutFile, // a month between the folder's first and last without a file
        CutShort,         // a NUL ended the text with more behind it
        OpenQuote,        // an entry's line with a quote never closed
        ColumnsMoved,     // an entry's line whose fields moved to the right
        DienstzeitCut,    // the cut of the working time's suffix took part of a time
        LoneSurrogate,    // an entry's line with half a UTF-16 character
        UndefinedByte,    // an entry's line with a byte Windows-1252 leaves undefined
        MonthFromFiles,   // a month that two or more files gave entries for
        EmptyFile,        // a month file of 0 bytes
    };

    TKind Kind;
    // The month file as the folder lists it; empty for MonthWithoutFile.
    QString FileName;
    // The line, counted as a text editor does; 0 for NameIsNoMonth and
    // MonthWithoutFile. CutShort: the line the text ended in.
    int Line = 0;
    // NoSuchDay: the day the line stands for; MonthWithoutFile: the month
    // and year.
    int Day = 0;
    int Month = 0;
    int Year = 0;
    // ColumnsMoved: the line's number of fields.
    int Fields = 0;
    // CutShort: the bytes look like UTF-16 without a byte-order mark.
    TDecodeFindings::TUtf16Shape Utf16 = TDecodeFindings::NotUtf16;
    // DienstzeitCut: the working time as kept, and the characters cut off.
    QString Kept{};
    QString Cut{};
    // MonthFromFiles: every file that gave the month entries, by name;
    // FileName is the first of them.
    QStringList Files{};

    // The note as one German line.
    QString Text() const;
};
using TReadingNoteReceiver = std::function<void(const TReadingNote &)>;

// A month that two or more files of a folder give ("03.2026.rox" beside
// "3.2026.rox" or "03.26.rox"): each is read, so the month's days stand
// more than once in the list.
struct TDuplicatedMonth
{
    QDate Month; // its first day
    QStringList Files;

    // "03.2026".
    QString MonthText() const;
    bool operator==(const TDuplicatedMonth &) const = default;
};

// A receiver that keeps the months of MonthFromFiles notes in `months`, in
// the order of the notes, and hands every note on to `next` when it is set.
TReadingNoteReceiver CollectDuplicatedMonths(QList<TDuplicatedMonth> &months,
                                             TReadingNoteReceiver next = {});

// Reads every month file ("*.rox") of a user folder, in the order the file
// system lists them, and hands one entry per filled day line to `receiver`,
// on the calling thread, in the order of the files and their lines. Several
// files are read at once; `receiver` gets a file's entries once that file is
// read. Sorts nothing. `notes`, when given, gets the reader's notes on the
// same thread once the reading has ended, in the order of the list: by the
// month of their file, files of one month in reading order, then by line;
// the notes on names that read as no month first, and a month without a
// file where it falls, the latter only when no error stopped the reading.
// A month that two or more of the files read gave entries for gets a note
// at its place, before the notes of its files.
// When an error stops it, the notes of what was read go out before the error
// does.
//
// A matching entry larger than MonthFileSizeLimit is refused before it is
// read, with the file-open error.
//
// Throws EFolderError when the folder exists but cannot be listed,
// EFOpenError when a matching entry cannot be opened or read, and
// EListError when a filled day line has too few fields. The first line of the
// message is the fixed German error text; the line below names the file (and
// the line), and for a short line a third says what is wrong with it.
// Entries handed over before the error, those of the failing file included,
// stay handed over; no file after it is handed on. A missing folder, or one
// without month files, yields nothing.
void ReadMonthFiles(const QString &userFolder, const TPlanEntryReceiver &receiver,
                    const TRegionalSettings &settings, const TReadingNoteReceiver &notes = {});
// The same with the German settings, as the main window reads.
void ReadMonthFiles(const QString &userFolder, const TPlanEntryReceiver &receiver,
                    const TReadingNoteReceiver &notes = {});
// The same, each entry appended to `table`: the cells go from the decoded
// files into the table's blocks without a text of their own in between,
// which saves most of the reading time of a large folder.
void ReadMonthFiles(const QString &userFolder, TPlanEntryTable &table,
                    const TRegionalSettings &settings, const TReadingNoteReceiver &notes = {});

// A month file holds a few kilobytes; a matching file far larger is damaged
// or foreign, and reading it would take minutes and gigabytes.
constexpr qint64 MonthFileSizeLimit = qint64(1) << 20;

// The part of the reader that works on one file's bytes. `fileName` is the
// name the folder lists: its base name gives month and year, and the
// list-index error names it.
void ReadMonthFileContent(QByteArrayView bytes, const QString &fileName,
                          const TPlanEntryReceiver &receiver, const TRegionalSettings &settings,
                          const TReadingNoteReceiver &notes = {});
// The same, the cells handed over as views.
void ReadMonthFileCells(QByteArrayView bytes, const QString &fileName,
                        const TPlanCellsReceiver &receiver, const TRegionalSettings &settings,
                        const TReadingNoteReceiver &notes = {});

// "03.2016.rox" -> "03.2016"; a name without "." stays as it is.
QString MonthFileBaseName(const QString &fileName);

// The months the names of `folder`'s month files read as, in no order; a
// name that reads as no month is left out. Listing errors as the reader's.
QList<QDate> MonthsOfFolder(const QString &folder, const TRegionalSettings &settings);

// Throws EFolderError, as the reader does, when `folder` is there but its
// entries cannot be listed; a folder of many user folders is checked so
// before any of them is read.
void CheckFolderListable(const QString &folder);

// The message of a reading error with the user folder `folder` named in its
// place line, for a reader of many folders; an error without a place line
// (a folder that cannot be listed names its path already) stays as it is.
QString ReadingErrorInFolder(const EReadingError &error, const QString &folder);
