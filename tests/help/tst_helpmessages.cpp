// The help page "Meldungen und Fehler" lists every message the window and
// rpx-convert share, word for word as the program shows it, read from the
// compiled help file.
#include "Unit_SQL_Utils.h"
#include "texts/ProgramTexts.h"

#include <QFileInfo>
#include <QHelpEngineCore>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

// The path of the compiled help file comes from the build, so that file has to be built before
// this test runs.
const QString HelpFile = QStringLiteral(RPX_HELP_QCH);
// In a qthelp address the host is the help file's namespace and the first part of the path its
// virtual folder. Both have to match what the help project was compiled with, or fileData() finds
// nothing.
const QUrl MessagesPage(QStringLiteral("qthelp://de.velmora.rpxkonverter/doc/meldungen.html"));
// Where a message names a path, a table, a reason: the page writes "…".
const QString Gap = QStringLiteral("…");

} // namespace

// The page is read once in initTestCase(). Each row then carries one message, built by the
// program's own text functions, and the test looks for it in the page's text. A wording changed on
// one side alone makes its row fail.
class tst_HelpMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pageListsTheMessage_data();
    void pageListsTheMessage();

private:
    // The page as plain text with each run of white space reduced to one space. It is set once and
    // then only read; Qt Test does not run the rows if initTestCase() fails.
    QString FPageText;
};

void tst_HelpMessages::initTestCase()
{
    QVERIFY2(QFileInfo(HelpFile).isFile(), qPrintable(HelpFile));
    QTemporaryDir dir;
    // The engine is declared after the folder and so destroyed before it: the collection is closed
    // by the time the folder is removed.
    QHelpEngineCore engine(dir.filePath(QStringLiteral("collection.qhc")));
    engine.setReadOnly(false); // the collection is made here
    QVERIFY(engine.setupData());
    QVERIFY2(engine.registerDocumentation(QFileInfo(HelpFile).absoluteFilePath()),
             qPrintable(engine.error()));
    // fileData() reports a page it does not hold by an empty array, not by an error, hence the
    // check that follows.
    const QByteArray html = engine.fileData(MessagesPage);
    QVERIFY2(!html.isEmpty(), "the help file holds the page");
    QTextDocument document;
    // Going through QTextDocument drops the tags and resolves the entities, so a message matches
    // even where the page sets part of it in bold or writes a character as an entity.
    document.setHtml(QString::fromUtf8(html));
    QCOMPARE(document.metaInformation(QTextDocument::DocumentTitle),
             QStringLiteral("Meldungen und Fehler"));
    FPageText = document.toPlainText().simplified();
}

void tst_HelpMessages::pageListsTheMessage_data()
{
    QTest::addColumn<QString>("message");

    QTest::newRow("no entries") << EntryCountText(0);
    QTest::newRow("choose the folder first") << ChooseFolderFirstText();
    QTest::newRow("the confirmation") << TransferConfirmationText();
    QTest::newRow("transfer done") << TransferDoneText();
    QTest::newRow("transfer failed") << TransferFailedText();
    // Gap takes the place of both variable parts, so the finished text has "…" exactly where the
    // page does.
    QTest::newRow("file cannot be opened") << FileOpenErrorText(Gap, Gap);
    // The line break between the two parts becomes a space when the message is simplified, so the
    // page may show them on one line or on two.
    QTest::newRow("list index, with file and line")
        << ListIndexErrorText(4) + u'\n' + MonthFileLocationText(QStringLiteral("03.2016.rox"), 7);
    QTest::newRow("list index, with file, line and cause") << ReadingErrorText(
        ListIndexErrorText(4), MonthFileLocationText(QStringLiteral("03.2016.rox"), 7),
        ListIndexCauseText(4, false));
    QTest::newRow("list index, a quote never closed") << ListIndexCauseText(2, true);
    QTest::newRow("list index, in one of several folders") << InFolderText(
        QStringLiteral("Anna"), MonthFileLocationText(QStringLiteral("06.2016.rox"), 4));
    QTest::newRow("a folder that cannot be read") << FolderReadErrorText(Gap, Gap);
    QTest::newRow("check of nothing") << NothingToCheckText(Gap);
    QTest::newRow("a month from two files") << MonthFromTwoFilesNoteText(
        QStringLiteral("03.2016"), {QStringLiteral("03.2016.rox"), QStringLiteral("3.2016.rox")});
    QTest::newRow("a month file of 0 bytes")
        << EmptyMonthFileNoteText(QStringLiteral("03.2016.rox"));
    QTest::newRow("an odd byte at a file's end")
        << OddEndByteNoteText(QStringLiteral("03.2016.rox"));
    QTest::newRow("Ctrl+Z at a file's end") << EndOfFileMarkNoteText(QStringLiteral("03.2016.rox"));
    // Covers the faults from 0 up to Other, which relies on Other being the last value and on the
    // values having no holes. A fault added after Other would get no row.
    for (int fault = 0; fault <= int(TDatabaseFault::Other); ++fault) {
        QTest::addRow("database fault %d", fault) << DatabaseFaultText(TDatabaseFault(fault), Gap);
    }
    QTest::newRow("missing table") << MissingTableText(Gap, QStringLiteral("tab_plan"));
    QTest::newRow("missing column")
        << MissingColumnText(Gap, QStringLiteral("tab_plan"), QStringLiteral("Bemerkung"));
    QTest::newRow("SQLite's own text") << SqliteReportText(5, QStringLiteral("database is locked"));
    QTest::newRow("nothing written") << NothingWrittenText();
    QTest::newRow("rolled back") << NothingTransferredText();
    QTest::newRow("stopped at an entry")
        << TransferStoppedAtText(2, 7, QStringLiteral("03.05.2016"));
    QTest::newRow("a trial run stopped at an entry")
        << TrialStoppedAtText(2, 7, QStringLiteral("03.05.2016"));
    QTest::newRow("a file too large to be a month file") << MonthFileTooLargeText();
    QTest::newRow("transfer-all stopped and taken back") << BatchStoppedAtText(Gap, Gap);
    QTest::newRow("second transfer, the window's line")
        << AlreadyPresentText(3, 10, UserNameText(QStringLiteral("Anna Muster")));
    QTest::newRow("second transfer, rpx-convert's refusal") << AlreadyPresentText(
        10, 10, UserNameText(QStringLiteral("Mustermann"), QStringLiteral("BN000001")));
    QTest::newRow("an incomplete list, in the question")
        << IncompleteListText(QStringLiteral("03.2016.rox"), 8);
    QTest::newRow("an incomplete list, in the status bar")
        << ListStatusText(3, QStringLiteral("03.2016.rox"), 8, 0);
    QTest::newRow("notes in the status bar") << ListStatusText(137, QString(), 0, 2);
    const QString muster = UserNameText(QStringLiteral("Anna Muster"), QStringLiteral("BN000001"));
    QTest::newRow("inserted for a user") << InsertedForUserText(7, 3, muster);
    QTest::newRow("none inserted for a user") << InsertedForUserText(0, 10, muster);
    QTest::newRow("the proof holds") << ProofHoldsText();
    QTest::newRow("the proof finds entries missing") << ProofMissingText({Gap});
    QTest::newRow("the proof finds entries doubled") << ProofDoubledText({Gap});
    QTest::newRow("no user folders") << NoUserFoldersText(Gap);
    QTest::newRow("a user folder as the data folder") << DataFolderIsUserFolderText(Gap);
    QTest::newRow("a dangling link") << DanglingLinkText(Gap, Gap);
    QTest::newRow("a looping link") << LoopingLinkText(Gap);
    QTest::newRow("one folder twice") << SameFolderTwiceText(Gap, Gap);
    // The line is passed as a number, so Gap cannot be used for it. The 0 is a marker that is then
    // replaced: "Zeile 0" becomes "Zeile …", as the page writes it.
    QTest::newRow("a map not in UTF-8")
        << MapFileNotUtf8Text(Gap, 0).replace(QStringLiteral("Zeile 0"), QStringLiteral("Zeile …"));
    QTest::newRow("cancelled") << HouseholdCancelledText();
    const QString anna = UserNameText(QStringLiteral("Anna Muster"), QStringLiteral("BN000001"));
    QTest::newRow("the target, in the question")
        << TransferTargetText(anna, Gap, 10, QStringLiteral("Anna"));
    QTest::newRow("another folder, in the question")
        << OtherFolderText(QStringLiteral("U1"), anna, QStringLiteral("Anna"));
    QTest::newRow("an empty list, in the question") << EmptyListText();
    QTest::newRow("reading notes, in the question") << ReadingNotesText(5);
    QTest::newRow("the database changed since the question") << DatabaseChangedText(0, 10, 10);
    QTest::newRow("note: no such day") << NoSuchDayNoteText(QStringLiteral("02.2016.rox"), 33, 30);
    QTest::newRow("note: no month") << NameIsNoMonthNoteText(Gap);
    QTest::newRow("note: text replaced") << TextReplacedNoteText(QStringLiteral("03.2016.rox"), 7);
    QTest::newRow("note: a month without a file") << MonthWithoutFileNoteText("04.2016");
    // The file name the notes below share; they differ in the line and in the details.
    const QString file = QStringLiteral("03.2016.rox");
    QTest::newRow("note: cut short by a NUL") << CutShortNoteText(file, 9);
    QTest::newRow("note: UTF-16 LE without a mark") << Utf16WithoutMarkNoteText(file, 1, false);
    QTest::newRow("note: UTF-16 BE without a mark") << Utf16WithoutMarkNoteText(file, 1, true);
    QTest::newRow("note: a quote never closed") << OpenQuoteNoteText(file, 7);
    // The same function serves this row and the next one, which differ in the last number: 8
    // fields here, 7 where a comma is missing.
    QTest::newRow("note: more than seven fields") << ColumnsMovedNoteText(file, 7, 8);
    QTest::newRow("note: a field without a comma") << ColumnsMovedNoteText(file, 7, 7);
    QTest::newRow("note: a working time cut inside a time")
        << DienstzeitCutNoteText(file, 7, QStringLiteral("06:00-1"), QStringLiteral("4:00"));
    QTest::newRow("note: a lone surrogate") << LoneSurrogateNoteText(file, 7);
    QTest::newRow("note: an undefined byte") << UndefinedByteNoteText(file, 7);
    QTest::newRow("backup failed, the file is there")
        << BackupFailedText(Gap) + u'\n' + BackupFileExistsText();
    QTest::newRow("backup failed, the folder is missing")
        << BackupFailedText(Gap) + u'\n' + MissingFolderOfFileText(Gap);
}

// Looks for the message as one unbroken, case-sensitive piece of the page. The message is
// simplified like the page text was; otherwise a line break or a double space in it would prevent
// the match.
void tst_HelpMessages::pageListsTheMessage()
{
    QFETCH(QString, message);
    QVERIFY2(FPageText.contains(message.simplified()), qPrintable(message));
}

// QTEST_MAIN makes a GUI application object, which QTextDocument needs for its fonts.
QTEST_MAIN(tst_HelpMessages)
#include "tst_helpmessages.moc"
