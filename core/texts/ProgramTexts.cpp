/*
 * Words the German texts that the window and the command line show. Each function builds its text
 * from its arguments alone and keeps no state. Numbers choose between singular and plural, and
 * TReader chooses between advice for the window and for rpx-convert. Small pieces such as a file's
 * location, a counted noun or a quoted user name are built once and set into longer sentences, so
 * their endings matter: some stop without a full stop or end in a blank because more text follows.
 */
#include "texts/ProgramTexts.h"

#include <QStringList>

QString ProgramName()
{
    return QStringLiteral("Rotaplex Konverter");
}

QString EntryCountText(qsizetype count)
{
    // Zero has a phrase of its own that fits a status line but not the middle of a sentence;
    // TransferTargetText therefore counts for itself.
    if (count == 0)
        return QStringLiteral("Keine Daten vorhanden");
    if (count == 1)
        return QStringLiteral("1 Eintrag");
    return QStringLiteral("%1 Einträge").arg(count);
}

QString TransferConfirmationText()
{
    return QStringLiteral(
        "Es wird empfohlen, eine Sicherung der aktuellen Datenbank in Rotaplex 4 vorzunehmen."
        "\r\n\r\n"
        "Sollen die Einträge jetzt nach Rotaplex 4 übertragen werden?");
}

QString ChooseFolderFirstText()
{
    return QStringLiteral("Bitte wählen Sie zuerst das Benutzer-Verzeichnis des VLM Rotaplex.");
}

QString TransferDoneText()
{
    return QStringLiteral("Die Einträge wurden nach Rotaplex 4 übertragen.");
}

QString TransferFailedText()
{
    return QStringLiteral("Es sind Fehler beim Übertragen aufgetreten!");
}

QString FileOpenErrorText(const QString &path, const QString &reason)
{
    // The reason comes as a finished sentence after the blank; nothing is added behind it.
    return QStringLiteral("Datei %1 kann nicht geöffnet werden. %2").arg(path, reason);
}

QString ListIndexErrorText(int index)
{
    return QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(index);
}

QString MonthFileLocationText(const QString &fileName)
{
    // No full stop: the place is set before a colon in the notes and before more text in
    // ReadingErrorText.
    return QStringLiteral("Datei %1").arg(fileName);
}

QString MonthFileLocationText(const QString &fileName, int lineNumber)
{
    // The number is made a string so that one arg call fills both places. With two calls in a row,
    // a file name containing "%2" would have the line number put into it.
    return QStringLiteral("Datei %1, Zeile %2").arg(fileName, QString::number(lineNumber));
}

QString ReadingErrorText(const QString &headline, const QString &place, const QString &cause)
{
    // The place ends its sentence when a line follows; the error display adds
    // the full stop at the very end.
    return cause.isEmpty() ? headline + u'\n' + place
                           : headline + u'\n' + place + QStringLiteral(".\n") + cause;
}

QString InFolderText(const QString &folder, const QString &place)
{
    // The result is a place again, for example "Ordner „A“, Datei 03.2016.rox, Zeile 8", and ends
    // without a full stop as MonthFileLocationText does.
    return QStringLiteral("Ordner „%1“, %2").arg(folder, place);
}

QString ListIndexCauseText(int fields, bool openQuote)
{
    // The counted noun is finished first and then set into the sentence: 3 gives "Die Zeile hat
    // nur 3 Felder", 1 gives "nur 1 Feld".
    QString text =
        QStringLiteral("Die Zeile hat nur %1; ein Eintrag braucht sieben (Tag, Schicht, "
                       "Dienstzeit, Pause, Tätigkeit, Stunden, Bemerkung).")
            .arg(fields == 1 ? QStringLiteral("1 Feld") : QStringLiteral("%1 Felder").arg(fields));
    // An unclosed quote explains the low count: the commas after it no longer separate fields, so
    // the rest of the line counts as one.
    if (openQuote)
        text += QStringLiteral(" Ein Anführungszeichen darin wird nicht geschlossen; alles danach "
                               "ist ein einziges Feld.");
    return text;
}

QString FolderReadErrorText(const QString &folder, const QString &reason)
{
    return QStringLiteral("Das Verzeichnis „%1“ kann nicht gelesen werden. %2").arg(folder, reason);
}

QString NothingToCheckText(const QString &folder)
{
    return QStringLiteral("Das Verzeichnis „%1“ enthält keine Einträge; es gibt nichts zu prüfen.")
        .arg(folder);
}

namespace {

// The advice sentences that speak of choosing a file in a dialog. The window
// shows them; rpx-convert, which has no dialog, says the same in its words.
struct TAdvice
{
    // Both point at string literals, which live as long as the program; so the table can be
    // constexpr, and a QString is made only when Advice is asked. Each sentence has to say the
    // same thing in both wordings.
    const char16_t *Window;
    const char16_t *CommandLine;
};

// The advice is a whole sentence with its full stop. The texts it is added to end in a blank,
// which separates the two.
constexpr TAdvice CheckTheName{u"Prüfen Sie den Namen und wählen Sie die Datei erneut.",
                               u"Prüfen Sie den Namen und geben Sie den Pfad der Datei erneut an."};
constexpr TAdvice ChooseTheFileItself{
    u"Wählen Sie die Datenbank von Rotaplex 4 (Rotaplex.db) selbst, nicht ihren Ordner.",
    u"Geben Sie die Datenbank von Rotaplex 4 (Rotaplex.db) selbst an, nicht ihren Ordner."};

constexpr TAdvice ChooseTheRightFile{
    u"Wählen Sie die Datenbank von Rotaplex 4 (Rotaplex.db) oder spielen Sie Ihre Sicherung "
    u"zurück.",
    u"Geben Sie die Datenbank von Rotaplex 4 (Rotaplex.db) an oder spielen Sie Ihre Sicherung "
    u"zurück."};
constexpr TAdvice ChooseAgain{u"Wählen Sie die Datenbank erneut.",
                              u"Rufen Sie rpx-convert erneut auf."};
// Where the user finds the right file; the same advice wherever the chosen
// file turns out not to be the successor's database.
constexpr TAdvice RightDatabase{
    u"Ist das eine Datenbank von Rotaplex 4? Wählen Sie die Datei Rotaplex.db aus dem Ordner "
    u"„Rotaplex 4“ in Ihren Dokumenten.",
    u"Ist das eine Datenbank von Rotaplex 4? Geben Sie die Datei Rotaplex.db aus dem Ordner "
    u"„Rotaplex 4“ in Ihren Dokumenten an."};

QString Advice(const TAdvice &advice, TReader reader)
{
    // Whoever is not the window gets the command line's wording. fromUtf16 without a length reads
    // up to the literal's closing zero.
    return QString::fromUtf16(reader == TReader::Window ? advice.Window : advice.CommandLine);
}

} // namespace

// A table of texts, one for each fault: it reads best whole, and the switch
// lets the compiler name a fault without its text.
// NOLINTNEXTLINE(readability-function-size)
QString DatabaseFaultText(TDatabaseFault fault, const QString &fileName, TReader reader)
{
    // Holds the sentence with "%1" still open until the end of the function. The advice is added
    // before that, so it must not contain a "%1" of its own.
    QString text;
    switch (fault) {
    // FaultOf does not return this fault: for SQLite a missing file is one of many that cannot be
    // opened, and its code leads to CannotOpen.
    case TDatabaseFault::Missing:
        text = QStringLiteral("Die Datenbank „%1“ ist nicht vorhanden. ") +
               Advice(CheckTheName, reader);
        break;
    case TDatabaseFault::CannotOpen:
        text = QStringLiteral("Die Datenbank „%1“ kann nicht geöffnet werden. Prüfen Sie, ob "
                              "Sie die Datei und ihren Ordner lesen dürfen und ob der "
                              "Datenträger erreichbar ist.");
        break;
    case TDatabaseFault::Folder:
        // Not "may you read it": a folder is never a database, whatever the
        // rights.
        text = QStringLiteral("„%1“ ist ein Ordner, keine Datenbank. ") +
               Advice(ChooseTheFileItself, reader);
        break;
    // SQLite reports this when the file does not begin like a database. That can be the wrong file
    // or a ruined one, so the advice names both ways out.
    case TDatabaseFault::NotADatabase:
        text = QStringLiteral("Die Datei „%1“ ist keine Datenbank oder sie ist beschädigt. ") +
               Advice(ChooseTheRightFile, reader);
        break;
    // Here the file was recognised as a database, so choosing another one is no help and only the
    // backup is advised.
    case TDatabaseFault::Damaged:
        text = QStringLiteral("Die Datenbank „%1“ ist beschädigt. Spielen Sie Ihre Sicherung "
                              "zurück, bevor Sie Rotaplex 4 wieder benutzen.");
        break;
    case TDatabaseFault::InUse:
        text = QStringLiteral("Die Datenbank „%1“ wird gerade von einem anderen Programm "
                              "benutzt. Ist Rotaplex 4 noch geöffnet? Beenden Sie es und "
                              "versuchen Sie es erneut.");
        break;
    case TDatabaseFault::ReadOnly:
        text = QStringLiteral("Die Datenbank „%1“ ist schreibgeschützt. Geben Sie sich das "
                              "Recht, die Datei zu ändern, und versuchen Sie es erneut.");
        break;
    // SQLite puts its journal beside the database. A file that may be written in a folder that may
    // not still fails, and the advice of ReadOnly would send the user to the wrong right.
    case TDatabaseFault::ReadOnlyFolder:
        text = QStringLiteral("Der Ordner der Datenbank „%1“ ist schreibgeschützt; beim "
                              "Schreiben legt die Datenbank dort eine Hilfsdatei an. Geben Sie "
                              "sich das Recht, im Ordner Dateien anzulegen, und versuchen Sie "
                              "es erneut.");
        break;
    case TDatabaseFault::DiskFull:
        text = QStringLiteral("Der Datenträger der Datenbank „%1“ ist voll. Schaffen Sie dort "
                              "Platz und versuchen Sie es erneut.");
        break;
    case TDatabaseFault::IoError:
        text = QStringLiteral("Beim Lesen oder Schreiben der Datenbank „%1“ hat der "
                              "Datenträger einen Fehler gemeldet. Prüfen Sie den Datenträger, "
                              "bei einem Netzlaufwerk oder USB-Stick auch die Verbindung, und "
                              "versuchen Sie es erneut.");
        break;
    // Reached from two codes, SQLITE_NOMEM and SQLITE_IOERR_NOMEM; the second would otherwise read
    // as a fault of the disk.
    case TDatabaseFault::OutOfMemory:
        text = QStringLiteral("Für die Arbeit mit der Datenbank „%1“ ist nicht genug "
                              "Arbeitsspeicher frei. Schließen Sie andere Programme und "
                              "versuchen Sie es erneut.");
        break;
    case TDatabaseFault::Changed:
        text = QStringLiteral("Die Datenbank „%1“ wurde nach dem Öffnen gelöscht, verschoben "
                              "oder ersetzt. ") +
               Advice(ChooseAgain, reader);
        break;
    // A broken constraint is nothing the user can mend, so the text asks for the message to be
    // passed on. SQLite's report, which DatabaseErrorText puts below it, names the code.
    case TDatabaseFault::Refused:
        text = QStringLiteral("Die Datenbank „%1“ hat einen Eintrag abgelehnt, weil er gegen "
                              "eine ihrer Regeln verstößt. Wenden Sie sich mit dieser Meldung "
                              "an den Hersteller.");
        break;
    // The journal holds the old content of the changed pages. Deleting it would leave a
    // half-finished transfer in the database for good, hence the warning in the last sentence.
    case TDatabaseFault::Interrupted:
        text = QStringLiteral("In der Datenbank „%1“ steht noch eine Übertragung, die "
                              "abgebrochen wurde und zurückgenommen werden muss; was dazu nötig "
                              "ist, hält die Datei „%1-journal“ daneben. Hier fehlt das Recht, "
                              "die Datenbank oder ihren Ordner zu ändern, und so das Recht, "
                              "die Übertragung zurückzunehmen. "
                              "Öffnen Sie die Datenbank einmal mit diesem Recht (etwa als ihr "
                              "Besitzer mit rpx-convert check oder mit Rotaplex 4), dann wird "
                              "die Übertragung zurückgenommen. Löschen Sie die Datei "
                              "„%1-journal“ nicht.");
        break;
    case TDatabaseFault::Other:
        text = QStringLiteral("Die Datenbank „%1“ hat einen Fehler gemeldet. Wenden Sie sich "
                              "mit dieser Meldung an den Hersteller.");
        break;
    }
    // One arg call replaces every "%1", also the three in the Interrupted text, where two of them
    // form the journal's name: "Rotaplex.db" gives "Rotaplex.db-journal".
    return text.arg(fileName);
}

QString MissingTableText(const QString &fileName, const QString &table, TReader reader)
{
    // The blank at the end separates the sentence from the advice, which is added after arg and so
    // is not searched for placeholders.
    return QStringLiteral("In der Datenbank „%1“ fehlt die Tabelle %2. ").arg(fileName, table) +
           Advice(RightDatabase, reader);
}

QString MissingColumnText(const QString &fileName, const QString &table, const QString &column,
                          TReader reader)
{
    // The sentence names the column before the table, so the two are passed in the opposite order
    // to the parameters.
    return QStringLiteral("In der Datenbank „%1“ fehlt die Spalte %2 der Tabelle %3. ")
               .arg(fileName, column, table) +
           Advice(RightDatabase, reader);
}

QString SqliteReportText(int extendedCode, const QString &sqliteText)
{
    // For example code 5 with SQLite's text gives "SQLite-Fehler 5: database is locked". The
    // number is the extended code, which says more than the text alone.
    return QStringLiteral("SQLite-Fehler %1: %2").arg(QString::number(extendedCode), sqliteText);
}

QString DatabaseErrorText(const QString &cause, int extendedCode, const QString &sqliteText)
{
    // The program's own checks have no SQLite text, and a report line with nothing behind the
    // colon would only puzzle the reader.
    if (sqliteText.isEmpty())
        return cause;
    return cause + u'\n' + SqliteReportText(extendedCode, sqliteText);
}

QString NothingWrittenText()
{
    // Has to stay a whole sentence: DatabaseChangedAdviceText goes on after it and
    // HouseholdCancelledText ends with it.
    return QStringLiteral("Es wurde nichts übertragen.");
}

QString MissingFolderText(const QString &folder)
{
    return QStringLiteral("Das Verzeichnis „%1“ ist nicht vorhanden.").arg(folder);
}

QString NoFolderText(const QString &folder)
{
    return QStringLiteral("„%1“ ist kein Verzeichnis.").arg(folder);
}

QString NothingTransferredText()
{
    // Says more than NothingWrittenText: work had begun and was taken back. It is true only after
    // a rollback.
    return QStringLiteral("Die Übertragung wurde zurückgenommen. Es wurde nichts übertragen.");
}

namespace {

// "2 von 7 Einträgen", "0 von 1 Eintrag": the dative follows the total.
QString OfEntries(qsizetype part, qsizetype total)
{
    // Filling one number after the other does no harm here, since digits cannot form a new
    // placeholder. The noun looks at the total alone: 1 and 7 give "1 von 7 Einträgen".
    return QStringLiteral("%1 von %2 %3")
        .arg(part)
        .arg(total)
        .arg(total == 1 ? QStringLiteral("Eintrag") : QStringLiteral("Einträgen"));
}

} // namespace

QString TransferStoppedAtText(qsizetype transferred, qsizetype total, const QString &date)
{
    // The verb follows the number that was transferred: "1 von 7 Einträgen wurde".
    return QStringLiteral("%1 %2 übertragen; beim Eintrag vom %3 ist die Übertragung abgebrochen.")
        .arg(OfEntries(transferred, total),
             transferred == 1 ? QStringLiteral("wurde") : QStringLiteral("wurden"), date);
}

QString TrialStoppedAtText(qsizetype transferred, qsizetype total, const QString &date)
{
    // The trial's form of TransferStoppedAtText, with the verb in the conditional. Its last
    // sentence promises an unchanged database, so the trial must have been rolled back.
    return QStringLiteral("Probelauf: %1 %2 übertragen worden; beim Eintrag vom %3 wäre die "
                          "Übertragung abgebrochen. Die Datenbank ist unverändert.")
        .arg(OfEntries(transferred, total),
             transferred == 1 ? QStringLiteral("wäre") : QStringLiteral("wären"), date);
}

QString BackupFailedText(const QString &fileName)
{
    return QStringLiteral("Die Sicherung „%1“ kann nicht angelegt werden.").arg(fileName);
}

QString PartialBackupInUseText(const QString &partialName)
{
    // Names the temporary file and not the chosen one, because the temporary file is what the two
    // backups would share. Another target name gives another temporary name.
    return QStringLiteral("Eine andere Sicherung schreibt gerade „%1“. Warten Sie, bis sie "
                          "fertig ist, oder wählen Sie einen anderen Namen.")
        .arg(partialName);
}

QString LeftoverBackupRemovedText(const QString &partialName)
{
    return QStringLiteral("„%1“ war von einer abgebrochenen Sicherung übrig und wurde gelöscht.")
        .arg(partialName);
}

QString BackupFileExistsText()
{
    return QStringLiteral(
        "Die Datei ist schon vorhanden; eine Sicherung überschreibt keine Datei.");
}

QString MonthFileTooLargeText()
{
    // The limit stands in the text as words; whoever changes it where files are read has to change
    // it here too.
    return QStringLiteral("Die Datei ist zu groß für eine Monatsdatei (mehr als 1 MiB).");
}

QString NoSuchDayNoteText(const QString &fileName, int lineNumber, int day)
{
    // The full stop after "%2" makes the number an ordinal: day 30 reads "Einen 30. Tag hat dieser
    // Monat nicht". Only the line is skipped, the month goes on.
    return QStringLiteral("%1: Einen %2. Tag hat dieser Monat nicht; die Zeile wurde übergangen.")
        .arg(MonthFileLocationText(fileName, lineNumber))
        .arg(day);
}

QString NameIsNoMonthNoteText(const QString &fileName)
{
    // The note concerns the whole file, so it uses the location without a line.
    return QStringLiteral("%1: Der Dateiname nennt keinen Monat; die Datei wurde übergangen.")
        .arg(MonthFileLocationText(fileName));
}

QString TextReplacedNoteText(const QString &fileName, int lineNumber)
{
    // The escape is the replacement character itself, so the user sees in the note the same sign
    // that stands in the list.
    return QStringLiteral("%1: Zeichen, die sich nicht lesen ließen, wurden durch „\uFFFD“ "
                          "ersetzt.")
        .arg(MonthFileLocationText(fileName, lineNumber));
}

QString MonthWithoutFileNoteText(const QString &month)
{
    return QStringLiteral("Für %1 gibt es keine Monatsdatei.").arg(month);
}

QString CutShortNoteText(const QString &fileName, int lineNumber)
{
    return QStringLiteral("%1: Ein NUL-Zeichen beendet hier den Text; was danach in der Datei "
                          "steht, wurde nicht gelesen.")
        .arg(MonthFileLocationText(fileName, lineNumber));
}

QString Utf16WithoutMarkNoteText(const QString &fileName, int lineNumber, bool bigEndian)
{
    // The name of the byte order and the bytes of its mark must change together: big endian goes
    // with FE FF, little endian with FF FE. Swapped, the advice would make the file unreadable.
    return QStringLiteral("%1: Die Datei sieht aus wie UTF-16-Text (%2) ohne Byte-Order-Mark und "
                          "wurde nur bis zu ihrem ersten NUL-Byte gelesen. Mit einer "
                          "Byte-Order-Mark (%3) am Anfang ließe sie sich ganz lesen.")
        .arg(MonthFileLocationText(fileName, lineNumber),
             bigEndian ? QStringLiteral("Big Endian") : QStringLiteral("Little Endian"),
             bigEndian ? QStringLiteral("FE FF") : QStringLiteral("FF FE"));
}

QString OpenQuoteNoteText(const QString &fileName, int lineNumber)
{
    return QStringLiteral("%1: Ein Anführungszeichen wird nicht geschlossen; die Felder des "
                          "Eintrags sind vermutlich anders gelesen als gemeint.")
        .arg(MonthFileLocationText(fileName, lineNumber));
}

QString ColumnsMovedNoteText(const QString &fileName, int lineNumber, int fields)
{
    const QString place = MonthFileLocationText(fileName, lineNumber);
    // More than seven fields can be seen from the count, so it is named: 8 gives "Die Zeile hat 8
    // Felder". With seven or fewer the count would look harmless, and the note names the missing
    // comma instead.
    if (fields > 7)
        return QStringLiteral("%1: Die Zeile hat %2 Felder, ein Eintrag hat sieben; die Spalten "
                              "sind vermutlich verschoben (ein Leerzeichen außerhalb von "
                              "Anführungszeichen oder Text direkt nach einem Anführungszeichen "
                              "beginnt ein neues Feld).")
            .arg(place)
            .arg(fields);
    return QStringLiteral("%1: Ein Feld folgt ohne Komma auf das vorige (nach einem Leerzeichen "
                          "oder einem Anführungszeichen); die Spalten danach sind verschoben.")
        .arg(place);
}

QString DienstzeitCutNoteText(const QString &fileName, int lineNumber, const QString &kept,
                              const QString &cut)
{
    // The caller passes both parts. From "08:00-16:30" the last four characters go, so `kept` is
    // "08:00-1" and `cut` is "6:30"; seeing both, the user can tell what was lost.
    return QStringLiteral("%1: Die Dienstzeit endet mitten in einer Uhrzeit: übernommen wurde "
                          "„%2“, abgeschnitten „%3“ (von der Dienstzeit werden immer die letzten "
                          "vier Zeichen abgeschnitten).")
        .arg(MonthFileLocationText(fileName, lineNumber), kept, cut);
}

QString LoneSurrogateNoteText(const QString &fileName, int lineNumber)
{
    // Matches AppendUtf8, which writes "?" for a surrogate without its partner. If that changes,
    // this sentence has to follow.
    return QStringLiteral("%1: Die Zeile enthält ein halbes UTF-16-Zeichen (ein einzelnes "
                          "Surrogat); es wurde so übernommen, ist aber kein Zeichen und wird in "
                          "der Datenbank zu „?“.")
        .arg(MonthFileLocationText(fileName, lineNumber));
}

QString UndefinedByteNoteText(const QString &fileName, int lineNumber)
{
    // These five bytes are the ones Windows-1252 leaves without a character, so the list in the
    // text is complete.
    return QStringLiteral("%1: Die Zeile enthält ein Byte, das in Windows-1252 kein Zeichen ist "
                          "(0x81, 0x8D, 0x8F, 0x90 oder 0x9D); es wurde als Steuerzeichen "
                          "übernommen.")
        .arg(MonthFileLocationText(fileName, lineNumber));
}

namespace {

// „a“, „b“ und „c“
QString QuotedNames(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << QStringLiteral("„%1“").arg(name);
    // None gives an empty text and one gives just its name. This also keeps takeLast from an empty
    // list and a single name from getting "und" in front.
    if (quoted.size() < 2)
        return quoted.join(QString());
    // The last name is taken out so that commas join only the others: a, b, c become "„a“, „b“"
    // and then "und „c“". Two names get no comma.
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" und ") + last;
}

// "zweimal", "dreimal", beyond that "4-mal".
QString TimesText(qsizetype times)
{
    // Meant for two or more; 1 would come out as "1-mal".
    switch (times) {
    case 2:
        return QStringLiteral("zweimal");
    case 3:
        return QStringLiteral("dreimal");
    default:
        return QStringLiteral("%1-mal").arg(times);
    }
}

} // namespace

QString MonthFromTwoFilesNoteText(const QString &month, const QStringList &fileNames)
{
    // The file names go in with the last arg call, so a "%" in one of them is no longer taken for
    // a placeholder. The count and the word for it come from the same list: two files give "2
    // Dateien" and "zweimal". The verb is plural, so at least two names are needed.
    return QStringLiteral("Den Monat %1 geben %2 Dateien: %3. Jede wurde gelesen; die Tage des "
                          "Monats stehen %4 in der Liste.")
        .arg(month)
        .arg(fileNames.size())
        .arg(QuotedNames(fileNames), TimesText(fileNames.size()));
}

QString EmptyMonthFileNoteText(const QString &fileName)
{
    return QStringLiteral("%1: Die Datei ist leer (0 Byte); sie enthält keine Einträge.")
        .arg(MonthFileLocationText(fileName));
}

QString OddEndByteNoteText(const QString &fileName)
{
    return QStringLiteral("%1: Das Byte am Dateiende gehört zu keinem Zeichen und wurde "
                          "ausgelassen.")
        .arg(MonthFileLocationText(fileName));
}

QString EndOfFileMarkNoteText(const QString &fileName)
{
    // Ctrl+Z (0x1A) is the old DOS mark for the end of a text file and not part of the text.
    return QStringLiteral("%1: Das Dateiende-Zeichen (Strg+Z) am Ende wurde ausgelassen.")
        .arg(MonthFileLocationText(fileName));
}

QString MonthTwiceInListText(const QString &month, const QStringList &fileNames)
{
    // The short form of MonthFromTwoFilesNoteText. It takes the number of times from the list of
    // names in the same way, so the list must hold each file that gave the month.
    return QStringLiteral("Die Tage von %1 stehen %2 in der Liste (aus %3).")
        .arg(month, TimesText(fileNames.size()), QuotedNames(fileNames));
}

QString NoteCountText(qsizetype count)
{
    // Zero reads "0 Hinweise"; ListStatusText leaves the count out in that case.
    return count == 1 ? QStringLiteral("1 Hinweis") : QStringLiteral("%1 Hinweise").arg(count);
}

QString UserNameText(const QString &name, const QString &benutzerId)
{
    const QString quoted = QStringLiteral("„%1“").arg(name);
    // The ID tells apart users with the same name: "„Name“ (12)". The quotes belong to this text,
    // so the sentences that take a `user` add none of their own.
    return benutzerId.isEmpty() ? quoted : QStringLiteral("%1 (%2)").arg(quoted, benutzerId);
}

QString AlreadyPresentText(qsizetype present, qsizetype total, const QString &user)
{
    return QStringLiteral("%1 hat %2 schon in der Datenbank.").arg(user, OfEntries(present, total));
}

namespace {

// "03.2016.rox, Zeile 8", or the file alone.
QString StopPlace(const QString &fileName, int line)
{
    // A line of 0 or less means that no line is known, and the file stands alone.
    return line > 0 ? QStringLiteral("%1, Zeile %2").arg(fileName).arg(line) : fileName;
}

} // namespace

QString ListStatusText(qsizetype count, const QString &stoppedInFile, int stoppedAtLine,
                       qsizetype notes)
{
    QStringList added;
    // An empty file name means that reading did not stop early; the line is then not looked at.
    if (!stoppedInFile.isEmpty())
        added << QStringLiteral("unvollständig: ") + StopPlace(stoppedInFile, stoppedAtLine);
    if (notes > 0)
        added << NoteCountText(notes);
    const QString text = EntryCountText(count);
    // Without additions the brackets are left out, or the text would end in "()".
    return added.isEmpty() ? text
                           : QStringLiteral("%1 (%2)").arg(text, added.join(QStringLiteral("; ")));
}

QString IncompleteListText(const QString &stoppedInFile, int stoppedAtLine)
{
    // Worded in the conditional because the transfer has not happened yet: the reader can still
    // decide against it.
    return QStringLiteral("Die Liste ist unvollständig: Das Lesen brach bei %1 ab. Es würden nur "
                          "die aufgelisteten Einträge übertragen.")
        .arg(StopPlace(stoppedInFile, stoppedAtLine));
}

QString TransferTargetText(const QString &user, const QString &database, qsizetype entries,
                           const QString &folder)
{
    // Not EntryCountText: for zero that gives "Keine Daten vorhanden", which does not fit into
    // this sentence. Here zero reads "0 Einträge".
    const QString count =
        entries == 1 ? QStringLiteral("1 Eintrag") : QStringLiteral("%1 Einträge").arg(entries);
    return QStringLiteral("Ziel: %1 in %2 – %3 aus „%4“.").arg(user, database, count, folder);
}

QString OtherFolderText(const QString &folder, const QString &user, const QString &lastFolder)
{
    // All three names are filled in one call, so a folder called "a%3" keeps its name.
    return QStringLiteral("Die Liste stammt aus „%1“; an %2 wurden zuletzt Einträge aus „%3“ "
                          "übertragen.")
        .arg(folder, user, lastFolder);
}

QString EmptyListText()
{
    return QStringLiteral("Die Liste ist leer: Es gibt nichts zu übertragen.");
}

QString ReadingNotesText(qsizetype notes)
{
    // Names the window's key for the notes, so the text suits the window only and must change with
    // the key.
    return QStringLiteral("Beim Lesen gab es %1 (Strg+H zeigt sie).").arg(NoteCountText(notes));
}

QString DatabaseChangedText()
{
    // DatabaseChangedText below cuts off the last character to go on with a colon, so this has to
    // end in a full stop.
    return QStringLiteral("Die Datenbank wurde seit der Frage verändert.");
}

QString PresentNowText(qsizetype asked, qsizetype present, qsizetype total)
{
    // With asked 1, present 3 and total 7 this reads "Jetzt sind 3 von 7 Einträgen schon
    // vorhanden, bei der Frage war es 1." Each verb follows its own number. All three parameters
    // have the same type, so the compiler does not notice two of them swapped.
    return QStringLiteral("Jetzt %1 %2 schon vorhanden, bei der Frage %3 es %4.")
        .arg(present == 1 ? QStringLiteral("ist") : QStringLiteral("sind"),
             OfEntries(present, total),
             asked == 1 ? QStringLiteral("war") : QStringLiteral("waren"))
        .arg(asked);
}

QString DatabaseChangedAdviceText()
{
    // The added literal begins with a blank, since NothingWrittenText ends directly in its full
    // stop.
    return NothingWrittenText() +
           QStringLiteral(" Hat inzwischen ein anderes Programm oder ein zweiter Aufruf "
                          "übertragen? Prüfen Sie die Einträge und übertragen Sie erneut.");
}

QString DatabaseChangedText(qsizetype asked, qsizetype present, qsizetype total)
{
    QString first = DatabaseChangedText();
    // Takes the full stop away so that the numbers can follow after a colon: "… seit der Frage
    // verändert: Jetzt ist …". The advice then stands on a line of its own.
    first.chop(1);
    return first + QStringLiteral(": ") + PresentNowText(asked, present, total) + u'\n' +
           DatabaseChangedAdviceText();
}

QString BatchStoppedAtText(const QString &source, const QString &date)
{
    // Unlike TransferStoppedAtText this gives no count: the entries of the folders before it were
    // taken back too, and a number would suggest that some remained.
    return QStringLiteral("Die Übertragung brach im Ordner „%1“ beim Eintrag vom %2 ab und wurde "
                          "ganz zurückgenommen: Es wurde nichts übertragen.")
        .arg(source, date);
}

QString NameTheFolderText()
{
    return QStringLiteral("Bitte geben Sie als VERZEICHNIS ein Benutzerverzeichnis des VLM "
                          "Rotaplex an.");
}

QString MissingFolderOfFileText(const QString &folder)
{
    return QStringLiteral("Der Ordner „%1“ ist nicht vorhanden.").arg(folder);
}

QString CreateInFolderRefusedText(const QString &folder)
{
    return QStringLiteral("Im Ordner „%1“ dürfen keine Dateien angelegt werden.").arg(folder);
}

QString HouseholdFolderText(const QString &folder, const QString &name, const QString &benutzerId)
{
    // Only the beginning of a line: it ends in a colon and a blank, and the caller adds what
    // happened with the folder.
    return QStringLiteral("%1 → %2: ").arg(folder, UserNameText(name, benutzerId));
}

QString FromEarlierFolderText(const QString &folder, qsizetype fromEarlier, qsizetype total,
                              const QString &user)
{
    // The verb belongs to the earlier folder and stays singular whatever the number: 2 of 7 gives
    // "2 von 7 Einträgen überträgt schon ein Ordner davor". Only the noun follows the total.
    return QStringLiteral("„%1“: %2 %3 überträgt schon ein Ordner davor an %4.")
        .arg(folder)
        .arg(fromEarlier)
        .arg(total == 1 ? QStringLiteral("von 1 Eintrag")
                        : QStringLiteral("von %1 Einträgen").arg(total),
             user);
}

QString MapLineText(const QString &mapFile, int line)
{
    // Has no ending, so that the messages about a single line can go on with a colon and their own
    // sentence.
    return QStringLiteral("Zuordnungsdatei „%1“, Zeile %2").arg(mapFile).arg(line);
}

QString MapFileUnreadableText(const QString &mapFile, const QString &reason)
{
    return QStringLiteral("Die Zuordnungsdatei „%1“ kann nicht gelesen werden: %2")
        .arg(mapFile, reason);
}

QString MapFileNotUtf8Text(const QString &mapFile, int line)
{
    return MapLineText(mapFile, line) +
           QStringLiteral(": Die Zuordnungsdatei ist nicht in UTF-8 geschrieben. Speichern Sie "
                          "sie im Editor als UTF-8.");
}

QString MapLineFormText(const QString &mapFile, int line)
{
    // Shows the form a line must have: the folder's name, a semicolon, the user's ID.
    return MapLineText(mapFile, line) + QStringLiteral(": Erwartet wird „Ordnername;Benutzer_ID“.");
}

QString NoUserFoldersText(const QString &dataFolder)
{
    return QStringLiteral("Im Ordner „%1“ gibt es keine Benutzerordner.").arg(dataFolder);
}

QString DataFolderIsUserFolderText(const QString &dataFolder)
{
    // A user folder given in place of the folder above it; the advice names the command that takes
    // a single one.
    return QStringLiteral("Der Ordner „%1“ enthält selbst Monatsdateien: Er ist ein "
                          "Benutzerordner, kein Datenverzeichnis. Übertragen Sie ihn mit "
                          "„rpx-convert transfer“.")
        .arg(dataFolder);
}

QString DanglingLinkText(const QString &link, const QString &target)
{
    return QStringLiteral("Die Verknüpfung „%1“ zeigt auf „%2“, das es nicht gibt.")
        .arg(link, target);
}

QString LoopingLinkText(const QString &link)
{
    // A link that leads back to itself has no target to name, so this text takes only the link,
    // unlike DanglingLinkText.
    return QStringLiteral("Die Verknüpfung „%1“ zeigt im Kreis auf sich selbst.").arg(link);
}

QString SameFolderTwiceText(const QString &first, const QString &second)
{
    // Both paths are named because the user has to choose which link to remove; the folder itself
    // should stay.
    return QStringLiteral("„%1“ und „%2“ sind derselbe Ordner: Seine Einträge würden doppelt "
                          "übertragen. Entfernen Sie eine der beiden Verknüpfungen.")
        .arg(first, second);
}

QString HouseholdCancelledText()
{
    return QStringLiteral("Abgebrochen. ") + NothingWrittenText();
}

QString HouseholdProgressText(qsizetype folder, qsizetype folders)
{
    return QStringLiteral("Ordner %1 von %2").arg(folder).arg(folders);
}

QString InsertedForUserText(qsizetype inserted, qsizetype leftOut, const QString &user)
{
    // Zero needs its own sentence with "kein Eintrag". Otherwise 1 inserted and 6 left out give "1
    // Eintrag für „Name“ eingefügt, 6 ausgelassen."
    if (inserted == 0)
        return QStringLiteral("Für %1 wurde kein Eintrag eingefügt, %2 ausgelassen.")
            .arg(user)
            .arg(leftOut);
    return QStringLiteral("%1 für %2 eingefügt, %3 ausgelassen.")
        .arg(inserted == 1 ? QStringLiteral("1 Eintrag")
                           : QStringLiteral("%1 Einträge").arg(inserted),
             user)
        .arg(leftOut);
}

QString ProofHoldsText()
{
    // Speaks for the whole list, so it may be shown only after a check that found no entry
    // missing.
    return QStringLiteral("Geprüft: jeder Eintrag der Liste steht in der Datenbank.");
}

QString ProofMissingText(const QStringList &missing)
{
    // Needs at least one item: an empty list would leave the colon directly before the full stop.
    // ProofDoubledText needs the same.
    return QStringLiteral("Geprüft: In der Datenbank fehlen Einträge der Liste: %1.")
        .arg(missing.join(QStringLiteral(", ")));
}

QString ProofDoubledText(const QStringList &doubled)
{
    return QStringLiteral("Geprüft: Öfter in der Datenbank als in der Liste: %1.")
        .arg(doubled.join(QStringLiteral(", ")));
}

QString ListWasEmptyText()
{
    return QStringLiteral("Die Liste ist leer.");
}
