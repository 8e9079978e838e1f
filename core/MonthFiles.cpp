#include "MonthFiles.h"

#include "CommaText.h"
#include "InOrder.h"
#include "MonthFileText.h"
#include "PlanEntryTable.h"
#include "ProgramTexts.h"
#include "RpxErrors.h"
#include "ShortDate.h"
#include "SystemErrorText.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <set>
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

[[noreturn]] void ThrowOpenError(const QString &path, const QString &reason)
{
    const QString fileName = QFileInfo(path).fileName();
    throw EFOpenError(FileOpenErrorText(path, reason) + u'\n' + MonthFileLocationText(fileName),
                      fileName);
}

// A folder holds hundreds of month files, so the error says which one. The
// first line is the fixed German error text; the line below names the file
// and the line.
[[noreturn]] void ThrowListError(int index, const QString &fileName, int lineNumber)
{
    throw EListError(ListIndexErrorText(index) + u'\n' +
                         MonthFileLocationText(fileName, lineNumber),
                     fileName, lineNumber);
}

#ifdef Q_OS_UNIX
class TFileDescriptor
{
public:
    explicit TFileDescriptor(int fd) : FFd(fd) {}
    ~TFileDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFileDescriptor(const TFileDescriptor &) = delete;
    TFileDescriptor &operator=(const TFileDescriptor &) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

// Opened without blocking, so that a FIFO named like a month file cannot hang
// the read; anything but an ordinary file is refused before reading.
QByteArray ReadWholeFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    TFileDescriptor fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.Get() < 0)
        ThrowOpenError(path, SystemErrorText(errno));

    struct stat info
    {
    };
    if (::fstat(fd.Get(), &info) != 0)
        ThrowOpenError(path, SystemErrorText(errno));
    if (S_ISDIR(info.st_mode))
        ThrowOpenError(path, SystemErrorText(EISDIR));
    if (!S_ISREG(info.st_mode))
        ThrowOpenError(path, NotARegularFileText());
    if (info.st_size > MonthFileSizeLimit)
        ThrowOpenError(path, MonthFileTooLargeText());

    // Read straight into the result; the size is only a first guess, since
    // the file may grow or shrink while it is read, and a file that grows
    // past the limit meanwhile is refused as well.
    QByteArray data(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used > MonthFileSizeLimit)
            ThrowOpenError(path, MonthFileTooLargeText());
        if (used == data.size())
            data.resize(std::min<qsizetype>(data.size() * 2, MonthFileSizeLimit + 1));
        const ssize_t n = ::read(fd.Get(), data.data() + used, size_t(data.size() - used));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOpenError(path, SystemErrorText(errno));
        }
        used += qsizetype(n);
    }
    data.truncate(used);
    return data;
}
#else
QByteArray ReadWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ThrowOpenError(path, file.errorString());
    QByteArray data = file.read(MonthFileSizeLimit + 1);
    if (data.size() > MonthFileSizeLimit)
        ThrowOpenError(path, MonthFileTooLargeText());
    return data;
}
#endif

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

// What reading one file leaves besides its entries.
struct TFileOutcome
{
    std::vector<TReadingNote> Notes;
    std::exception_ptr Error;
};

// The first day of the month a month file's name reads as; invalid when it
// reads as no month.
QDate MonthOfFile(const QString &fileName, const TRegionalSettings &settings)
{
    return ParseShortDate(QStringLiteral("1.") + MonthFileBaseName(fileName), settings);
}

// A note for every month between the first and the last of `names` that no
// file's name reads as.
std::vector<TReadingNote> MonthsWithoutFile(const QStringList &names,
                                            const TRegionalSettings &settings)
{
    std::set<int> months;
    for (const QString &name : names) {
        const QDate month = MonthOfFile(name, settings);
        if (month.isValid())
            months.insert(month.year() * 12 + month.month() - 1);
    }
    std::vector<TReadingNote> notes;
    if (months.empty())
        return notes;
    for (int m = *months.begin(); m < *months.rbegin(); ++m) {
        if (!months.contains(m)) {
            TReadingNote note{TReadingNote::MonthWithoutFile, QString()};
            note.Month = m % 12 + 1;
            note.Year = m / 12;
            notes.push_back(note);
        }
    }
    return notes;
}

// Lists the month files of a folder and reads them several at once, each
// into a TFileResult (a TFileOutcome) by readFile(bytes, name, result);
// handOn(result) gets them here, file after file in the listed order, after
// the file's notes have gone to `notes`, so what it sees is what one loop
// over the files would show. A file's error lies in its result, so that the
// entries before its broken line are handed on first.
template <class TFileResult>
void ReadFolderInOrder(
    const QString &userFolder, const TRegionalSettings &settings,
    const std::function<void(QByteArrayView, const QString &, TFileResult &)> &readFile,
    const std::function<void(TFileResult &)> &handOn, const TReadingNoteReceiver &notes)
{
    QString folder = userFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(QDir::separator()))
        folder += u'/';

    // Every entry whose name ends in ".rox" in any case counts, hidden and
    // system entries and folders of such a name included, unsorted. A missing
    // folder simply lists nothing.
    QStringList names;
    QDirIterator it(folder.isEmpty() ? QStringLiteral(".") : folder, {QStringLiteral("*.rox")},
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }

    const std::function<TFileResult(std::size_t)> read = [&](std::size_t i) {
        TFileResult file;
        try {
            const QString &name = names.at(qsizetype(i));
            readFile(ReadWholeFile(folder + name), name, file);
        } catch (const ERpxError &) {
            file.Error = std::current_exception();
        }
        return file;
    };
    const std::function<void(TFileResult &)> noteAndHandOn = [&](TFileResult &file) {
        if (notes) {
            for (const TReadingNote &note : file.Notes)
                notes(note);
        }
        handOn(file);
    };
    ForEachInOrder(std::size_t(names.size()), WorkThreadCount(), read, noteAndHandOn);
    if (notes) {
        for (const TReadingNote &note : MonthsWithoutFile(names, settings))
            notes(note);
    }
}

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
    case MonthWithoutFile:
        break;
    }
    return MonthWithoutFileNoteText(QStringLiteral("%1.%2")
                                        .arg(Month, 2, 10, QLatin1Char('0'))
                                        .arg(Year, 4, 10, QLatin1Char('0')));
}

QString MonthFileBaseName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

void ReadMonthFileCells(QByteArrayView bytes, const QString &fileName,
                        const TPlanCellsReceiver &receiver, const TRegionalSettings &settings,
                        const TReadingNoteReceiver &notes)
{
    bool replaced = false;
    const QString text = DecodeMonthFileText(bytes, &replaced);
    const auto note = [&](TReadingNote::TKind kind, int lineNumber) {
        if (notes) {
            TReadingNote n{kind, fileName};
            n.Line = lineNumber;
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
            ThrowListError(DienstzeitField, fileName, lineNumber);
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
            ThrowListError(int(fields.size()), fileName, lineNumber);

        cells[TPlanEntry::Datum] = IsoDate(date, isoDate);
        for (int c = TPlanEntry::Schicht; c < TPlanEntry::CellCount; ++c)
            cells[size_t(c)] = fields[size_t(c)].TrimmedView(unquoted[size_t(c)]);
        // Without its suffix the working time can end in a blank ("06:00 - 14:00 ;480");
        // trimmed once more, no cell carries blanks or controls at its ends.
        cells[TPlanEntry::Dienstzeit] = TrimControls(
            WithoutLastCharacters(cells[TPlanEntry::Dienstzeit], DienstzeitSuffixLength));
        // Only a replacement that reaches an entry matters.
        if (replaced && line.contains(QChar::ReplacementCharacter))
            note(TReadingNote::TextReplaced, lineNumber);
        receiver(cells);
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
