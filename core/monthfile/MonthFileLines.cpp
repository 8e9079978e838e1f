#include "monthfile/MonthFileLines.h"

#include "ShortDate.h"
#include "monthfile/CommaText.h"
#include "monthfile/MonthFileText.h"
#include "texts/ProgramTexts.h"
#include "texts/RpxErrors.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Field 2 decides whether a day has an entry; fields 0 and 7+ are ignored.
constexpr int DienstzeitField = 2;
constexpr int FieldsUsed = 7;
// The last four characters of the working time (the old program's own
// suffix) are not part of it.
constexpr qsizetype DienstzeitSuffixLength = 4;

// `text` less its last `count` characters, a surrogate pair counting as one:
// cutting between the two halves would store half a character, which no
// encoding can carry on ("?" in the database, "\ud83d" in JSON).
QStringView WithoutLastCharacters(QStringView text, qsizetype count)
{
    qsizetype end = text.size();
    for (; count > 0 && end > 0; --count) {
        --end;
        if (end > 0 && text[end].isLowSurrogate() && text[end - 1].isHighSurrogate())
            --end;
    }
    return text.first(end);
}

constexpr int LeadingLines = 3;

// A folder holds hundreds of month files, so the error says which one. The
// first line is the fixed German error text; the line below names the file
// and the line, and the third what is wrong with the line: the number alone
// tells a shift worker nothing.
[[noreturn]] void ThrowListError(int index, const QString &fileName, int lineNumber,
                                 const std::vector<TCommaField> &fields)
{
    const bool openQuote =
        std::any_of(fields.begin(), fields.end(), [](const TCommaField &f) { return f.OpenQuote; });
    const QString headline = ListIndexErrorText(index);
    const QString cause = ListIndexCauseText(int(fields.size()), openQuote);
    throw EListError(ReadingErrorText(headline, MonthFileLocationText(fileName, lineNumber), cause),
                     headline, cause, fileName, lineNumber);
}

// Whether the kept working time ends inside a time: in digits or a colon
// that are no whole "h:mm" or "hh:mm". Then the four characters cut off took
// part of the time, because the file did not carry the suffix they stand for.
bool EndsInsideATime(QStringView kept)
{
    qsizetype start = kept.size();
    while (start > 0 &&
           ((kept[start - 1] >= u'0' && kept[start - 1] <= u'9') || kept[start - 1] == u':'))
        --start;
    const QStringView tail = kept.sliced(start);
    if (tail.isEmpty())
        return false;
    const bool wholeTime = (tail.size() == 4 || tail.size() == 5) && tail.count(u':') == 1 &&
                           tail[tail.size() - 3] == u':';
    return !wholeTime;
}

// "yyyy-mm-dd", the year always four digits, zero-padded (year 16 is
// "0016"); written into `out`, since it runs once per entry.
QStringView IsoDate(const QDate &date, std::array<char16_t, 10> &out)
{
    char16_t *next = out.data();
    auto put = [&next](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            next[i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
        next += digits;
    };
    put(date.year(), 4);
    *next++ = u'-';
    put(date.month(), 2);
    *next++ = u'-';
    put(date.day(), 2);
    return QStringView(out.data(), qsizetype(out.size()));
}

// Reads a month file's lines below the leading ones, one at a time, into
// the cells of their entries, and notes what it finds on the way. The cells
// are put together in buffers of its own, kept from line to line.
class TMonthFileLineReader
{
public:
    TMonthFileLineReader(const QString &fileName, const TRegionalSettings &settings,
                         const TReadingNoteReceiver &notes, const TDecodeFindings &found)
        : FFileName(fileName), FSettings(settings), FNotes(notes), FFound(found),
          FNamesAMonth(MonthOfFile(fileName, settings).isValid()),
          FDateSuffix(QLatin1Char('.') + MonthFileBaseName(fileName))
    {
        FFields.reserve(16);
        // A name that reads as no month gives no day a date: one note for the
        // file, which says enough of a file that yields nothing.
        if (!FNamesAMonth)
            NoteDay(TReadingNote::NameIsNoMonth, 0);
        else
            NoteStrayEnd();
    }

    // Hands the cells of the line's entry to the receiver, if it has one.
    void ReadLine(QStringView line, int lineNumber, const TPlanCellsReceiver &receiver)
    {
        if (TrimControls(line).isEmpty())
            return;

        SplitCommaFields(line, FFields);
        if (FFields.size() <= DienstzeitField)
            ThrowListError(DienstzeitField, FFileName, lineNumber, FFields);
        if (FFields[DienstzeitField].IsBlank())
            return;

        // The position alone gives the day: line 4 is day 1.
        FDateText.setNum(lineNumber - LeadingLines);
        FDateText += FDateSuffix;
        const QDate date = ParseShortDate(FDateText, FSettings);
        if (!date.isValid()) {
            if (FNamesAMonth)
                NoteDay(TReadingNote::NoSuchDay, lineNumber);
            return;
        }

        if (FFields.size() < FieldsUsed)
            ThrowListError(int(FFields.size()), FFileName, lineNumber, FFields);

        const QStringView dienstzeit = PutCells(date);
        // What only reaches the user as a note is looked at only when someone
        // listens, and only where it reaches an entry.
        if (FNotes)
            NoteEntryLine(line, lineNumber, dienstzeit);
        receiver(FCells);
    }

    // Whatever stood behind the NUL is lost to the whole file; in a file
    // that yields nothing anyway the note on its name says enough.
    void NoteCutShort() const
    {
        if (FFound.CutShort && FNamesAMonth && FNotes) {
            TReadingNote n = NoteOf(TReadingNote::CutShort, FFound.CutLine);
            n.Utf16 = FFound.Utf16WithoutMark;
            FNotes(n);
        }
    }

private:
    // What the decoding left out at the file's end belongs to no line. Noted
    // before the lines are read, so that a reading error does not lose it.
    void NoteStrayEnd() const
    {
        if (!FNotes)
            return;
        TReadingNote n = NoteOf(TReadingNote::StrayEndByte, 0);
        if (FFound.EndOfFileMark) {
            n.EndOfFileMark = true;
            FNotes(n);
        }
        if (FFound.OddLastByte) {
            n.EndOfFileMark = false;
            FNotes(n);
        }
    }

    TReadingNote NoteOf(TReadingNote::TKind kind, int lineNumber) const
    {
        TReadingNote n{kind, FFileName};
        n.Line = lineNumber;
        return n;
    }

    void NoteDay(TReadingNote::TKind kind, int lineNumber) const
    {
        if (FNotes) {
            TReadingNote n = NoteOf(kind, lineNumber);
            n.Day = lineNumber - LeadingLines;
            FNotes(n);
        }
    }

    // Puts the cells of the entry on `date` together from the line's fields;
    // gives the working time as the line has it, suffix and all.
    QStringView PutCells(const QDate &date)
    {
        FCells[TPlanEntry::Datum] = IsoDate(date, FIsoDate);
        for (int c = TPlanEntry::Schicht; c < TPlanEntry::CellCount; ++c)
            FCells[size_t(c)] = FFields[size_t(c)].TrimmedView(FUnquoted[size_t(c)]);
        // Without its suffix the working time can end in a blank ("06:00 - 14:00 ;480");
        // trimmed once more, no cell carries blanks or controls at its ends.
        const QStringView dienstzeit = FCells[TPlanEntry::Dienstzeit];
        FCells[TPlanEntry::Dienstzeit] =
            TrimControls(WithoutLastCharacters(dienstzeit, DienstzeitSuffixLength));
        return dienstzeit;
    }

    // The notes on a line that gave an entry; `dienstzeit` is its working
    // time before the cut.
    void NoteEntryLine(QStringView line, int lineNumber, QStringView dienstzeit) const
    {
        if (std::any_of(FFields.begin() + TPlanEntry::Schicht, FFields.begin() + FieldsUsed,
                        [](const TCommaField &f) { return f.OpenQuote; }))
            FNotes(NoteOf(TReadingNote::OpenQuote, lineNumber));
        if (FFields.size() > FieldsUsed ||
            std::any_of(FFields.begin(), FFields.end(),
                        [](const TCommaField &f) { return f.WithoutComma; })) {
            TReadingNote n = NoteOf(TReadingNote::ColumnsMoved, lineNumber);
            n.Fields = int(FFields.size());
            FNotes(n);
        }
        if (EndsInsideATime(FCells[TPlanEntry::Dienstzeit])) {
            const QStringView uncut = WithoutLastCharacters(dienstzeit, DienstzeitSuffixLength);
            TReadingNote n = NoteOf(TReadingNote::DienstzeitCut, lineNumber);
            n.Kept = FCells[TPlanEntry::Dienstzeit].toString();
            n.Cut = dienstzeit.sliced(uncut.size()).toString();
            FNotes(n);
        }
        if (FFound.Replaced && line.contains(QChar::ReplacementCharacter))
            FNotes(NoteOf(TReadingNote::TextReplaced, lineNumber));
        if (HoldsUndefinedCharacter(line, FFound.Undefined))
            FNotes(NoteOf(FFound.Undefined == TDecodeFindings::LoneSurrogates
                              ? TReadingNote::LoneSurrogate
                              : TReadingNote::UndefinedByte,
                          lineNumber));
    }

    const QString &FFileName;
    const TRegionalSettings &FSettings;
    const TReadingNoteReceiver &FNotes;
    const TDecodeFindings &FFound;
    const bool FNamesAMonth;
    const QString FDateSuffix;
    std::vector<TCommaField> FFields;
    QString FDateText;
    // Where the cells are put together: a field with doubled quotes is
    // unquoted into a buffer of its own, any other stays a view of the text.
    std::array<char16_t, 10> FIsoDate;
    std::array<QString, TPlanEntry::CellCount> FUnquoted;
    TPlanCellViews FCells;
};

} // namespace

QString MonthFileBaseName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

QDate MonthOfFile(const QString &fileName, const TRegionalSettings &settings)
{
    return ParseShortDate(QStringLiteral("1.") + MonthFileBaseName(fileName), settings);
}

void ReadMonthFileCells(QByteArrayView bytes, const QString &fileName,
                        const TPlanCellsReceiver &receiver, const TRegionalSettings &settings,
                        const TReadingNoteReceiver &notes)
{
    TDecodeFindings found;
    const QString text = DecodeMonthFileText(bytes, &found);
    TMonthFileLineReader reader(fileName, settings, notes, found);
    TLineReader lines(text);
    QStringView line;
    for (int lineNumber = 1; lines.Next(line); ++lineNumber) {
        if (lineNumber > LeadingLines)
            reader.ReadLine(line, lineNumber, receiver);
    }
    reader.NoteCutShort();
}

void ReadMonthFileContent(QByteArrayView bytes, const QString &fileName,
                          const TPlanEntryReceiver &receiver, const TRegionalSettings &settings,
                          const TReadingNoteReceiver &notes)
{
    TPlanEntry entry;
    ReadMonthFileCells(
        bytes, fileName,
        [&](const TPlanCellViews &cells) {
            for (int c = 0; c < TPlanEntry::CellCount; ++c)
                entry.Cells[size_t(c)] = cells[size_t(c)].toString();
            receiver(entry);
        },
        settings, notes);
}
