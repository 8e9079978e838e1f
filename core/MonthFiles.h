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

// Reads every month file ("*.rox") of a user folder, in the order the file
// system lists them, and hands one entry per filled day line to `receiver`,
// on the calling thread, in the order of the files and their lines. Several
// files are read at once; `receiver` gets a file's entries once that file is
// read. Sorts nothing.
//
// Throws EFOpenError when a matching entry cannot be opened or read, and
// EListError when a filled day line has too few fields. The first line of the
// message is the fixed German error text; the line below names the file (and
// the line). Entries handed over
// before the error, those of the failing file included, stay handed over;
// no file after it is handed on. A missing or empty folder yields nothing.
void ReadMonthFiles(const QString &userFolder, const TPlanEntryReceiver &receiver,
                    const TRegionalSettings &settings);
// The same with the German settings, as the main window reads.
void ReadMonthFiles(const QString &userFolder, const TPlanEntryReceiver &receiver);
// The same, each entry appended to `table`: the cells go from the decoded
// files into the table's blocks without a text of their own in between,
// which saves most of the reading time of a large folder.
void ReadMonthFiles(const QString &userFolder, TPlanEntryTable &table,
                    const TRegionalSettings &settings);

// The part of the reader that works on one file's bytes. `fileName` is the
// name the folder lists: its base name gives month and year, and the
// list-index error names it.
void ReadMonthFileContent(QByteArrayView bytes, const QString &fileName,
                          const TPlanEntryReceiver &receiver, const TRegionalSettings &settings);
// The same, the cells handed over as views.
void ReadMonthFileCells(QByteArrayView bytes, const QString &fileName,
                        const TPlanCellsReceiver &receiver, const TRegionalSettings &settings);

// "03.2016.rox" -> "03.2016"; a name without "." stays as it is.
QString MonthFileBaseName(const QString &fileName);
