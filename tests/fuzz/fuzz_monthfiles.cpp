// The reader on a folder of one month file made from the input: it yields
// entries whose cells are trimmed and whose Datum is a valid "yyyy-mm-dd", or
// stops with one of its two errors. Its notes each name the file; a note on
// the whole file (a name that reads as no month, a file of 0 bytes, a byte
// left out at its end) names no line, every other note a line in it. They
// come in the order of their lines, the file's own first, and change
// nothing: read without anyone listening for notes, the file gives the same
// entries and the same error.
#include "FuzzSupport.h"
#include "monthfile/MonthFiles.h"
#include "texts/RpxErrors.h"

#include <QByteArrayView>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

const char *const BaseNames[] = {"03.2016", "02.2000", "02.1900",   "3.16",
                                 "04",      "13.2016", "x.03.2016", ""};

// The notes on a whole file, which name no line. MonthWithoutFile and
// MonthFromFiles are on a month, which one file alone never gives.
bool IsFileNote(TReadingNote::TKind kind)
{
    return kind == TReadingNote::NameIsNoMonth || kind == TReadingNote::EmptyFile ||
           kind == TReadingNote::StrayEndByte;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder(FuzzTempPath() + QStringLiteral("/rpx-fuzz-XXXXXX"));
    if (size < 1)
        return 0;
    const QString name = QString::fromLatin1(BaseNames[data[0] % std::size(BaseNames)]) + ".rox";
    const QString path = folder.filePath(name);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    }

    TRegionalSettings settings;
    settings.CurrentYear = 2026;
    static QList<TPlanEntry> entries;
    static QList<TPlanEntry> unnoted;
    static std::vector<TReadingNote> notes;
    entries.clear();
    unnoted.clear();
    notes.clear();
    QString error;
    try {
        ReadMonthFiles(
            folder.path() + u'/',
            [](const TPlanEntry &entry) {
                const QString &datum = entry.Cells[TPlanEntry::Datum];
                FUZZ_CHECK(datum.size() == 10 && datum[4] == u'-' && datum[7] == u'-',
                           "Datum form");
                FUZZ_CHECK(QDate::fromString(datum, Qt::ISODate).isValid(),
                           "Datum is no valid date");
                for (const QString &cell : entry.Cells)
                    FUZZ_CHECK(IsTrimmed(cell), "a cell is not trimmed");
                entries.append(entry);
            },
            settings, [](const TReadingNote &note) { notes.push_back(note); });
    } catch (const EListError &e) {
        error = e.Message();
    }
    // An EFOpenError or anything else is a finding: the file is ordinary.

    QString unnotedError;
    try {
        ReadMonthFiles(
            folder.path() + u'/', [](const TPlanEntry &entry) { unnoted.append(entry); }, settings);
    } catch (const EListError &e) {
        unnotedError = e.Message();
    }
    FUZZ_CHECK(unnoted == entries, "the entries differ when notes are collected");
    FUZZ_CHECK(unnotedError == error, "the error differs when notes are collected");

    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    int lastLine = 0;
    for (const TReadingNote &note : notes) {
        FUZZ_CHECK(note.Kind != TReadingNote::MonthWithoutFile &&
                       note.Kind != TReadingNote::MonthFromFiles,
                   "a note on a month in a folder of one file");
        FUZZ_CHECK(note.FileName == name, "a note names another file");
        FUZZ_CHECK(note.Line >= lastLine, "notes out of the order of their lines");
        lastLine = note.Line;
        const QString text = note.Text();
        FUZZ_CHECK(!text.contains(u'\n'), "a note of more than one line");
        if (IsFileNote(note.Kind)) {
            FUZZ_CHECK(note.Line == 0, "a note on the whole file names a line");
            FUZZ_CHECK(text.startsWith(QStringLiteral("Datei %1: ").arg(name)),
                       "a note on the whole file does not name the file");
            if (note.Kind == TReadingNote::EmptyFile)
                FUZZ_CHECK(bytes.isEmpty(), "a file with bytes noted as empty");
            if (note.Kind == TReadingNote::StrayEndByte)
                FUZZ_CHECK(note.EndOfFileMark ? bytes.contains('\x1A')
                                              : utf16 && bytes.size() % 2 != 0,
                           "a byte left out that the file does not end in");
            continue;
        }
        FUZZ_CHECK(note.Line >= 1, "a note on a line without a line");
        FUZZ_CHECK(text.startsWith(QStringLiteral("Datei %1, Zeile %2: ").arg(name).arg(note.Line)),
                   "a note does not name its file and line");
        if (note.Kind == TReadingNote::ColumnsMoved)
            FUZZ_CHECK(note.Fields >= 7, "moved columns in a line too short for an entry");
    }
    QFile::remove(path);
    return 0;
}
