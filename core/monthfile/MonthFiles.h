#pragma once

// The reader's front: a user folder's month files read into entries, and
// what a reader of many folders asks of one.

#include "RegionalSettings.h"
#include "entries/PlanEntry.h"
#include "monthfile/ReadingNote.h"

#include <QDate>
#include <QList>
#include <QString>

class TPlanEntryTable;
class EReadingError;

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

// The months the names of `folder`'s month files read as, in no order; a
// name that reads as no month is left out. Listing errors as the reader's.
QList<QDate> MonthsOfFolder(const QString &folder, const TRegionalSettings &settings);

// The message of a reading error with the user folder `folder` named in its
// place line, for a reader of many folders; an error without a place line
// (a folder that cannot be listed names its path already) stays as it is.
QString ReadingErrorInFolder(const EReadingError &error, const QString &folder);
