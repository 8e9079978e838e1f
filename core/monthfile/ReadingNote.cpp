/*
 * Turns a reading note into its German line and picks the notes on duplicated months out of a
 * stream of notes. Text chooses by Kind and passes on just the fields that belong to that kind, so
 * these must be filled before it is called. CollectDuplicatedMonths wraps another receiver: it
 * stores what it needs and then passes the note along unchanged.
 */
#include "monthfile/ReadingNote.h"

#include "texts/ProgramTexts.h"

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
        // Bytes shaped like UTF-16 get the note on the missing mark instead; its last argument is
        // true for big-endian.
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
    case StrayEndByte:
        return EndOfFileMark ? EndOfFileMarkNoteText(FileName) : OddEndByteNoteText(FileName);
    case MonthWithoutFile:
        // Leaves the switch for the return below, so that every path returns a text, even for a
        // value outside the enum.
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
    // `months` is held by reference and must outlive the receiver, while `next` is moved in and
    // lives as long as it.
    return [&months, next = std::move(next)](const TReadingNote &note) {
        if (note.Kind == TReadingNote::MonthFromFiles)
            months.append({QDate(note.Year, note.Month, 1), note.Files});
        if (next)
            next(note);
    };
}
