/*
 * Reads month files from temporary folders and compares the entries, notes and error texts with
 * literal expectations. Small encoders turn text into bytes of a chosen encoding, TFolder puts
 * them on disk, and the ReadAll helpers flatten each entry into one string with bars between its
 * cells. The same folder is read through a callback, into a packed table and as a date-sorted
 * list, and the results must agree. Files arrive in the order the file system lists them, so tests
 * with several files either sort both sides or derive the expectation from that order. An error
 * ends a read but keeps what was handed over before it, which is why the helpers return partial
 * results.
 */
#include "MonthFileFixtures.h"
#include "WithoutRights.h"
#include "entries/PlanEntryTable.h"
#include "monthfile/FolderEntries.h"
#include "monthfile/MonthFileLines.h"
#include "monthfile/MonthFileText.h"
#include "monthfile/MonthFiles.h"
#include "texts/RpxErrors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using TestFiles::Day;
using TestFiles::MonthText;

namespace {

// Settings under which a base name such as 03.2016 reads as a month: the dot is the date separator
// and the month comes before the year.
TRegionalSettings German()
{
    TRegionalSettings s;
    s.DateSeparator = u'.';
    s.ShortDatePattern = QStringLiteral("dd.MM.yyyy");
    s.TwoDigitYearCenturyWindow = 50;
    // A fixed year keeps the result independent of the clock: the row with 03.rox expects
    // 2026-03-01 and would otherwise fail in another year.
    s.CurrentYear = 2026;
    return s;
}

QByteArray Utf8(const QString &text)
{
    return text.toUtf8();
}

// The mark settles the encoding. A byte that does not decode after it becomes U+FFFD, while the
// same byte in an unmarked file makes the whole file read as Windows-1252.
QByteArray Utf8Bom(const QString &text)
{
    return "\xEF\xBB\xBF" + text.toUtf8();
}

// Covers just what the tests write: the euro sign goes to 0x80, and other characters keep their
// code as one byte. U+0081 therefore becomes the byte 0x81, which the rows on undefined bytes rely
// on.
QByteArray Cp1252(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        if (c == QChar(0x20AC))
            bytes += char(0x80);
        else {
            // Where asserts are compiled out, a character above U+00FF would lose its high byte
            // without a word: an en dash, U+2013, would be written as 0x13. Extend the mapping
            // above before using such characters in test data.
            Q_ASSERT(c.unicode() < 0x100);
            bytes += char(c.unicode());
        }
    }
    return bytes;
}

// The mark is put in front by hand because the encoder writes none by default. Rows that need
// UTF-16 without a mark use a QStringEncoder directly instead of this helper.
QByteArray Utf16(const QString &text, bool bigEndian)
{
    QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
    return (bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) +
           QByteArray(encoder(text));
}

// The form of the expected strings: seven cells, the ISO date first. An empty remark leaves a bar
// at the end, and an empty working time shows as two bars in a row. Test data must not contain a
// bar itself, or two different entries could look alike.
QString Joined(const TPlanEntry &e)
{
    return e.ToStringList().join(u'|');
}

// A folder of month files that lives as long as the object: QTemporaryDir deletes it with its
// content on destruction, also when a failed check leaves the test early.
struct TFolder
{
    QTemporaryDir Dir;

    // Ends in a slash, the form in which most tests pass a folder; namesWithUmlautsBlanksAndQuotes
    // also reads one without it.
    QString Path() const { return Dir.path() + u'/'; }

    void Write(const QString &name, const QByteArray &bytes) const
    {
        // The qualifier is needed: a plain Write would find this member function, not the one in
        // TestFiles.
        TestFiles::Write(Dir.filePath(name), bytes);
    }

    // The names in the order the file system lists them.
    QStringList ListingOrder() const
    {
        QStringList names;
        // The filter has to let through whatever the reader meets. AllEntries brings subfolders
        // named like month files, Hidden the names with a leading dot, and System the FIFOs and
        // dangling links, which Qt leaves out without it. No sort flag exists here, so the order
        // is the file system's own.
        QDirIterator it(Dir.path(), {QStringLiteral("*.rox")},
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext())
            names << QFileInfo(it.next()).fileName();
        return names;
    }
};

// Collects entries in the callback, so those handed over before an error are still returned. With
// an error pointer the message is stored there and left untouched on success. Without one the
// exception goes on and fails the test, so a test that expects no error need not check for it.
QStringList ReadAll(const QString &folder, QString *error = nullptr)
{
    QStringList entries;
    try {
        ReadMonthFiles(
            folder, [&](const TPlanEntry &e) { entries << Joined(e); }, German());
    } catch (const ERpxError &e) {
        if (!error)
            throw;
        *error = e.Message();
    }
    return entries;
}

// The same read into a packed table, as rpx-convert list reads.
QStringList ReadAllIntoTable(const QString &folder, QString *error = nullptr)
{
    // Declared outside the try block so that the rows stored before an error are still there to
    // compare with what ReadAll returns.
    TPlanEntryTable table;
    try {
        ReadMonthFiles(folder, table, German());
    } catch (const ERpxError &e) {
        if (!error)
            throw;
        *error = e.Message();
    }
    QStringList entries;
    // Rebuilds the same strings that Joined makes from an entry, cell by cell, so the two ways of
    // reading can be compared directly.
    for (qsizetype r = 0; r < table.Count(); ++r) {
        QStringList cells;
        for (int c = 0; c < TPlanEntry::CellCount; ++c)
            cells << table.Cell(r, c).toString();
        entries << cells.join(u'|');
    }
    return entries;
}

// The entries in list order as rpx-convert reads a folder, and as the window
// orders them: its rows sorted by date, rows of one date in reading order.
QStringList ListedFromFolder(const QString &folder)
{
    // Errors are not caught here, nor in the counterpart below, so both are called only for
    // folders that read without one.
    const TFolderEntries entries = ReadFolderEntries(folder, German());
    QStringList listed;
    for (qsizetype r = 0; r < entries.Count(); ++r) {
        QStringList cells;
        for (int c = 0; c < TPlanEntry::CellCount; ++c)
            cells << entries.Cell(r, c).toString();
        listed << cells.join(u'|');
    }
    return listed;
}

// The reference for ListedFromFolder: reads through the callback into rows and then sorts them by
// date.
QStringList ListedAsTheWindowSortsThem(const QString &folder)
{
    QList<TPlanRow> rows;
    ReadMonthFiles(
        folder, [&](const TPlanEntry &e) { rows.append(TPlanRow::FromEntry(e)); }, German());
    // The sort must leave rows of one date in reading order. With Früh and Spät both on 2016-03-01
    // from two files, a sort that swapped them would no longer match ListedFromFolder.
    SortPlanRows(rows, TPlanEntry::Datum);
    QStringList listed;
    for (const TPlanRow &row : rows)
        listed << row.Cells.join(u'|');
    return listed;
}

using TFiles = QList<QPair<QString, QByteArray>>;

} // namespace

// Qt Test finds the private slots through the meta object and runs a test once for each row its
// _data slot adds. The pair is matched by name, and the strings in QFETCH must equal those in
// addColumn, so rename both sides together.
class tst_MonthFiles : public QObject
{
    Q_OBJECT
private slots:
    void decodesAndSplitsLines_data();
    void decodesAndSplitsLines();
    void readsFolder_data();
    void readsFolder();
    void missingFolderYieldsNothing();
    void listsNamesWithoutRegardToCaseAndIncludesHidden();
    void listIndexErrorKeepsEarlierEntries_data();
    void listIndexErrorKeepsEarlierEntries();
    void fileOpenErrorNamesPathAndReason_data();
    void fileOpenErrorNamesPathAndReason();
    void manyFilesAreHandedOnInListingOrder_data();
    void manyFilesAreHandedOnInListingOrder();
    void otherDateSeparatorYieldsNothing();
    void notesSayWhatWasPassedOverOrChanged_data();
    void notesSayWhatWasPassedOverOrChanged();
    void namesWithUmlautsBlanksAndQuotes();
    void decodingFindsWhatItCannotKeep_data();
    void decodingFindsWhatItCannotKeep();
    void linesReadOtherThanMeantAreNoted_data();
    void linesReadOtherThanMeantAreNoted();
    void aStrayByteAtTheEndIsLeftOutWithANote_data();
    void aStrayByteAtTheEndIsLeftOutWithANote();
    void notesComeInTheOrderOfTheList();
    void noRightToReadStopsTheRead_data();
    void noRightToReadStopsTheRead();
};

// Rows with a NUL in them pass the length explicitly. A QByteArray made from a plain literal ends
// at the first NUL and would drop the part the row is about.
void tst_MonthFiles::decodesAndSplitsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("CR LF, LF and CR end lines")
        << QByteArray("a\r\nb\nc\rd") << QStringList{"a", "b", "c", "d"};
    // A break ends a line and does not open one: "a\r\n" gives one line, whereas an empty line
    // between two breaks counts. Day numbers are derived from line numbers, so this must stay
    // exact.
    QTest::newRow("final break starts no line") << QByteArray("a\r\n") << QStringList{"a"};
    QTest::newRow("blank lines count") << QByteArray("a\n\n\nb\n") << QStringList{"a", "", "", "b"};
    // Only CR followed by LF is one break. Here LF ends "a", CR ends an empty line, and "b" is the
    // third.
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("NUL ends the text") << QByteArray("a\nb\0c\nd", 7) << QStringList{"a", "b"};
    // 0xE4 would have to be followed by continuation bytes in UTF-8, and 0xF6 is none, so the
    // bytes are read as Windows-1252, where 0x80 is the euro sign.
    QTest::newRow("Windows-1252 umlauts and euro")
        << QByteArray("\xe4\xf6\xfc\xdf \x80") << QStringList{QString::fromUtf8("äöüß €")};
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF\xC3\xA4") << QStringList{"ä"};
    // Eight bytes: the mark FF FE, then E4 00, 0A 00 and 78 00. The zero bytes belong to their
    // characters and do not end the text.
    QTest::newRow("UTF-16 LE mark")
        << QByteArray("\xFF\xFE\xE4\x00\n\x00x\x00", 8) << QStringList{"ä", "x"};
    QTest::newRow("UTF-16 BE mark")
        << QByteArray("\xFE\xFF\x00\xE4\x00\n\x00x", 8) << QStringList{"ä", "x"};
    // The zero after x is the high byte of x. The unit 00 00 that follows is the NUL, so y is no
    // longer read.
    QTest::newRow("UTF-16 NUL ends the text")
        << QByteArray("\xFF\xFEx\x00\x00\x00y\x00", 8) << QStringList{"x"};
    QTest::newRow("mark alone is no line") << QByteArray("\xEF\xBB\xBF") << QStringList{};
}

// Runs decoding and line splitting without a folder or a date, so a failure here points to the
// text layer and not to the reading of entries.
void tst_MonthFiles::decodesAndSplitsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const QString text = DecodeMonthFileText(bytes);
    QStringList got;
    // The reader hands out views, which own no characters. That is why the decoded text is held in
    // a variable for the whole loop and each line is copied into the list.
    TLineReader reader(text);
    QStringView line;
    while (reader.Next(line))
        got << line.toString();
    QCOMPARE(got, lines);
}

void tst_MonthFiles::readsFolder_data()
{
    QTest::addColumn<TFiles>("files");
    QTest::addColumn<QStringList>("entries");

    // The cells Day("Früh") yields between date and remark. The working time stands here as it is
    // after reading, without the last four characters of the field.
    const QString frueh = "Früh|06:00-14:00|0:30|Station 3|7,5";

    QTest::newRow("empty folder") << TFiles{} << QStringList{};
    QTest::newRow("three lines yield nothing")
        << TFiles{{"03.2016.rox", Utf8(QStringLiteral("a\r\nb\r\n") + Day("Früh"))}}
        << QStringList{};
    QTest::newRow("four lines with a filled fourth give day 1")
        << TFiles{{"03.2016.rox", Utf8Bom(MonthText({Day("Früh", "x")}))}}
        << QStringList{"2016-03-01|" + frueh + "|x"};
    QTest::newRow("blank fourth line, filled fifth gives day 2")
        << TFiles{{"03.2016.rox", Utf8Bom(MonthText({"", Day("Spät")}))}}
        << QStringList{"2016-03-02|Spät|06:00-14:00|0:30|Station 3|7,5|"};
    QTest::newRow("only commas or only blanks yield nothing")
        << TFiles{{"03.2016.rox", Utf8(MonthText({",,,,,,,", "   \t", ",,  ,,,,"}))}}
        << QStringList{};
    // Field 2, the working time, decides whether a line is an entry. Blank, the line is passed
    // over although the shift in field 1 is filled.
    QTest::newRow("blank field 2 yields nothing")
        << TFiles{{"03.2016.rox", Utf8(MonthText({"0,Frei,  ,,,,"}))}} << QStringList{};
    QTest::newRow("5 March reads 2016-03-05")
        << TFiles{{"03.2016.rox", Utf8(MonthText({"", "", "", "", "0,N,abcde,p,t,s,b"}))}}
        << QStringList{"2016-03-05|N|a|p|t|s|b"};
    // A field of exactly four characters is not blank, so the line is an entry, although nothing
    // of the working time is left after the cut.
    QTest::newRow("field 2 of four characters gives an empty working time")
        << TFiles{{"03.2016.rox", Utf8(MonthText({"0,N,abcd,p,t,s,b"}))}}
        << QStringList{"2016-03-01|N||p|t|s|b"};
    // Cutting ;480 leaves a blank and a tab at the end, so the kept part has to be trimmed once
    // more after the cut.
    QTest::newRow("working time without its suffix is trimmed again")
        << TFiles{{"03.2016.rox", Utf8(MonthText({"0,N,\"06:00 - 14:00 \t;480\",p,t,s,b"}))}}
        << QStringList{"2016-03-01|N|06:00 - 14:00|p|t|s|b"};
    // A character outside the BMP is one character, though two UTF-16 units:
    // the cut takes or keeps it whole wherever it stands.
    const auto cut = [](const char *name, const char *field, const char *kept) {
        // The field stands unquoted in the line, so a text with a blank or a comma in it would
        // split into further fields and shift the expected cells.
        QTest::newRow(name)
            << TFiles{{"03.2016.rox",
                       Utf8Bom(MonthText(
                           {QStringLiteral("0,N,%1,p,t,s,b").arg(QString::fromUtf8(field))}))}}
            << QStringList{QStringLiteral("2016-03-01|N|%1|p|t|s|b").arg(QString::fromUtf8(kept))};
    };
    // Eight characters, but nine UTF-16 units. Cutting four characters leaves abcd; cutting four
    // units would leave abcde.
    cut("emoji last in the cut-off suffix", "abcdefg\U0001F600", "abcd");
    // Cutting four units here would take fgh and only the second half of the emoji, and leave a
    // lone surrogate behind abcd.
    cut("emoji first in the cut-off suffix", "abcd\U0001F600fgh", "abcd");
    cut("emoji last before the cut", "abc\U0001F600efgh", "abc\U0001F600");
    cut("emoji first of the kept text", "\U0001F600bcdefgh", "\U0001F600bcd");
    // Eight units but four characters, so nothing is kept. A length counted in units would keep
    // the first two emoji.
    cut("four emoji are four characters", "\U0001F600\U0001F601\U0001F602\U0001F603", "");
    cut("five emoji keep the first", "\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604",
        "\U0001F600");
    cut("three characters with an emoji give nothing", "a\U0001F600b", "");
    QTest::newRow("fields 0 and 7 on are ignored")
        << TFiles{{"03.2016.rox", Utf8(MonthText({"x,N,abcdefgh,p,t,s,b,more,more"}))}}
        << QStringList{"2016-03-01|N|abcd|p|t|s|b"};
    // The working time is trimmed before the cut: " abcdefgh " becomes abcdefgh and then abcd. Cut
    // first, it would lose "fgh " and end up as abcde.
    QTest::newRow("cells are trimmed of every control character")
        << TFiles{{"03.2016.rox", Utf8(MonthText({QStringLiteral(
                                      "0,\"\t N \x01\",\" abcdefgh \",\" p\",t,s,\"b \"")}))}}
        << QStringList{"2016-03-01|N|abcd|p|t|s|b"};
    QTest::newRow("line 34 of a 31-day month gives day 31")
        << TFiles{{"03.2016.rox", Utf8(MonthText(QStringList(30, "") << "0,N,abcdefgh,p,t,s,b"))}}
        << QStringList{"2016-03-31|N|abcd|p|t|s|b"};
    QTest::newRow("line 34 of a 30-day month yields nothing")
        << TFiles{{"04.2016.rox", Utf8(MonthText(QStringList(30, "") << "0,N,abcdefgh,p,t,s,b"))}}
        << QStringList{};
    QTest::newRow("no limit of 31 lines, days that do not exist yield nothing")
        << TFiles{{"03.2016.rox", Utf8(MonthText(QStringList(40, "0,N,abcdefgh,p,t,s,b")))}} <<
        [] {
            QStringList all;
            for (int d = 1; d <= 31; ++d)
                all << QStringLiteral("2016-03-%1|N|abcd|p|t|s|b").arg(d, 2, 10, QLatin1Char('0'));
            return all;
        }();
    // The base name has to read as month and then year. This one and the next are no such month,
    // and their filled lines are passed over without an error.
    QTest::newRow("year-first base name yields nothing")
        << TFiles{{"2016.03.rox", Utf8(MonthText({Day("Früh")}))}} << QStringList{};
    QTest::newRow("base name with a third part yields nothing")
        << TFiles{{"x.03.2016.rox", Utf8(MonthText({Day("Früh")}))}} << QStringList{};
    // In the second line the blank ends the field Früh, so Dienst becomes field 2 and is cut to
    // Di. The real working time lands in the pause cell uncut, and the remark b falls out as an
    // eighth field.
    QTest::newRow("quoted comma stays one field, unquoted blank shifts")
        << TFiles{{"03.2016.rox", Utf8Bom(MonthText({"0,\"Früh, lang\",abcdefgh,p,t,s,b",
                                                     "0,Früh Dienst,abcdefgh,p,t,s,b"}))}}
        << QStringList{"2016-03-01|Früh, lang|abcd|p|t|s|b", "2016-03-02|Früh|Di|abcdefgh|p|t|s"};
    QTest::newRow("ASCII with and without UTF-8 mark give the same entries")
        << TFiles{{"03.2016.rox", Utf8Bom(MonthText({"0,N,abcdefgh,p,t,s,b"}))},
                  {"04.2016.rox", Utf8(MonthText({"0,N,abcdefgh,p,t,s,b"}))}}
        << QStringList{"2016-03-01|N|abcd|p|t|s|b", "2016-04-01|N|abcd|p|t|s|b"};
    QTest::newRow("Windows-1252 umlauts")
        << TFiles{{"03.2016.rox", Cp1252(MonthText({Day("Früh", "Übergabe €")}))}}
        << QStringList{"2016-03-01|" + frueh + "|Übergabe €"};
    QTest::newRow("UTF-16 LE") << TFiles{{"03.2016.rox",
                                          Utf16(MonthText({Day("Früh", "Grüße")}), false)}}
                               << QStringList{"2016-03-01|" + frueh + "|Grüße"};
    QTest::newRow("UTF-16 BE with LF only")
        << TFiles{{"03.2016.rox", Utf16(MonthText({Day("Früh", "Grüße")}, "\n"), true)}}
        << QStringList{"2016-03-01|" + frueh + "|Grüße"};
    QTest::newRow("lone CR line ends")
        << TFiles{{"03.2016.rox", Utf8Bom(MonthText({"", Day("Früh")}, "\r"))}}
        << QStringList{"2016-03-02|" + frueh + "|"};
    // The second day line stands behind the NUL and would be day 2 if the text went on.
    QTest::newRow("NUL ends the text")
        << TFiles{{"03.2016.rox",
                   Utf8Bom(MonthText({Day("Früh")})) + QByteArray(1, '\0') + Utf8(Day("Spät"))}}
        << QStringList{"2016-03-01|" + frueh + "|"};
    // 3.2016 and 03.2016 name the same month. Neither file replaces the other, so identical
    // entries appear twice and are not merged.
    QTest::newRow("two files of the same month both yield")
        << TFiles{{"3.2016.rox", Utf8Bom(MonthText({Day("Früh")}))},
                  {"03.2016.rox", Utf8Bom(MonthText({Day("Früh")}))}}
        << QStringList{"2016-03-01|" + frueh + "|", "2016-03-01|" + frueh + "|"};
    QTest::newRow("entries of one day from two files, and an earlier month")
        << TFiles{{"3.2016.rox", Utf8Bom(MonthText({Day("Früh")}))},
                  {"03.2016.rox", Utf8Bom(MonthText({Day("Spät")}))},
                  {"02.2016.rox", Utf8Bom(MonthText({"", Day("Nacht")}))}}
        << QStringList{"2016-03-01|" + frueh + "|",
                       "2016-03-01|Spät|06:00-14:00|0:30|Station 3|7,5|",
                       "2016-02-02|Nacht|06:00-14:00|0:30|Station 3|7,5|"};
    QTest::newRow("UTF-8 without a mark is read as UTF-8")
        << TFiles{{"03.2016.rox", Utf8(MonthText({"0,N,abcdefgh,p,t,s,Grüße"}))}}
        << QStringList{"2016-03-01|N|abcd|p|t|s|Grüße"};
    QTest::newRow("one byte that is no UTF-8 makes the whole file Windows-1252")
        << TFiles{{"03.2016.rox", Utf8(MonthText({"0,N,abcdefgh,p,t,s,Grüße"})) +
                                      Cp1252("0,N,abcdefgh,p,t,s,Tür\r\n")}}
        << QStringList{QString::fromUtf8("2016-03-01|N|abcd|p|t|s|Gr\xC3\x83\xC2\xBC\xC3\x83"
                                         "\xC5\xB8"
                                         "e"),
                       "2016-03-02|N|abcd|p|t|s|Tür"};
    QTest::newRow("a file of exactly the size limit is read")
        << TFiles{{"03.2016.rox",
                   [] {
                       QByteArray bytes = Utf8(MonthText({"0,N,abcdefgh,p,t,s,b"}));
                       return bytes + QByteArray(MonthFileSizeLimit - bytes.size(), ' ');
                   }()}}
        << QStringList{"2016-03-01|N|abcd|p|t|s|b"};
    // The extension must end the name, so .rox in front of .bak does not count.
    QTest::newRow("other extensions are not read")
        << TFiles{{"03.2016.txt", Utf8(MonthText({Day("Früh")}))},
                  {"03.2016.rox.bak", Utf8(MonthText({Day("Früh")}))}}
        << QStringList{};
    QTest::newRow("month file without a year takes the current year")
        << TFiles{{"03.rox", Utf8Bom(MonthText({Day("Früh")}))}}
        << QStringList{"2026-03-01|" + frueh + "|"};
}

// Each row goes through all ways of reading. ReadAll gets no error pointer, so an unexpected error
// fails the row.
void tst_MonthFiles::readsFolder()
{
    QFETCH(TFiles, files);
    QFETCH(QStringList, entries);
    TFolder folder;
    for (const auto &[name, bytes] : files)
        folder.Write(name, bytes);

    QStringList got = ReadAll(folder.Path());
    // Compared before sorting: both reads go over the same unchanged folder and must agree in
    // order as well as in content.
    QCOMPARE(ReadAllIntoTable(folder.Path()), got);
    QCOMPARE(ListedFromFolder(folder.Path()), ListedAsTheWindowSortsThem(folder.Path()));
    // With one file the order is the order of its lines and is checked as it is. With several, the
    // listing order is not known in advance, so both sides are sorted.
    if (files.size() > 1) {
        // Files come in the file system's order; within a file, line order.
        got.sort();
        entries.sort();
    }
    QCOMPARE(got, entries);
}

// The parent exists and only the last part of the path does not. Such a folder counts as empty,
// and no error is thrown.
void tst_MonthFiles::missingFolderYieldsNothing()
{
    QTemporaryDir dir;
    QCOMPARE(ReadAll(dir.path() + QStringLiteral("/gibt-es-nicht/")), QStringList{});
}

void tst_MonthFiles::listsNamesWithoutRegardToCaseAndIncludesHidden()
{
    TFolder folder;
    folder.Write("03.2016.ROX", Utf8(MonthText({Day("Früh")})));
    folder.Write("04.2016.Rox", Utf8(MonthText({Day("Früh")})));
    QCOMPARE(ReadAll(folder.Path()).size(), 2);

    // A hidden name cannot name a month, but it is read: its short line stops
    // the read.
    folder.Write(".versteckt.rox", Utf8(MonthText({"nur,zwei"})));
    // The entries returned by the next call are ignored, because it depends on the listing order
    // how many files come before the hidden one.
    QString error;
    ReadAll(folder.Path(), &error);
    // The line has fields 0 and 1, so index 2 is the first one out of range, which is the number
    // in parentheses. Its line number is 4 because three lines stand before the first day line.
    QCOMPARE(error, QStringLiteral("Listenindex außerhalb des gültigen Bereichs (2)\n"
                                   "Datei .versteckt.rox, Zeile 4.\n"
                                   "Die Zeile hat nur 2 Felder; ein Eintrag braucht sieben (Tag, "
                                   "Schicht, Dienstzeit, Pause, Tätigkeit, Stunden, Bemerkung)."));
}

// Rows for lines with too few fields. The number in the error text is the index of the first
// absent field and so equals the count of fields present: five fields are 0 to 4, and index 5
// fails.
void tst_MonthFiles::listIndexErrorKeepsEarlierEntries_data()
{
    QTest::addColumn<QString>("baseName");
    QTest::addColumn<QStringList>("dayLines");
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<int>("handedOver"); // all entries when no error stops the read
    QTest::addColumn<QString>("error");  // the fixed German error text
    QTest::addColumn<QString>("where");  // the line added below it
    QTest::addColumn<QString>("cause");  // and the one below that

    const QString crlf = QStringLiteral("\r\n");
    const QString two = QStringLiteral("Listenindex außerhalb des gültigen Bereichs (2)");
    const auto only = [](const char *fields) {
        return QStringLiteral("Die Zeile hat nur %1; ein Eintrag braucht sieben (Tag, Schicht, "
                              "Dienstzeit, Pause, Tätigkeit, Stunden, Bemerkung).")
            .arg(QString::fromUtf8(fields));
    };
    QTest::newRow("two fields stop the read")
        << "03.2016" << QStringList{Day("a"), Day("b"), "0,x"} << crlf << 2 << two
        << "Datei 03.2016.rox, Zeile 6" << only("2 Felder");
    QTest::newRow("one field stops the read") << "03.2016" << QStringList{"x"} << crlf << 0 << two
                                              << "Datei 03.2016.rox, Zeile 4" << only("1 Feld");
    QTest::newRow("two fields stop it even for a day that does not exist")
        << "04.2016" << (QStringList(30, "") << "0,x") << crlf << 0 << two
        << "Datei 04.2016.rox, Zeile 34" << only("2 Felder");
    QTest::newRow("five fields with a valid date")
        << "03.2016" << QStringList{Day("a"), "0,N,abcdefgh,p,t"} << crlf << 1
        << QStringLiteral("Listenindex außerhalb des gültigen Bereichs (5)")
        << "Datei 03.2016.rox, Zeile 5" << only("5 Felder");
    QTest::newRow("six fields with a valid date")
        << "03.2016" << QStringList{"0,N,abcdefgh,p,t,s"} << crlf << 0
        << QStringLiteral("Listenindex außerhalb des gültigen Bereichs (6)")
        << "Datei 03.2016.rox, Zeile 4" << only("6 Felder");
    // The number is the line a text editor shows: the leading lines and the
    // blank and skipped ones count.
    QTest::newRow("four fields on day 4 are line 7")
        << "03.2016" << QStringList{Day("a"), "", "0,Frei,  ,,,,", "0,N,abcdefgh,p"} << crlf << 1
        << QStringLiteral("Listenindex außerhalb des gültigen Bereichs (4)")
        << "Datei 03.2016.rox, Zeile 7" << only("4 Felder");
    QTest::newRow("lone CR ends lines as well")
        << "03.2016" << QStringList{"", "", Day("c"), "0,N,abcdefgh,p"} << "\r" << 1
        << QStringLiteral("Listenindex außerhalb des gültigen Bereichs (4)")
        << "Datei 03.2016.rox, Zeile 7" << only("4 Felder");
    QTest::newRow("lone LF ends lines as well")
        << "03.2016" << QStringList{"", Day("c"), "", "nur"} << "\n"
        << 1 << two << "Datei 03.2016.rox, Zeile 7" << only("1 Feld");
    QTest::newRow("a name with blanks and umlauts is named as it is")
        << "März 03.2016" << QStringList{"0,x"} << crlf << 0 << two
        << "Datei März 03.2016.rox, Zeile 4" << only("2 Felder");
    // The quote takes the rest of the line into the shift.
    QTest::newRow("a quote never closed swallows the fields after it")
        << "03.2016" << QStringList{"0,\"Früh,06:00-14:00;480,0:30,A,8,b"} << crlf << 0 << two
        << "Datei 03.2016.rox, Zeile 4"
        << only("2 Felder") + " Ein Anführungszeichen darin wird nicht geschlossen; alles danach "
                              "ist ein einziges Feld.";
    QTest::newRow("five fields for a day that does not exist are skipped")
        << "04.2016" << (QStringList{Day("a")} + QStringList(29, "") << "0,N,abcdefgh,p,t") << crlf
        << 1 << QString() << QString() << QString();
    QTest::newRow("five fields with a blank field 2 are skipped")
        << "03.2016" << QStringList{"0,N,,p,t", Day("a")} << crlf << 2 << QString() << QString()
        << QString();
}

void tst_MonthFiles::listIndexErrorKeepsEarlierEntries()
{
    QFETCH(QString, baseName);
    QFETCH(QStringList, dayLines);
    QFETCH(QString, lineBreak);
    QFETCH(int, handedOver);
    QFETCH(QString, error);
    QFETCH(QString, where);
    QFETCH(QString, cause);

    TFolder folder;
    // The appended day line shows whether the read went on: where an error is expected it must not
    // arrive, and in a skipped case it is read like the rest.
    folder.Write(baseName + ".rox",
                 Utf8Bom(MonthText(dayLines + QStringList{Day("danach")}, lineBreak)));
    QString got;
    const QStringList entries = ReadAll(folder.Path(), &got);
    // Without an expected error the whole message must be empty; putting the parts together would
    // otherwise leave a line break and a period to compare with.
    QCOMPARE(got, error.isEmpty() ? QString() : error + u'\n' + where + ".\n" + cause);
    QCOMPARE(entries.size(), handedOver);
}

// Each kind names an obstacle that the test sets up under 05.2016.rox, and the reason is the end
// of the message that follows the path.
void tst_MonthFiles::fileOpenErrorNamesPathAndReason_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("subfolder named like a month file")
        << "folder"
        << "Der Name bezeichnet ein Verzeichnis, keine Datei";
    QTest::newRow("dangling symbolic link") << "dangling"
                                            << "Das System kann die angegebene Datei nicht finden";
    // Following a link that points to itself fails for root as well, so this row does not depend
    // on which user runs the tests.
    QTest::newRow("symbolic link loop, unreadable even for root")
        << "loop"
        << "Zu viele Ebenen symbolischer Verknüpfungen";
    // Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does
    // here, so a reader that opened it in the plain way would hang the test instead of failing it.
    QTest::newRow("FIFO does not block") << "fifo"
                                         << "Der Name bezeichnet keine gewöhnliche Datei";
    // The day line comes on top of a full limit's worth of x, so the file is larger than allowed.
    // This reason ends with a period, unlike the others, and is compared with it.
    QTest::newRow("a file far larger than a month file is not read")
        << "large"
        << "Die Datei ist zu groß für eine Monatsdatei (mehr als 1 MiB).";
    // Reading a process's memory where nothing is mapped fails with an I/O
    // error, for root as well: the same answer a failing disk gives.
    QTest::newRow("an I/O error while the file is read")
        << "io"
        << "Die Anforderung konnte wegen eines E/A-Gerätefehlers nicht ausgeführt werden";
}

void tst_MonthFiles::fileOpenErrorNamesPathAndReason()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    TFolder folder;
    folder.Write("03.2016.rox", Utf8(MonthText({Day("a"), Day("b")})));
    const QString bad = folder.Dir.filePath("05.2016.rox");
    // The system calls below take bytes, so the path is converted the way Qt encodes file names.
    const QByteArray native = QFile::encodeName(bad);
    // Link targets are relative and resolve in the link's own folder: nirgendwo.rox does not exist
    // there, and 05.2016.rox leads back to the link itself.
    if (kind == "folder")
        QVERIFY(QDir().mkdir(bad));
    else if (kind == "dangling")
        QCOMPARE(::symlink("nirgendwo.rox", native.constData()), 0);
    else if (kind == "loop")
        QCOMPARE(::symlink("05.2016.rox", native.constData()), 0);
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
    else if (kind == "large")
        folder.Write("05.2016.rox",
                     Utf8(MonthText({Day("a")})) + QByteArray(MonthFileSizeLimit, 'x'));
    else if (kind == "io") {
        // The file exists only where a Linux-style /proc is mounted, so the row is skipped
        // elsewhere rather than failed.
        if (!QFileInfo::exists(QStringLiteral("/proc/self/mem")))
            QSKIP("no /proc/self/mem to read from");
        QCOMPARE(::symlink("/proc/self/mem", native.constData()), 0);
    }

    QString error;
    const QStringList entries = ReadAll(folder.Path(), &error);
    // Both values go in with one call of arg, so a percent sign in the temporary path cannot be
    // taken for the next placeholder.
    QCOMPARE(error, QStringLiteral("Datei %1 kann nicht geöffnet werden. %2").arg(bad, reason));
    // The good file's entries are handed over when it is listed first.
    const bool goodFirst = folder.ListingOrder().first() == "03.2016.rox";
    // Two entries or none, nothing in between: the good file is handed over whole if it is listed
    // first and not at all if the bad one is.
    QCOMPARE(entries.size(), goodFirst ? 2 : 0);
}

// Files are read several at once; what the receiver sees must still be what
// reading one listed file after the other shows, up to the first error.
void tst_MonthFiles::manyFilesAreHandedOnInListingOrder_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("broken"); // -1 for none
    QTest::addColumn<QString>("kind");

    QTest::newRow("60 files, none broken") << 60 << -1 << QString();
    QTest::newRow("one file") << 1 << -1 << QString();
    QTest::newRow("a short line in the first file") << 60 << 0 << "line";
    // The index counts places in the listing, not months: 23 breaks the file listed 24th, whatever
    // its name.
    QTest::newRow("a short line in a middle file") << 60 << 23 << "line";
    QTest::newRow("a short line in the last file") << 60 << 59 << "line";
    QTest::newRow("a subfolder in the middle") << 60 << 31 << "folder";
}

// Builds the expectation by reading the files one after the other in listing order and then checks
// the callback read and the table read against it.
void tst_MonthFiles::manyFilesAreHandedOnInListingOrder()
{
    QFETCH(int, files);
    QFETCH(int, broken);
    QFETCH(QString, kind);

    TFolder folder;
    // Sixty files run from 01.2000 to 12.2004: file 23 is month 12 of 2001. Its number is the
    // shift in its three entries, so an entry shows which file it came from.
    for (int i = 0; i < files; ++i) {
        const QString name =
            QStringLiteral("%1.%2.rox").arg(i % 12 + 1, 2, 10, QChar(u'0')).arg(2000 + i / 12);
        const QString tag = QString::number(i);
        folder.Write(name, Utf8(MonthText({Day(tag, "eins"), Day(tag, "zwei"), Day(tag, "drei")})));
    }
    // The broken one counts by the listing order, which the file system sets.
    const QStringList order = folder.ListingOrder();
    if (broken >= 0) {
        const QString path = folder.Dir.filePath(order[broken]);
        // The good file has to go first, since mkdir would fail on a name that is taken.
        QVERIFY(QFile::remove(path));
        // In the broken text kaputt is a complete entry and must still be handed over. The short
        // line after it stops the read, so danach must not appear.
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        else
            folder.Write(order[broken], Utf8(MonthText({Day("kaputt"), "0,x", Day("danach")})));
    }

    QStringList expected;
    QString expectedError;
    // The reference: one file at a time, up to the first error. Entries a file gave before its
    // error stay in the expectation, as the real read must hand them over too.
    for (const QString &name : order) {
        QFile file(folder.Dir.filePath(name));
        try {
            // A subfolder cannot be opened, which ends the loop at the right place. The text of
            // this error is not compared; the check for the folder kind below has its own wording.
            if (!file.open(QIODevice::ReadOnly))
                throw EFOpenError(name);
            ReadMonthFileContent(
                file.readAll(), name, [&](const TPlanEntry &e) { expected << Joined(e); },
                German());
        } catch (const ERpxError &e) {
            expectedError = e.Message();
            break;
        }
    }

    QString error;
    const QStringList entries = ReadAll(folder.Path(), &error);
    QCOMPARE(entries, expected);
    QString tableError;
    QCOMPARE(ReadAllIntoTable(folder.Path(), &tableError), expected);
    // The table read must stop at the same file with the same words, not just with the same
    // entries.
    QCOMPARE(tableError, error);
    QCOMPARE(error.isEmpty(), broken < 0);
    // Left out when a file is broken, because the two list helpers let the error pass and the test
    // would end with an exception.
    if (broken < 0)
        QCOMPARE(ListedFromFolder(folder.Path()), ListedAsTheWindowSortsThem(folder.Path()));
    if (kind == "line")
        QCOMPARE(error, expectedError);
    if (kind == "folder")
        // One sentence that names the subfolder by its path, and no line below.
        QCOMPARE(error, QStringLiteral("Datei %1 kann nicht geöffnet werden. Der Name bezeichnet "
                                       "ein Verzeichnis, keine Datei")
                            .arg(QDir(folder.Path()).filePath(order[broken])));
}

// Rows for notes on whole files, on days and on absent months. The entry count shows that a note
// accompanies the read and does not stop it.
void tst_MonthFiles::notesSayWhatWasPassedOverOrChanged_data()
{
    QTest::addColumn<TFiles>("files");
    QTest::addColumn<QStringList>("notes"); // in the order of the list
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("fails");

    const QString line = "0,N,abcdefgh,p,t,s,b";
    QTest::newRow("a filled line for a day February 2016 does not have")
        << TFiles{{"02.2016.rox", Utf8(MonthText(QStringList(30, line)))}}
        << QStringList{"Datei 02.2016.rox, Zeile 33: Einen 30. Tag hat dieser Monat nicht; die "
                       "Zeile wurde übergangen."}
        << 29 << false;
    QTest::newRow("blank lines past the month's end give no note")
        << TFiles{{"02.2016.rox", Utf8(MonthText(QStringList{line} + QStringList(33, "")))}}
        << QStringList{} << 1 << false;
    // Three filled lines, one note: the file is passed over as a whole and its lines are not
    // reported one by one.
    QTest::newRow("a name that reads as no month: one note for the file")
        << TFiles{{"notizen.rox", Utf8(MonthText({line, line, line}))}}
        << QStringList{"Datei notizen.rox: Der Dateiname nennt keinen Monat; die Datei wurde "
                       "übergangen."}
        << 0 << false;
    QTest::newRow("bytes that do not decode after a UTF-8 mark")
        << TFiles{{"03.2016.rox", Utf8Bom(MonthText({line})) + "0,N,abcdefgh,p,t,s,b\xFF\r\n"}}
        << QStringList{"Datei 03.2016.rox, Zeile 5: Zeichen, die sich nicht lesen ließen, wurden "
                       "durch „\uFFFD“ ersetzt."}
        << 2 << false;
    // Field 2 is blank, so the line gives no entry, and a damaged character nobody gets to see is
    // not noted.
    QTest::newRow("replaced bytes in a line without an entry give no note")
        << TFiles{{"03.2016.rox", Utf8Bom(MonthText({line})) + "0,\xFF,,,,\r\n"}} << QStringList{}
        << 1 << false;
    // Gaps are counted between the earliest and the latest month that has a file; the step from 12
    // to 01 has to raise the year.
    QTest::newRow("months without a file, across a year's end")
        << TFiles{{"11.2015.rox", Utf8(MonthText({line}))},
                  {"02.2016.rox", Utf8(MonthText({line}))}}
        << QStringList{"Für 12.2015 gibt es keine Monatsdatei.",
                       "Für 01.2016 gibt es keine Monatsdatei."}
        << 2 << false;
    // What counts is that a file for the month exists, not that it yields entries.
    QTest::newRow("an empty month file is no gap")
        << TFiles{{"01.2016.rox", Utf8(MonthText({line}))},
                  {"02.2016.rox", Utf8(MonthText({}))},
                  {"03.2016.rox", Utf8(MonthText({line}))}}
        << QStringList{} << 2 << false;
    // The entry count of -1 is never compared: whether 01.2016 is handed over depends on which
    // file is listed first. No note names 02.2016, since after an error it is unknown which months
    // would have been read.
    QTest::newRow("after a reading error no month counts as missing")
        << TFiles{{"01.2016.rox", Utf8(MonthText({line}))},
                  {"03.2016.rox", Utf8(MonthText({"0,x"}))}}
        << QStringList{} << -1 << true;
}

void tst_MonthFiles::notesSayWhatWasPassedOverOrChanged()
{
    QFETCH(TFiles, files);
    QFETCH(QStringList, notes);
    QFETCH(int, entries);
    QFETCH(bool, fails);
    TFolder folder;
    for (const auto &[name, bytes] : files)
        folder.Write(name, bytes);

    // Both ways of reading note the same.
    for (const bool intoTable : {false, true}) {
        // Fresh for each pass, so that the second way of reading is not judged by notes of the
        // first.
        QStringList got;
        const TReadingNoteReceiver note = [&got](const TReadingNote &n) { got << n.Text(); };
        qsizetype count = 0;
        QString error;
        try {
            if (intoTable) {
                TPlanEntryTable table;
                ReadMonthFiles(folder.Path(), table, German(), note);
                count = table.Count();
            } else {
                ReadMonthFiles(
                    folder.Path(), [&count](const TPlanEntry &) { ++count; }, German(), note);
            }
        } catch (const ERpxError &e) {
            error = e.Message();
        }
        QCOMPARE(!error.isEmpty(), fails);
        // After an error the number of entries depends on the listing order, so it is checked only
        // for reads that finish.
        if (!fails)
            QCOMPARE(count, qsizetype(entries));
        QCOMPARE(got, notes);
    }
}

// With a slash as separator 03.2016 is no month, so the file gives nothing. An exception is not
// caught here and would fail the test: the wrong separator must not be an error.
void tst_MonthFiles::otherDateSeparatorYieldsNothing()
{
    TFolder folder;
    folder.Write("03.2016.rox", Utf8(MonthText({Day("Früh")})));
    TRegionalSettings us;
    us.DateSeparator = u'/';
    us.ShortDatePattern = QStringLiteral("M/d/yyyy");
    int count = 0;
    ReadMonthFiles(
        folder.Path(), [&](const TPlanEntry &) { ++count; }, us);
    QCOMPARE(count, 0);
}

void tst_MonthFiles::namesWithUmlautsBlanksAndQuotes()
{
    QTemporaryDir root;
    const QString path = root.path() + QStringLiteral("/Müller \"Schicht\" 'A'/");
    QVERIFY(QDir().mkpath(path));
    TestFiles::Write(path + "03.2016.rox", Utf8(MonthText({Day("Früh")})));
    QCOMPARE(ReadAll(path).size(), 1);
    // The same folder without its final slash. The reader has to join folder and file name
    // correctly in both cases.
    QCOMPARE(ReadAll(path.chopped(1)).size(), 1);
}

// Rows for what decoding reports besides the text: the line where a NUL cut it short, UTF-16
// recognised without a mark, and characters that are none. The enumerators are carried as int and
// converted the same way in the test.
void tst_MonthFiles::decodingFindsWhatItCannotKeep_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("cutLine"); // 0: not cut short
    QTest::addColumn<int>("utf16");   // TDecodeFindings::TUtf16Shape
    QTest::addColumn<int>("undefined");

    const int none = TDecodeFindings::NotUtf16;
    const int noneUndefined = TDecodeFindings::NoneUndefined;
    QStringEncoder le(QStringConverter::Utf16LE);
    QStringEncoder be(QStringConverter::Utf16BE);
    const QString head = MonthText({Day("Früh")});

    QTest::newRow("a NUL inside a line") << QByteArray("a\nb\0c", 5) << 2 << none << noneUndefined;
    QTest::newRow("a NUL at the start of a line")
        << QByteArray("a\r\n\0c", 5) << 2 << none << noneUndefined;
    QTest::newRow("a NUL at the start of the file")
        << QByteArray("\0abc", 4) << 1 << none << noneUndefined;
    // Nothing but NULs follows, so no text was lost and the file does not count as cut short.
    QTest::newRow("only NULs behind the NUL")
        << QByteArray("a\n\0\0\0", 5) << 0 << none << noneUndefined;
    QTest::newRow("a NUL as the last byte") << QByteArray("a\n\0", 3) << 0 << none << noneUndefined;
    QTest::newRow("a NUL in Windows-1252 text is no UTF-16")
        << QByteArray("Kopf\r\n\xe4rger\0rest", 16) << 2 << none << noneUndefined;
    QTest::newRow("UTF-16 LE without a mark")
        << QByteArray(le(head)) << 1 << int(TDecodeFindings::Utf16LE) << noneUndefined;
    QTest::newRow("UTF-16 BE without a mark")
        << QByteArray(be(head)) << 1 << int(TDecodeFindings::Utf16BE) << noneUndefined;
    // The euro sign and the dash have the high byte 0x20, so their bytes hold no zero. The first
    // one comes with the blank between them, and the shape must still be recognised.
    QTest::newRow("UTF-16 LE without a mark, with a euro sign and a dash")
        << QByteArray(le(QStringLiteral("€ – ") + head)) << 1 << int(TDecodeFindings::Utf16LE)
        << noneUndefined;
    QTest::newRow("a NUL after a UTF-16 mark")
        << QByteArray("\xFF\xFEx\x00\n\x00\x00\x00y\x00", 10) << 2 << none << noneUndefined;
    QTest::newRow("a NUL after a UTF-8 mark")
        << QByteArray("\xEF\xBB\xBFx\0y", 6) << 1 << none << noneUndefined;
    // The bytes 00 D8 are the unit D800, the first half of a pair, but y follows instead of a
    // second half. The text goes on, so this is not a cut.
    QTest::newRow("a lone surrogate after a UTF-16 mark")
        << QByteArray("\xFF\xFEx\x00\x00\xD8y\x00", 8) << 0 << none
        << int(TDecodeFindings::LoneSurrogates);
    QTest::newRow("a lone low surrogate, big-endian")
        << QByteArray("\xFE\xFF\x00x\xDC\x00\x00y", 8) << 0 << none
        << int(TDecodeFindings::LoneSurrogates);
    // The units D83D and DE00 together are U+1F600, so neither half is reported.
    QTest::newRow("a surrogate pair is one character")
        << QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6) << 0 << none << noneUndefined;
    // These five bytes have no character in Windows-1252. The conversion to quint8 keeps the row
    // name at two digits, since a negative char would be widened with its sign.
    for (const char byte : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'})
        QTest::addRow("the undefined Windows-1252 byte 0x%02X", quint8(byte))
            << QByteArray("Tr") + byte + "ger" << 0 << none << int(TDecodeFindings::UndefinedBytes);
    QTest::newRow("a defined byte of the page")
        << QByteArray("\x80 \x8E") << 0 << none << noneUndefined;
    // C2 81 is valid UTF-8 for U+0081, so the file is not read as Windows-1252 and the finding for
    // undefined bytes does not apply.
    QTest::newRow("U+0081 written in UTF-8 is a character of the file")
        << QByteArray("a\xC2\x81") << 0 << none << noneUndefined;
}

void tst_MonthFiles::decodingFindsWhatItCannotKeep()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, cutLine);
    QFETCH(int, utf16);
    QFETCH(int, undefined);

    TDecodeFindings findings;
    const QString text = DecodeMonthFileText(bytes, &findings);
    // What the decoding finds leaves the text as it was.
    QCOMPARE(text, DecodeMonthFileText(bytes));
    // The flag and the line go together: lines count from 1, so 0 stands for a text that was not
    // cut.
    QCOMPARE(findings.CutShort, cutLine > 0);
    QCOMPARE(findings.CutLine, cutLine);
    QCOMPARE(int(findings.Utf16WithoutMark), utf16);
    QCOMPARE(int(findings.Undefined), undefined);
}

// Rows for lines that give an entry which is probably not what was meant. The entry is listed next
// to the note because a note must not change what is read.
void tst_MonthFiles::linesReadOtherThanMeantAreNoted_data()
{
    QTest::addColumn<QByteArray>("bytes"); // of 03.2016.rox
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("notes");

    const auto at = [](int line) {
        return QStringLiteral("Datei 03.2016.rox, Zeile %1: ").arg(line);
    };
    // These lambdas hold the exact wording of the notes. A changed text in the program has to be
    // changed here as well, or the rows that use it fail.
    const QString openQuote = QStringLiteral("Ein Anführungszeichen wird nicht geschlossen; die "
                                             "Felder des Eintrags sind vermutlich anders gelesen "
                                             "als gemeint.");
    const QString withoutComma = QStringLiteral("Ein Feld folgt ohne Komma auf das vorige (nach "
                                                "einem Leerzeichen oder einem Anführungszeichen); "
                                                "die Spalten danach sind verschoben.");
    const auto fields = [](int count) {
        return QStringLiteral("Die Zeile hat %1 Felder, ein Eintrag hat sieben; die Spalten sind "
                              "vermutlich verschoben (ein Leerzeichen außerhalb von "
                              "Anführungszeichen oder Text direkt nach einem Anführungszeichen "
                              "beginnt ein neues Feld).")
            .arg(count);
    };
    const auto cut = [](const QString &kept, const QString &cutOff) {
        return QStringLiteral("Die Dienstzeit endet mitten in einer Uhrzeit: übernommen wurde "
                              "„%1“, abgeschnitten „%2“ (von der Dienstzeit werden immer die "
                              "letzten vier Zeichen abgeschnitten).")
            .arg(kept, cutOff);
    };
    const auto file = [](const QStringList &lines) { return Utf8Bom(MonthText(lines)); };

    QTest::newRow("a day line as the old program writes it: no note")
        << file({Day("Früh", "Grüße")})
        << QStringList{"2016-03-01|Früh|06:00-14:00|0:30|Station 3|7,5|Grüße"} << QStringList{};
    // The open quote takes the comma into the remark, but it began in the last field, so there are
    // still seven fields and just the quote is noted.
    QTest::newRow("a quote never closed in the remark")
        << file({"0,N,abcdefgh,p,t,s,\"offen, bis zum Ende"})
        << QStringList{"2016-03-01|N|abcd|p|t|s|offen, bis zum Ende"}
        << QStringList{at(4) + openQuote};
    // The quoted field runs to the quote before the 8 and takes the comma in. The 8 follows
    // without a comma and starts a new field, and the last quote opens one that is empty and never
    // closed. That makes seven fields again, so the count alone would not show the shift.
    QTest::newRow("a closing quote and a comma swapped")
        << file({"0,Früh,\"06:00-14:00;480\",0:30,\"Station 3,\"8\","})
        << QStringList{"2016-03-01|Früh|06:00-14:00|0:30|Station 3,|8\"|"}
        << QStringList{at(4) + openQuote, at(4) + withoutComma};
    // The open quote is in field 7, which no cell uses. It does not alter the entry, so only the
    // number of fields is noted.
    QTest::newRow("a quote opened in an ignored field is only an eighth field")
        << file({"0,N,abcdefgh,p,t,s,b,\"offen"}) << QStringList{"2016-03-01|N|abcd|p|t|s|b"}
        << QStringList{at(4) + fields(8)};
    // xx becomes field 2 and, shorter than four characters, leaves an empty working time. The real
    // one moves to the pause cell with its suffix still on.
    QTest::newRow("text after a closing quote moves the columns")
        << file({"0,\"Spät\"xx,\"14:00-22:00;480\",0:30,A,8,b"})
        << QStringList{"2016-03-01|Spät||14:00-22:00;480|0:30|A|8"}
        << QStringList{at(4) + fields(8)};
    QTest::newRow("a blank in an unquoted shift moves the columns")
        << file({"", "0,Früh Dienst,06:00-14:00;480,0:30,Station,8,"})
        << QStringList{"2016-03-02|Früh|Di|06:00-14:00;480|0:30|Station|8"}
        << QStringList{at(5) + fields(8)};
    QTest::newRow("a trailing comma is an eighth field")
        << file({"0,N,abcdefgh,p,t,s,b,"}) << QStringList{"2016-03-01|N|abcd|p|t|s|b"}
        << QStringList{at(4) + fields(8)};
    // The cut takes the last four characters whatever they are: 06:00-14:00 splits into 06:00-1
    // and 4:00, in the middle of a time, and that is what sets off the note.
    QTest::newRow("a working time without its suffix")
        << file({"0,N,06:00-14:00,p,t,s,b"}) << QStringList{"2016-03-01|N|06:00-1|p|t|s|b"}
        << QStringList{at(4) + cut("06:00-1", "4:00")};
    // The suffix ;60 is only three characters long, so the cut also takes the last 0 of 14:00.
    QTest::newRow("a working time with a suffix one short")
        << file({"0,N,\"06:00-14:00;60\",p,t,s,b"})
        << QStringList{"2016-03-01|N|06:00-14:0|p|t|s|b"}
        << QStringList{at(4) + cut("06:00-14:0", "0;60")};
    QTest::newRow("a working time of one time without its suffix")
        << file({"0,N,14:00,p,t,s,b"}) << QStringList{"2016-03-01|N|1|p|t|s|b"}
        << QStringList{at(4) + cut("1", "4:00")};
    QTest::newRow("a working time with an hour of one digit kept whole: no note")
        << file({"0,N,\"6:00-9:00;180\",p,t,s,b"}) << QStringList{"2016-03-01|N|6:00-9:00|p|t|s|b"}
        << QStringList{};
    // The four characters cut off are the blank and Uhr. The kept part ends with a whole time, so
    // there is nothing to note.
    QTest::newRow("a working time ending in a word: no note")
        << file({"0,N,\"06:00 - 14:00 Uhr\",p,t,s,b"})
        << QStringList{"2016-03-01|N|06:00 - 14:00|p|t|s|b"} << QStringList{};
    // Nothing is kept, so no time is left that could end halfway. This differs from 14:00 above,
    // where a 1 remains.
    QTest::newRow("a working time of four characters is cut away: no note")
        << file({"0,N,9:00,p,t,s,b"}) << QStringList{"2016-03-01|N||p|t|s|b"} << QStringList{};

    QStringEncoder le(QStringConverter::Utf16LE);
    // The final CR LF is taken off before encoding so that the lone unit D800 and a z can be added
    // to the remark. The last four bytes put the break back.
    QTest::newRow("a lone surrogate in UTF-16 stays, with a note")
        << QByteArray("\xFF\xFE" + QByteArray(le(MonthText({"0,N,abcdefgh,p,t,s,a"}).chopped(2))) +
                      QByteArray("\x00\xD8z\x00\r\x00\n\x00", 8))
        << QStringList{QStringLiteral("2016-03-01|N|abcd|p|t|s|a") + QChar(0xD800) + u'z'}
        << QStringList{at(4) + "Die Zeile enthält ein halbes UTF-16-Zeichen (ein einzelnes "
                               "Surrogat); es wurde so übernommen, ist aber kein Zeichen und "
                               "wird in der Datenbank zu „?“."};
    // Cp1252 writes U+0081 and its like as the byte of the same value. Such a byte on its own is
    // not valid UTF-8, so the file is read as Windows-1252, and the character comes back with the
    // same code.
    for (const char byte : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'})
        QTest::addRow("the undefined Windows-1252 byte 0x%02X stays, with a note", quint8(byte))
            << Cp1252(MonthText({"0,N,abcdefgh,p,t,s,Tr" + QString(QChar(quint8(byte))) + "ger"}))
            << QStringList{"2016-03-01|N|abcd|p|t|s|Tr" + QString(QChar(quint8(byte))) + "ger"}
            << QStringList{at(4) + "Die Zeile enthält ein Byte, das in Windows-1252 kein Zeichen "
                                   "ist (0x81, 0x8D, 0x8F, 0x90 oder 0x9D); es wurde als "
                                   "Steuerzeichen übernommen."};
    QTest::newRow("an undefined byte in a line without an entry gives no note")
        << Cp1252(MonthText({"0,N,abcdefgh,p,t,s,b", QStringLiteral("0,\x81,,,,,")}))
        << QStringList{"2016-03-01|N|abcd|p|t|s|b"} << QStringList{};

    QTest::newRow("a NUL cuts the file short")
        << Utf8Bom(MonthText({Day("Früh")})) + QByteArray(1, '\0') + Utf8(Day("Spät"))
        << QStringList{"2016-03-01|Früh|06:00-14:00|0:30|Station 3|7,5|"}
        << QStringList{at(5) + "Ein NUL-Zeichen beendet hier den Text; was danach in der Datei "
                               "steht, wurde nicht gelesen."};
    QTest::newRow("NULs at the end give no note")
        << Utf8(MonthText({Day("Früh")})) + QByteArray(4, '\0')
        << QStringList{"2016-03-01|Früh|06:00-14:00|0:30|Station 3|7,5|"} << QStringList{};
    QTest::newRow("UTF-16 LE without a mark")
        << QByteArray(le(MonthText({Day("Früh")}))) << QStringList{}
        << QStringList{at(1) + "Die Datei sieht aus wie UTF-16-Text (Little Endian) ohne "
                               "Byte-Order-Mark und wurde nur bis zu ihrem ersten NUL-Byte "
                               "gelesen. Mit einer Byte-Order-Mark (FF FE) am Anfang ließe sie "
                               "sich ganz lesen."};
    QStringEncoder be(QStringConverter::Utf16BE);
    QTest::newRow("UTF-16 BE without a mark")
        << QByteArray(be(MonthText({Day("Früh")}))) << QStringList{}
        << QStringList{at(1) + "Die Datei sieht aus wie UTF-16-Text (Big Endian) ohne "
                               "Byte-Order-Mark und wurde nur bis zu ihrem ersten NUL-Byte "
                               "gelesen. Mit einer Byte-Order-Mark (FE FF) am Anfang ließe sie "
                               "sich ganz lesen."};
}

void tst_MonthFiles::linesReadOtherThanMeantAreNoted()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, notes);
    TFolder folder;
    folder.Write("03.2016.rox", bytes);

    // The entries are what they are without anyone listening for notes.
    QCOMPARE(ReadAll(folder.Path()), entries);
    // The second read passes a note receiver, the one above did not. Its entries must be the same,
    // so listening for notes cannot influence them.
    QStringList got;
    QStringList read;
    ReadMonthFiles(
        folder.Path(), [&read](const TPlanEntry &e) { read << Joined(e); }, German(),
        [&got](const TReadingNote &n) {
            // Each note names its file and a line in it.
            QCOMPARE(n.FileName, QStringLiteral("03.2016.rox"));
            // Lines count from 1. A failed check in this lambda leaves only the lambda, but the
            // test is marked as failed all the same.
            QVERIFY(n.Line >= 1);
            got << n.Text();
        });
    QCOMPARE(read, entries);
    QCOMPARE(got, notes);
}

// Rows for a last byte that is half a UTF-16 unit and for a Ctrl+Z at the end of a file. Both are
// dropped with a note, and the entries must be those of the file without it.
void tst_MonthFiles::aStrayByteAtTheEndIsLeftOutWithANote_data()
{
    QTest::addColumn<QByteArray>("bytes"); // of 03.2016.rox
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("notes"); // all of them, in the order of the list
    QTest::addColumn<int>("strays");        // notes of the kind StrayEndByte

    const QString text = MonthText({Day("Früh", "Grüße"), Day("Spät")});
    const QStringList both{"2016-03-01|Früh|06:00-14:00|0:30|Station 3|7,5|Grüße",
                           "2016-03-02|Spät|06:00-14:00|0:30|Station 3|7,5|"};
    const QString odd = QStringLiteral("Datei 03.2016.rox: Das Byte am Dateiende gehört zu "
                                       "keinem Zeichen und wurde ausgelassen.");
    const QString mark = QStringLiteral("Datei 03.2016.rox: Das Dateiende-Zeichen (Strg+Z) am "
                                        "Ende wurde ausgelassen.");
    const QString ctrlZ(QChar(0x1A));

    // After the mark the bytes are read in pairs, and the x is left without a partner.
    QTest::newRow("an odd last byte after a UTF-16 LE mark")
        << Utf16(text, false) + 'x' << both << QStringList{odd} << 1;
    QTest::newRow("an odd last byte after a UTF-16 BE mark")
        << Utf16(text, true) + 'x' << both << QStringList{odd} << 1;
    // Without the final line break the stray byte follows the last day line directly, and it must
    // not end up in the remark of that line.
    QTest::newRow("an odd last byte of UTF-16 in the last line")
        << Utf16(text.chopped(2), false) + 'x' << both << QStringList{odd} << 1;
    // One byte and not a unit of two, as when a tool that knows nothing of UTF-16 appends it. It
    // gets the note for Ctrl+Z and not the one for an odd byte.
    QTest::newRow("Ctrl+Z appended to UTF-16 as one byte")
        << Utf16(text, false) + '\x1A' << both << QStringList{mark} << 1;
    QTest::newRow("Ctrl+Z at the end of Windows-1252")
        << Cp1252(text) + '\x1A' << both << QStringList{mark} << 1;
    QTest::newRow("Ctrl+Z at the end of UTF-8")
        << Utf8(text) + '\x1A' << both << QStringList{mark} << 1;
    QTest::newRow("Ctrl+Z at the end of UTF-8 after a mark")
        << Utf8Bom(text) + '\x1A' << both << QStringList{mark} << 1;
    QTest::newRow("Ctrl+Z at the end of UTF-16 LE")
        << Utf16(text + ctrlZ, false) << both << QStringList{mark} << 1;
    QTest::newRow("Ctrl+Z at the end of UTF-16 BE")
        << Utf16(text + ctrlZ, true) << both << QStringList{mark} << 1;
    QTest::newRow("Ctrl+Z at the end of the last line")
        << Cp1252(text.chopped(2)) + '\x1A' << both << QStringList{mark} << 1;
    // The NULs at the end are passed over first, so the Ctrl+Z in front of them still counts as
    // the end of the file.
    QTest::newRow("Ctrl+Z before NULs at the end")
        << Utf8(text) + QByteArray("\x1A\0\0", 3) << both << QStringList{mark} << 1;
    // The one case with two stray notes. The odd byte comes after the Ctrl+Z and must not keep it
    // from being recognised as the last character.
    QTest::newRow("Ctrl+Z of UTF-16 and an odd byte after it")
        << Utf16(text + ctrlZ, false) + 'x' << both << QStringList{mark, odd} << 2;

    // A Ctrl+Z inside the text is a character of a line: in quotes it stays.
    const QString middle =
        MonthText({"0,\"N\",\"abcdefgh\",\"p\",\"t" + ctrlZ + "u\",\"s\",\"b\"", Day("Spät")});
    const QStringList kept{"2016-03-01|N|abcd|p|t" + ctrlZ + "u|s|b",
                           "2016-03-02|Spät|06:00-14:00|0:30|Station 3|7,5|"};
    QTest::newRow("Ctrl+Z in the middle of the file stays")
        << Utf8(middle) << kept << QStringList{} << 0;
    QTest::newRow("Ctrl+Z in the middle and at the end: only the last is left out")
        << Utf8(middle) + '\x1A' << kept << QStringList{mark} << 1;
    QStringEncoder le(QStringConverter::Utf16LE);
    // Without a mark the file is read as single bytes and stops at its first zero byte, so the odd
    // length is not reported in addition.
    QTest::newRow("an odd last byte of UTF-16 without a mark: read to its first NUL")
        << QByteArray(le(text)) + 'x' << QStringList{}
        << QStringList{"Datei 03.2016.rox, Zeile 1: Die Datei sieht aus wie UTF-16-Text (Little "
                       "Endian) ohne Byte-Order-Mark und wurde nur bis zu ihrem ersten NUL-Byte "
                       "gelesen. Mit einer Byte-Order-Mark (FF FE) am Anfang ließe sie sich ganz "
                       "lesen."}
        << 0;
    QTest::newRow("an odd last byte behind a NUL of UTF-16: only the NUL is noted")
        << Utf16(MonthText({Day("Früh", "Grüße")}), false) + QByteArray("\0\0y\0x", 5)
        << both.mid(0, 1)
        << QStringList{"Datei 03.2016.rox, Zeile 5: Ein NUL-Zeichen beendet hier den Text; was "
                       "danach in der Datei steht, wurde nicht gelesen."}
        << 0;
}

void tst_MonthFiles::aStrayByteAtTheEndIsLeftOutWithANote()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, notes);
    QFETCH(int, strays);
    TFolder folder;
    folder.Write("03.2016.rox", bytes);

    QString error;
    QCOMPARE(ReadAll(folder.Path(), &error), entries);
    QCOMPARE(error, QString());
    QStringList got;
    int gotStrays = 0;
    // The entries were checked above; this read only collects the notes.
    ReadMonthFiles(
        folder.Path(), [](const TPlanEntry &) {}, German(),
        [&](const TReadingNote &n) {
            got << n.Text();
            if (n.Kind == TReadingNote::StrayEndByte) {
                // A note on the whole file: it names the file and no line.
                QCOMPARE(n.FileName, QStringLiteral("03.2016.rox"));
                QCOMPARE(n.Line, 0);
                ++gotStrays;
            }
        });
    QCOMPARE(got, notes);
    QCOMPARE(gotStrays, strays);
}

void tst_MonthFiles::notesComeInTheOrderOfTheList()
{
    // Written in an order of their own; the file system lists them in yet
    // another. The notes follow the months, a name without one first.
    TFolder folder;
    // A working time without its suffix, so a line like this gives a note of its own when it
    // belongs to a day that exists.
    const QString nineDays = QStringLiteral("0,N,06:00-14:00,p,t,s,b");
    folder.Write("12.2016.rox", Utf8(MonthText({"", nineDays})));
    folder.Write("notizen.rox", Utf8(MonthText({Day("x")})));
    folder.Write("06.2016.rox", Utf8(MonthText({nineDays, "", "", nineDays})));
    folder.Write("09.2016.rox", Utf8(MonthText(QStringList(30, Day("x")) << nineDays)));
    const auto cut = [](const QString &file, int line) {
        return QStringLiteral("Datei %1, Zeile %2: Die Dienstzeit endet mitten in einer Uhrzeit: "
                              "übernommen wurde „06:00-1“, abgeschnitten „4:00“ (von der "
                              "Dienstzeit werden immer die letzten vier Zeichen abgeschnitten).")
            .arg(file)
            .arg(line);
    };
    // Notes on absent months stand between those of the files around them, as 07 and 08 do between
    // 06 and 09, and within a file the notes follow the lines.
    const QStringList expected{
        "Datei notizen.rox: Der Dateiname nennt keinen Monat; die Datei wurde übergangen.",
        cut("06.2016.rox", 4),
        cut("06.2016.rox", 7),
        "Für 07.2016 gibt es keine Monatsdatei.",
        "Für 08.2016 gibt es keine Monatsdatei.",
        "Datei 09.2016.rox, Zeile 34: Einen 31. Tag hat dieser Monat nicht; die Zeile wurde "
        "übergangen.",
        "Für 10.2016 gibt es keine Monatsdatei.",
        "Für 11.2016 gibt es keine Monatsdatei.",
        cut("12.2016.rox", 5),
    };
    for (const bool intoTable : {false, true}) {
        QStringList got;
        const TReadingNoteReceiver note = [&got](const TReadingNote &n) { got << n.Text(); };
        if (intoTable) {
            TPlanEntryTable table;
            ReadMonthFiles(folder.Path(), table, German(), note);
        } else {
            ReadMonthFiles(
                folder.Path(), [](const TPlanEntry &) {}, German(), note);
        }
        QCOMPARE(got, expected);
    }

    // A reading error stops the notes of the months after it, but those of
    // the files read before it come, in the same order.
    folder.Write("10.2016.rox", Utf8(MonthText({"0,x"})));
    // Which files are read before the broken one depends on the listing, so the notes cannot be
    // listed in full here. The checks below ask only that each is an expected one and that their
    // order is kept.
    QStringList got;
    QString error;
    try {
        ReadMonthFiles(
            folder.Path(), [](const TPlanEntry &) {}, German(),
            [&got](const TReadingNote &n) { got << n.Text(); });
    } catch (const EListError &e) {
        error = e.Message();
    }
    QVERIFY(!error.isEmpty());
    for (const QString &note : std::as_const(got))
        QVERIFY2(expected.contains(note), qPrintable(note));
    // Reduces the full list to the notes that came. Equality then proves the order, and that none
    // came twice, since each stands in the expected list once.
    QStringList inOrder = expected;
    inOrder.removeIf([&got](const QString &n) { return !got.contains(n); });
    QCOMPARE(got, inOrder);
}

void tst_MonthFiles::noRightToReadStopsTheRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // %dir: the folder as given, %file: the month file

    QTest::newRow("a folder without the right to read it")
        << "folder"
        << "Das Verzeichnis „%dir“ kann nicht gelesen werden. Zugriff verweigert";
    // Mode 0444 on a folder allows reading the names but not reaching the files behind them, so
    // the error names the file and not the folder.
    QTest::newRow("a folder that may be listed but not entered")
        << "listed"
        << "Datei %file kann nicht geöffnet werden. Zugriff verweigert";
    QTest::newRow("a month file without the right to read it")
        << "file"
        << "Datei %file kann nicht geöffnet werden. Zugriff verweigert";
}

// Takes rights away and reads as a user bound by them. Root passes over such permissions, and the
// read would then simply succeed.
void tst_MonthFiles::noRightToReadStopsTheRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);

    QTemporaryDir parent;
    const QString dir = parent.filePath("Anna");
    QVERIFY(QDir().mkdir(dir));
    const QString file = dir + QStringLiteral("/05.2016.rox");
    TestFiles::Write(file, Utf8(MonthText({Day("Früh")})));
    // QTemporaryDir creates its folder for the owner alone. Another user could not even reach
    // Anna, and the error would come from the wrong folder.
    TestRights::SetMode(parent.path(), 0755);
    if (kind == "folder")
        TestRights::SetMode(dir, 0);
    else if (kind == "listed")
        TestRights::SetMode(dir, 0444);
    else
        TestRights::SetMode(file, 0);
    // Left as it was found, so that the folder can go.
    const auto restore = qScopeGuard([&] { TestRights::SetMode(dir, 0755); });

    QString got;
    QStringList entries;
    {
        // Limited to the inner block, so the checks and the clean-up run with the former rights
        // again.
        const TestRights::TWithoutRights user;
        if (!user.Active())
            QSKIP(qPrintable(user.WhyNot()));
        // Checked under the reduced rights: if the way to the temporary folder is already barred,
        // the row could not show what it is meant to show.
        if (!TestRights::MayEnter(parent.path()))
            QSKIP("the temporary folder lies below one that only root may enter");
        entries = ReadAll(dir + u'/', &got);
    }
    // The placeholders are filled in here because the temporary path is known only at run time. A
    // copy is used because replace changes the string it is called on.
    QCOMPARE(got, QString(error).replace("%dir", dir + u'/').replace("%file", file));
    QCOMPARE(entries, QStringList{});
}

// Nothing here needs a window system, so the application object is a QCoreApplication. The moc
// output is included below because the class with Q_OBJECT is declared in a source file and not in
// a header.
QTEST_GUILESS_MAIN(tst_MonthFiles)
#include "tst_monthfiles.moc"
