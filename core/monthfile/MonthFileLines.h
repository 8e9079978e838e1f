#pragma once

// The line parser of a month file: its bytes decoded, its day lines split
// into fields and the fields into an entry's cells.

#include "RegionalSettings.h"
#include "entries/PlanEntry.h"
#include "monthfile/ReadingNote.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>

// The first day of the month a month file's name reads as; invalid when it
// reads as no month.
QDate MonthOfFile(const QString &fileName, const TRegionalSettings &settings);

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
