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
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <limits>
#include <map>
#include <set>
#include <tuple>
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
    // The headline names the file by its whole path already; a line below
    // it would only repeat the name.
    const QString headline = FileOpenErrorText(path, reason);
    throw EFOpenError(headline, headline, QString(), fileName, 0);
}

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

#ifdef Q_OS_UNIX
class TDirectory
{
public:
    explicit TDirectory(DIR *dir) : FDir(dir) {}
    ~TDirectory()
    {
        if (FDir)
            ::closedir(FDir);
    }
    TDirectory(const TDirectory &) = delete;
    TDirectory &operator=(const TDirectory &) = delete;
    DIR *Get() const { return FDir; }

private:
    DIR *FDir;
};

// Every entry of `folder` whose name ends in ".rox" in any case, hidden
// entries and folders of such a name included, unsorted. A folder that is
// not there lists nothing; one that is there but cannot be listed (no right
// to read it, a fault of the disk) is an error, since an empty list would
// pass for a user without entries. `shownAs` is the folder as the error
// names it.
QStringList ListMonthFileNames(const QString &folder, const QString &shownAs)
{
    const auto fail = [&](int error) {
        throw EFolderError(FolderReadErrorText(shownAs, SystemErrorText(error)), shownAs);
    };
    TDirectory dir(::opendir(QFile::encodeName(folder).constData()));
    if (!dir.Get()) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {};
        fail(error);
    }
    QStringList names;
    for (;;) {
        errno = 0;
        // readdir is unsafe only on a stream that two threads share; each
        // listing here has its own.
        const dirent *entry = ::readdir(dir.Get()); // NOLINT(concurrency-mt-unsafe)
        if (!entry) {
            if (errno != 0)
                fail(errno);
            break;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name != u"." && name != u".." && name.endsWith(u".rox", Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}
#else
QStringList ListMonthFileNames(const QString &folder, const QString &shownAs)
{
    if (QFileInfo(folder).isDir() && !QFileInfo(folder).isReadable())
        throw EFolderError(FolderReadErrorText(shownAs, SystemErrorText(EACCES)), shownAs);
    QStringList names;
    QDirIterator it(folder, {QStringLiteral("*.rox")},
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        names.append(it.fileName());
    }
    return names;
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
    // Whether the file gave at least one entry.
    bool GaveEntries = false;
};

// The first day of the month a month file's name reads as; invalid when it
// reads as no month.
QDate MonthOfFile(const QString &fileName, const TRegionalSettings &settings)
{
    return ParseShortDate(QStringLiteral("1.") + MonthFileBaseName(fileName), settings);
}

// Where a file's notes go in the list of notes: the months counted from
// year 0, names that read as no month before all of them.
constexpr int NoMonth = std::numeric_limits<int>::min();

int MonthNumber(const QDate &month)
{
    return month.isValid() ? month.year() * 12 + month.month() - 1 : NoMonth;
}

// A note for every month between the first and the last of `months` (of
// MonthNumber) that no file's name reads as.
std::vector<TReadingNote> MonthsWithoutFile(const std::vector<int> &fileMonths)
{
    std::set<int> months(fileMonths.begin(), fileMonths.end());
    months.erase(NoMonth);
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

// A note for every month that two or more of the files gave entries for,
// the files named in the order of their names. `gave` holds, by listing
// order, the months (of MonthNumber) of the files that gave entries.
std::vector<TReadingNote> MonthsFromFiles(const QStringList &names,
                                          const std::vector<std::pair<int, qsizetype>> &gave)
{
    std::map<int, QStringList> files;
    for (const auto &[month, file] : gave) {
        if (month != NoMonth)
            files[month] << names.at(file);
    }
    std::vector<TReadingNote> notes;
    for (auto &[month, monthFiles] : files) {
        if (monthFiles.size() < 2)
            continue;
        monthFiles.sort();
        TReadingNote note{TReadingNote::MonthFromFiles, monthFiles.first()};
        note.Month = month % 12 + 1;
        note.Year = month / 12;
        note.Files = monthFiles;
        notes.push_back(note);
    }
    return notes;
}

// Lists the month files of a folder and reads them several at once, each
// into a TFileResult (a TFileOutcome) by readFile(bytes, name, result);
// handOn(result) gets them here, file after file in the listed order, so
// what it sees is what one loop over the files would show. A file's error
// lies in its result, so that the entries before its broken line are handed
// on first. The notes go to `notes` at the end, error or not, in the order
// of the list.
template <class TFileResult>
void ReadFolderInOrder(
    const QString &userFolder, const TRegionalSettings &settings,
    const std::function<void(QByteArrayView, const QString &, TFileResult &)> &readFile,
    const std::function<void(TFileResult &)> &handOn, const TReadingNoteReceiver &notes)
{
    QString folder = userFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(QDir::separator()))
        folder += u'/';

    const QStringList names =
        ListMonthFileNames(folder.isEmpty() ? QStringLiteral(".") : folder,
                           userFolder.isEmpty() ? QStringLiteral(".") : userFolder);
    std::vector<int> fileMonths;
    fileMonths.reserve(std::size_t(names.size()));
    for (const QString &name : names)
        fileMonths.push_back(MonthNumber(MonthOfFile(name, settings)));

    // The notes wait for the end of the reading, so that they can go out in
    // the order of the list rather than that of the folder.
    struct TPlacedNote
    {
        int Month;
        qsizetype File; // in listing order; -1 for a month without a file
        TReadingNote Note;
    };
    std::vector<TPlacedNote> placed;
    const auto giveNotes = [&] {
        if (!notes)
            return;
        std::stable_sort(placed.begin(), placed.end(),
                         [](const TPlacedNote &a, const TPlacedNote &b) {
                             return std::tie(a.Month, a.File, a.Note.Line) <
                                    std::tie(b.Month, b.File, b.Note.Line);
                         });
        for (const TPlacedNote &note : placed)
            notes(note.Note);
    };

    const std::function<TFileResult(std::size_t)> read = [&](std::size_t i) {
        TFileResult file;
        try {
            const QString &name = names.at(qsizetype(i));
            const QByteArray bytes = ReadWholeFile(folder + name);
            // A file the old program never wrote a line into; it passes
            // without an error, but no longer unnoticed.
            if (bytes.isEmpty() && notes)
                file.Notes.push_back(TReadingNote{TReadingNote::EmptyFile, name});
            readFile(bytes, name, file);
        } catch (const ERpxError &) {
            file.Error = std::current_exception();
        }
        return file;
    };
    qsizetype handedOn = 0;
    // The month and place of each file that gave entries, for the months
    // that more than one file gives.
    std::vector<std::pair<int, qsizetype>> gave;
    const auto placeMonthsFromFiles = [&] {
        if (!notes)
            return;
        // Before the notes of the month's files: the note that explains
        // why its days come twice comes first.
        for (TReadingNote &note : MonthsFromFiles(names, gave)) {
            const int month = note.Year * 12 + note.Month - 1;
            placed.push_back({month, -1, std::move(note)});
        }
    };
    const std::function<void(TFileResult &)> noteAndHandOn = [&](TFileResult &file) {
        const qsizetype i = handedOn++;
        if (notes) {
            for (TReadingNote &note : file.Notes)
                placed.push_back({fileMonths[std::size_t(i)], i, std::move(note)});
            if (file.GaveEntries)
                gave.emplace_back(fileMonths[std::size_t(i)], i);
        }
        handOn(file);
    };
    try {
        ForEachInOrder(std::size_t(names.size()), WorkThreadCount(), read, noteAndHandOn);
    } catch (...) {
        placeMonthsFromFiles();
        giveNotes();
        throw;
    }
    placeMonthsFromFiles();
    if (notes) {
        for (TReadingNote &note : MonthsWithoutFile(fileMonths)) {
            const int month = note.Year * 12 + note.Month - 1;
            placed.push_back({month, -1, std::move(note)});
        }
    }
    giveNotes();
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
    case CutShort:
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
    case MonthWithoutFile:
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
    return [&months, next = std::move(next)](const TReadingNote &note) {
        if (note.Kind == TReadingNote::MonthFromFiles)
            months.append({QDate(note.Year, note.Month, 1), note.Files});
        if (next)
            next(note);
    };
}

QString MonthFileBaseName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

QList<QDate> MonthsOfFolder(const QString &folder, const TRegionalSettings &settings)
{
    QList<QDate> months;
    for (const QString &name : ListMonthFileNames(folder, folder)) {
        if (const QDate month = MonthOfFile(name, settings); month.isValid())
            months << month;
    }
    return months;
}

void CheckFolderListable(const QString &folder)
{
    ListMonthFileNames(folder, folder);
}

QString ReadingErrorInFolder(const EReadingError &error, const QString &folder)
{
    if (error.Headline().isEmpty())
        return error.Message();
    const QString place = error.Line() > 0 ? MonthFileLocationText(error.FileName(), error.Line())
                                           : MonthFileLocationText(error.FileName());
    return ReadingErrorText(error.Headline(), InFolderText(folder, place), error.Cause());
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
            file.GaveEntries = !file.Entries.empty();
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
            file.GaveEntries = file.Cells.Count() > 0;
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
