#pragma once

#include <QString>
#include <QStringList>

// The German texts the window and rpx-convert share, kept in one place so
// both say exactly the same.

// "Rotaplex Konverter": the title of the error display, the information
// dialog and the help window.
QString ProgramName();

// "Keine Daten vorhanden", "1 Eintrag", "N Einträge".
QString EntryCountText(qsizetype count);

// The confirmation before a transfer: two sentences with an empty line
// between them (CR LF line breaks, as the message box shows them).
QString TransferConfirmationText();

QString ChooseFolderFirstText();
QString TransferDoneText();
QString TransferFailedText();

// The reader's two errors in their fixed German wording, and the line we
// add below them naming the month file (the label already shows the folder)
// and, for a short day line, the line's number as a text editor counts it.
QString FileOpenErrorText(const QString &path, const QString &reason);
QString ListIndexErrorText(int index);
QString MonthFileLocationText(const QString &fileName);
QString MonthFileLocationText(const QString &fileName, int lineNumber);

// A reading error's message from its parts: the fixed German text, the
// line naming the file (`place`), and below it, when given, the cause.
QString ReadingErrorText(const QString &headline, const QString &place, const QString &cause);
// The place of a reading error when several user folders are read:
// "Ordner „Anna“, Datei 06.2016.rox, Zeile 4".
QString InFolderText(const QString &folder, const QString &place);

// Below the list-index error: what is wrong with the line, which has
// `fields` fields, for a shift worker to mend it; when a quote in it is
// never closed, that follows.
QString ListIndexCauseText(int fields, bool openQuote);

// A user folder whose entries cannot be listed, with the system's reason.
QString FolderReadErrorText(const QString &folder, const QString &reason);

// rpx-convert check of a folder without entries: a check of nothing proves
// nothing.
QString NothingToCheckText(const QString &folder);

// What went wrong with the successor's database, as far as the user can act
// on it. Chosen by SQLite's result code, never by its English text.
enum class TDatabaseFault
{
    Missing,        // no file at the path (our own check before opening)
    CannotOpen,     // SQLITE_CANTOPEN
    Folder,         // a folder at the path (our own check), SQLITE_CANTOPEN_ISDIR
    NotADatabase,   // SQLITE_NOTADB
    Damaged,        // SQLITE_CORRUPT
    InUse,          // SQLITE_BUSY, SQLITE_LOCKED
    ReadOnly,       // SQLITE_READONLY, or the file made read-only since opening
    ReadOnlyFolder, // SQLITE_READONLY_DIRECTORY: no journal can be made beside it
    DiskFull,       // SQLITE_FULL
    IoError,        // SQLITE_IOERR
    OutOfMemory,    // SQLITE_NOMEM
    Changed,        // deleted, moved or replaced since it was opened
    Refused,        // SQLITE_CONSTRAINT
    Interrupted,    // SQLITE_READONLY_ROLLBACK: an interrupted transaction waits to be taken back
    Other,          // the last one: tests walk all of them up to here
};

// Who reads a message: the window, whose advice speaks of choosing a file
// in a dialog, or rpx-convert, which has no dialog and says the same of the
// path it was given.
enum class TReader
{
    Window,
    CommandLine,
};

// The German sentences for a fault of the database file `fileName`: what
// happened, then what to do.
QString DatabaseFaultText(TDatabaseFault fault, const QString &fileName,
                          TReader reader = TReader::Window);

// A table or column the converter needs is not in the database. SQLite says
// so only in English, under the same code as a syntax error.
QString MissingTableText(const QString &fileName, const QString &table,
                         TReader reader = TReader::Window);
QString MissingColumnText(const QString &fileName, const QString &table, const QString &column,
                          TReader reader = TReader::Window);

// SQLite's own text with its extended result code, kept for support.
QString SqliteReportText(int extendedCode, const QString &sqliteText);

// The message of a database error: the German cause, then SQLite's own text
// on a line of its own (none for the program's own checks).
QString DatabaseErrorText(const QString &cause, int extendedCode, const QString &sqliteText);

// Follows a fault found before the first row was written.
QString NothingWrittenText();

// Follows a database error when SQLite ended the transfer's transaction
// itself (disk full, I/O error) or the commit failed: nothing of the transfer
// stayed.
QString NothingTransferredText();

// Follows a database error when a transfer stopped at an entry and the
// entries before it stayed: "2 von 7 Einträgen wurden übertragen; beim
// Eintrag vom 03.05.2016 ist die Übertragung abgebrochen." `date` is the
// failing entry's day as the user reads it ("03.05.2016").
QString TransferStoppedAtText(qsizetype transferred, qsizetype total, const QString &date);

// The same for rpx-convert's trial run, which keeps nothing: what a real run
// would have kept, and that the database stays as it was.
QString TrialStoppedAtText(qsizetype transferred, qsizetype total, const QString &date);

// rpx-convert transfer --backup FILE: the backup could not be made. The
// first line names the file; the reason follows on a line of its own.
QString BackupFailedText(const QString &fileName);
QString BackupFileExistsText();
// The partial file of a backup into the same file is there and another run
// is writing it.
QString PartialBackupInUseText(const QString &partialName);
// Before a backup: the partial file a killed backup left was removed.
QString LeftoverBackupRemovedText(const QString &partialName);

// rpx-convert's answer to a FOLDER that does not exist, or that is a file.
QString MissingFolderText(const QString &folder);
QString NoFolderText(const QString &folder);

// Reason for a matching file far larger than any month file: a damaged or
// foreign file, refused before it is read.
QString MonthFileTooLargeText();

// The reader's notes: what it passed over or changed without an error, one
// line each. `day` is the day number a line stands for.
QString NoSuchDayNoteText(const QString &fileName, int lineNumber, int day);
QString NameIsNoMonthNoteText(const QString &fileName);
QString TextReplacedNoteText(const QString &fileName, int lineNumber);
// `month` as the user reads it: "04.2016".
QString MonthWithoutFileNoteText(const QString &month);
// A NUL ended the text at `lineNumber` with more text behind it; when the
// bytes look like UTF-16 without a byte-order mark, the note says so.
QString CutShortNoteText(const QString &fileName, int lineNumber);
QString Utf16WithoutMarkNoteText(const QString &fileName, int lineNumber, bool bigEndian);
// Lines that made an entry, but not as the file meant.
QString OpenQuoteNoteText(const QString &fileName, int lineNumber);
// `fields` above seven: more fields than an entry has; seven or fewer: a
// field began without a comma before it.
QString ColumnsMovedNoteText(const QString &fileName, int lineNumber, int fields);
QString DienstzeitCutNoteText(const QString &fileName, int lineNumber, const QString &kept,
                              const QString &cut);
QString LoneSurrogateNoteText(const QString &fileName, int lineNumber);
QString UndefinedByteNoteText(const QString &fileName, int lineNumber);
// A month that two or more files give (`month` as "03.2026", the files'
// names in order): each was read, so its days stand more than once.
QString MonthFromTwoFilesNoteText(const QString &month, const QStringList &fileNames);
// A month file of 0 bytes: there, but without a single line.
QString EmptyMonthFileNoteText(const QString &fileName);
// What was left out at a file's end: an odd last byte of UTF-16 text, half
// a character; Ctrl+Z (0x1A), the end-of-file mark of old tools.
QString OddEndByteNoteText(const QString &fileName);
QString EndOfFileMarkNoteText(const QString &fileName);
// Before a transfer of a list with such months, a line for each:
// "Die Tage von 03.2026 stehen zweimal in der Liste (aus „03.2026.rox“ und
// „3.2026.rox“)."
QString MonthTwiceInListText(const QString &month, const QStringList &fileNames);
// "1 Hinweis", "3 Hinweise".
QString NoteCountText(qsizetype count);

// A user as messages name one: "„Anna Muster“", with the id "„Anna Muster“
// (BN000001)".
QString UserNameText(const QString &name, const QString &benutzerId = QString());

// Before a transfer, when the chosen user (`user`, from UserNameText)
// already has some of the listed entries: "„Anna Muster“ hat 3 von 10
// Einträgen schon in der Datenbank."
QString AlreadyPresentText(qsizetype present, qsizetype total, const QString &user);

// The window's status bar: the entry count first, then in brackets where an
// error stopped the reading ("unvollständig: 03.2016.rox, Zeile 8"; no line
// when the file as a whole failed, an empty file name for a complete list)
// and how many notes the reader left: "3 Einträge (unvollständig:
// 03.2016.rox, Zeile 8; 1 Hinweis)".
QString ListStatusText(qsizetype count, const QString &stoppedInFile, int stoppedAtLine,
                       qsizetype notes);

// Added to the transfer's confirmation when the list is incomplete.
QString IncompleteListText(const QString &stoppedInFile, int stoppedAtLine);

// The transfer's confirmation names where the entries go: "Ziel: „Anna
// Muster“ (BN000001) in /home/anna/Dokumente/Rotaplex 4/Rotaplex.db – 10
// Einträge aus „Anna“." `user` is from UserNameText, `folder` the listed
// folder as the user knows it.
QString TransferTargetText(const QString &user, const QString &database, qsizetype entries,
                           const QString &folder);

// Added to the confirmation when the list comes from another folder than
// the last transfer to this user: "Die Liste stammt aus „U1“; an „Anna
// Muster“ (BN000001) wurden zuletzt Einträge aus „Anna“ übertragen."
QString OtherFolderText(const QString &folder, const QString &user, const QString &lastFolder);

// Added to the confirmation when no entry is listed.
QString EmptyListText();

// Added to the confirmation when the reader left notes on the listed
// folder: "Beim Lesen gab es 5 Hinweise (Strg+H zeigt sie)."
QString ReadingNotesText(qsizetype notes);

// The guard under the write lock found another count of present entries
// than the question showed: "Die Datenbank wurde seit der Frage verändert:
// Jetzt sind 10 von 10 Einträgen schon vorhanden, bei der Frage waren es
// 0.", then on a line of its own that nothing was written and what to do.
QString DatabaseChangedText(qsizetype asked, qsizetype present, qsizetype total);
// Its parts, for a message about several users: the first sentence, the
// counts ("Jetzt sind ..."), and the line that follows.
QString DatabaseChangedText();
QString PresentNowText(qsizetype asked, qsizetype present, qsizetype total);
QString DatabaseChangedAdviceText();

// Follows a database error when a row stopped a transfer of several users
// at once, all of which is taken back: `source` is the user's folder,
// `date` the entry's day ("03.05.2016").
QString BatchStoppedAtText(const QString &source, const QString &date);

// rpx-convert transfer: what the window asks for with "Bitte wählen Sie
// zuerst das Benutzer-Verzeichnis des VLM Rotaplex.", in the command line's
// words.
QString NameTheFolderText();

// Why a new file cannot be made: its folder is missing, or no file may be
// made in it. Both name the folder, which the file's own name hides.
QString MissingFolderOfFileText(const QString &folder);
QString CreateInFolderRefusedText(const QString &folder);

// --- The household ------------------------------------------------------
// The start of a line about one folder of a household and its user:
// "Anna → „Anna Muster“ (BN000001): ".
QString HouseholdFolderText(const QString &folder, const QString &name, const QString &benutzerId);
// A folder whose entries an earlier folder of the same user brings: "„Anna
// 2“: 3 von 10 Einträgen überträgt schon ein Ordner davor an „Anna“ (BN1)."
QString FromEarlierFolderText(const QString &folder, qsizetype fromEarlier, qsizetype total,
                              const QString &user);
// "Zuordnungsdatei „map.txt“, Zeile 3".
QString MapLineText(const QString &mapFile, int line);
QString MapFileUnreadableText(const QString &mapFile, const QString &reason);
QString MapFileNotUtf8Text(const QString &mapFile, int line);
QString MapLineFormText(const QString &mapFile, int line);
// The data folder's faults, found before anything is read.
QString NoUserFoldersText(const QString &dataFolder);
QString DataFolderIsUserFolderText(const QString &dataFolder);
QString DanglingLinkText(const QString &link, const QString &target);
QString LoopingLinkText(const QString &link);
QString SameFolderTwiceText(const QString &first, const QString &second);
// A household run cancelled before its commit.
QString HouseholdCancelledText();
// How far a household run has written: "Ordner 2 von 5"; the window's
// progress and rpx-convert's line on a terminal each go on from it.
QString HouseholdProgressText(qsizetype folder, qsizetype folders);

// --- The proof after a transfer -----------------------------------------
// What a transfer did for one user: "10 Einträge für „Beispiel“ (BN000003)
// eingefügt, 0 ausgelassen." and, with none inserted, so in plain words.
// `user` is from UserNameText.
QString InsertedForUserText(qsizetype inserted, qsizetype leftOut, const QString &user);
// The proof's verdict: every entry found, or the entries missing or more
// often there than listed, each named by day and Schicht ("03.05.2016
// Früh"). `missing` and `doubled` are such names with their counts.
QString ProofHoldsText();
QString ProofMissingText(const QStringList &missing);
QString ProofDoubledText(const QStringList &doubled);
// The list of a transfer was empty: why „Ja“ ended in the failure message.
QString ListWasEmptyText();
