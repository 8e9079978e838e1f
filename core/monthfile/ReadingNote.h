#pragma once

#include "monthfile/MonthFileText.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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
        StrayEndByte,     // a byte at the file's end that is no character, left out
    };

    TKind Kind;
    // The month file as the folder lists it; empty for MonthWithoutFile.
    QString FileName;
    // The line, counted as a text editor does; 0 for the notes on a whole
    // file or month (NameIsNoMonth, MonthWithoutFile, EmptyFile,
    // StrayEndByte, MonthFromFiles). CutShort: the line the text ended in.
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
    // StrayEndByte: the byte was Ctrl+Z (0x1A), the end-of-file mark, rather
    // than the odd last byte of UTF-16 text.
    bool EndOfFileMark = false;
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
