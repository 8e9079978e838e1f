#include "MonthFileLines.h"

#include "CommaText.h"
#include "MonthFileText.h"
#include "MonthFiles.h"
#include "ProgramTexts.h"
#include "RpxErrors.h"
#include "ShortDate.h"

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

} // namespace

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
    const auto noteOf = [&fileName](TReadingNote::TKind kind, int lineNumber) {
        TReadingNote n{kind, fileName};
        n.Line = lineNumber;
        return n;
    };
    const auto note = [&](TReadingNote::TKind kind, int lineNumber) {
        if (notes) {
            TReadingNote n = noteOf(kind, lineNumber);
            n.Day = lineNumber - LeadingLines;
            notes(n);
        }
    };
    // A name that reads as no month gives no day a date: one note for the file.
    const bool namesAMonth = MonthOfFile(fileName, settings).isValid();
    if (!namesAMonth)
        note(TReadingNote::NameIsNoMonth, 0);
    TLineReader lines(text);
    QStringView line;
    std::vector<TCommaField> fields;
    fields.reserve(16);
    QString dateText;
    const QString dateSuffix = QLatin1Char('.') + MonthFileBaseName(fileName);
    // Where the cells are put together: a field with doubled quotes is
    // unquoted into a buffer of its own, any other stays a view of the text.
    std::array<char16_t, 10> isoDate;
    std::array<QString, TPlanEntry::CellCount> unquoted;
    TPlanCellViews cells;

    for (int lineNumber = 1; lines.Next(line); ++lineNumber) {
        if (lineNumber <= LeadingLines)
            continue;
        if (TrimControls(line).isEmpty())
            continue;

        SplitCommaFields(line, fields);
        if (fields.size() <= DienstzeitField)
            ThrowListError(DienstzeitField, fileName, lineNumber, fields);
        if (fields[DienstzeitField].IsBlank())
            continue;

        // The position alone gives the day: line 4 is day 1.
        dateText.setNum(lineNumber - LeadingLines);
        dateText += dateSuffix;
        const QDate date = ParseShortDate(dateText, settings);
        if (!date.isValid()) {
            if (namesAMonth)
                note(TReadingNote::NoSuchDay, lineNumber);
            continue;
        }

        if (fields.size() < FieldsUsed)
            ThrowListError(int(fields.size()), fileName, lineNumber, fields);

        cells[TPlanEntry::Datum] = IsoDate(date, isoDate);
        for (int c = TPlanEntry::Schicht; c < TPlanEntry::CellCount; ++c)
            cells[size_t(c)] = fields[size_t(c)].TrimmedView(unquoted[size_t(c)]);
        // Without its suffix the working time can end in a blank ("06:00 - 14:00 ;480");
        // trimmed once more, no cell carries blanks or controls at its ends.
        const QStringView dienstzeit = cells[TPlanEntry::Dienstzeit];
        const QStringView uncut = WithoutLastCharacters(dienstzeit, DienstzeitSuffixLength);
        cells[TPlanEntry::Dienstzeit] = TrimControls(uncut);
        // What only reaches the user as a note is looked at only when someone
        // listens, and only where it reaches an entry.
        if (notes) {
            if (std::any_of(fields.begin() + TPlanEntry::Schicht, fields.begin() + FieldsUsed,
                            [](const TCommaField &f) { return f.OpenQuote; }))
                notes(noteOf(TReadingNote::OpenQuote, lineNumber));
            if (fields.size() > FieldsUsed ||
                std::any_of(fields.begin(), fields.end(),
                            [](const TCommaField &f) { return f.WithoutComma; })) {
                TReadingNote n = noteOf(TReadingNote::ColumnsMoved, lineNumber);
                n.Fields = int(fields.size());
                notes(n);
            }
            if (EndsInsideATime(cells[TPlanEntry::Dienstzeit])) {
                TReadingNote n = noteOf(TReadingNote::DienstzeitCut, lineNumber);
                n.Kept = cells[TPlanEntry::Dienstzeit].toString();
                n.Cut = dienstzeit.sliced(uncut.size()).toString();
                notes(n);
            }
            if (found.Replaced && line.contains(QChar::ReplacementCharacter))
                notes(noteOf(TReadingNote::TextReplaced, lineNumber));
            if (HoldsUndefinedCharacter(line, found.Undefined))
                notes(noteOf(found.Undefined == TDecodeFindings::LoneSurrogates
                                 ? TReadingNote::LoneSurrogate
                                 : TReadingNote::UndefinedByte,
                             lineNumber));
        }
        receiver(cells);
    }
    // Whatever stood behind the NUL is lost to the whole file; in a file
    // that yields nothing anyway the note on its name says enough.
    if (found.CutShort && namesAMonth && notes) {
        TReadingNote n = noteOf(TReadingNote::CutShort, found.CutLine);
        n.Utf16 = found.Utf16WithoutMark;
        notes(n);
    }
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
