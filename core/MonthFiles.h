#pragma once

#include "RegionalSettings.h"

#include <QByteArrayView>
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
    };

    TKind Kind;
    // The month file as the folder lists it; empty for MonthWithoutFile.
    QString FileName;
    // The line, for NoSuchDay and TextReplaced, counted as a text editor does.
    int Line = 0;
    // NoSuchDay: the day the line stands for; MonthWithoutFile: the month
    // and year.
    int Day = 0;
    int Month = 0;
    int Year = 0;

    // The note as one German line.
    QString Text() const;
};
using TReadingNoteReceiver = std::function<void(const TReadingNote &)>;

// Reads every month file ("*.rox") of a user folder, in the order the file
// system lists them, and hands one entry per filled day line to `receiver`,
// on the calling thread, in the order of the files and their lines. Several
// files are read at once; `receiver` gets a file's entries once that file is
// read. Sorts nothing. `notes`, when given, gets the reader's notes on the
// same thread: a file's notes before its entries, the months without a file
// after the last file, and only when no error stopped the reading.
//
// A matching entry larger than MonthFileSizeLimit is refused before it is
// read, with the file-open error.
//
// Throws EFOpenError when a matching entry cannot be opened or read, and
// EListError when a filled day line has too few fields. The first line of the
// message is the fixed German error text; the line below names the file (and
// the line). Entries handed over
// before the error, those of the failing file included, stay handed over;
// no file after it is handed on. A missing or empty folder yields nothing.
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
