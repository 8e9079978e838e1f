/*
 * Runs the users and transfer commands against an SQLite database. RunUsers reads the whole user
 * list, then hands it to one of three formatters, which return UTF-8 bytes for stdout. RunTransfer
 * goes through its refusals first (arguments, folder, user id, confirmation) and calls
 * TransferEntries last, so a refusal or a "no" ends the command before any row is handed over. The
 * question and the errors go to stderr, which keeps stdout for results.
 */
#include "DatabaseCommands.h"

#include "CliCommon.h"
#include "PlanOutput.h"
#include "ProgramTexts.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

const QString UsersCaptions[2] = {QStringLiteral("Benutzer_ID"), QStringLiteral("Name")};

// Replaces each control character by one blank, so that a line break or tab in a stored name
// cannot break the table: "A\nB" becomes "A B". CSV and JSON take the stored text unchanged.
QString ForTerminal(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return text;
}

// A line from stdin without its line break; empty at the end of input.
QString ReadAnswer()
{
    QByteArray line;
    // c stays an int until it is appended, because EOF must remain distinct from a byte of value
    // 0xFF.
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin))
        line += char(c);
    // Decoded only once the line is complete, so a multi-byte character is never split; trimmed()
    // also drops the "\r" of a CRLF line.
    return QString::fromLocal8Bit(line).trimmed();
}

// Anything but the four accepted words means no, including an empty line and the end of input, for
// which ReadAnswer returns an empty string.
bool Confirmed()
{
    // The window's question, with the terminal's line breaks.
    const QString question =
        TransferConfirmationText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fputs((question + QStringLiteral(" [j/N] ")).toUtf8().constData(), stderr);
    std::fflush(stderr);
    const QString answer = ReadAnswer().toLower();
    return answer == u"j" || answer == u"ja" || answer == u"y" || answer == u"yes";
}

} // namespace

QByteArray FormatUsersTable(const QList<TBenutzer> &users)
{
    // The caption sets the least width. Ids are measured in the form in which they are printed, so
    // the padding count below cannot become negative.
    int idWidth = TerminalWidth(UsersCaptions[0]);
    for (const TBenutzer &user : users)
        idWidth = std::max(idWidth, TerminalWidth(ForTerminal(user.BenutzerID)));
    QString out;
    const auto line = [&out, idWidth](const QString &id, const QString &name) {
        // With only short ids the column is as wide as "Benutzer_ID", 11: the id "7" gets 10
        // blanks, then the two that separate the columns.
        QString text =
            id + QString(idWidth - TerminalWidth(id), u' ') + QStringLiteral("  ") + name;
        // An empty name would otherwise leave the padding at the end of the line.
        while (text.endsWith(u' '))
            text.chop(1);
        out += text + u'\n';
    };
    line(UsersCaptions[0], UsersCaptions[1]);
    for (const TBenutzer &user : users)
        line(ForTerminal(user.BenutzerID), ForTerminal(user.Name));
    return out.toUtf8();
}

QByteArray FormatUsersCsv(const QList<TBenutzer> &users)
{
    QByteArray out = CsvField(UsersCaptions[0]) + ',' + CsvField(UsersCaptions[1]) + "\r\n";
    for (const TBenutzer &user : users)
        out += CsvField(user.BenutzerID) + ',' + CsvField(user.Name) + "\r\n";
    return out;
}

QByteArray FormatUsersJson(const QList<TBenutzer> &users)
{
    if (users.isEmpty())
        return "[]\n";
    QByteArray out = "[\n";
    for (qsizetype i = 0; i < users.size(); ++i) {
        out += "  {" + JsonString(UsersCaptions[0]) + ": " + JsonString(users[i].BenutzerID) +
               ", " + JsonString(UsersCaptions[1]) + ": " + JsonString(users[i].Name);
        // JSON allows no comma after the last element, so only an object with a successor gets
        // one.
        out += i + 1 < users.size() ? "},\n" : "}\n";
    }
    out += "]\n";
    return out;
}

int RunUsers(const QStringList &arguments)
{
    QCommandLineParser parser;
    TCommonOptions opts;
    parser.addOption(opts.Format);
    if (!ParseArguments(parser, arguments, 1))
        return ExitError;
    const QStringList positional = parser.positionalArguments();
    const QString format = OutputFormat(parser, opts);
    if (format.isEmpty())
        return ExitError;

    TSqliteDatabase connection(positional.first());
    // All users are read before anything is written, so an error leaves
    // stdout empty.
    const QList<TBenutzer> users = ReadUsers(connection);
    if (format == u"json")
        WriteOut(FormatUsersJson(users));
    else if (format == u"csv")
        WriteOut(FormatUsersCsv(users));
    else
        WriteOut(FormatUsersTable(users));
    return ExitOk;
}

int RunTransfer(const QStringList &arguments)
{
    QCommandLineParser parser;
    TCommonOptions opts;
    const QCommandLineOption user(QStringLiteral("user"), QString(), QStringLiteral("id"));
    const QCommandLineOption yes(QStringLiteral("yes"));
    parser.addOption(opts.Locale);
    parser.addOption(user);
    parser.addOption(yes);
    if (!ParseArguments(parser, arguments, 2))
        return ExitError;
    const QStringList positional = parser.positionalArguments();
    // Asks whether the option was given, not whether its value is empty; an explicitly empty id
    // passes here and skips the lookup in the user list below.
    if (!parser.isSet(user)) {
        WriteErr(QStringLiteral("Bitte geben Sie mit --user die Benutzer_ID an "
                                "(rpx-convert users DATENBANK zeigt sie)."));
        return ExitError;
    }
    const QString folder = positional[0];
    const QString benutzerId = parser.value(user);

    if (!QFileInfo(folder).isDir()) {
        WriteErr(ChooseFolderFirstText());
        return ExitError;
    }
    const TRegionalSettings settings = ApplyLocaleOption(parser, opts);
    // The folder is read before the database object is made, so a folder that cannot be read ends
    // the command first.
    const QList<TPlanRow> rows = ListFolder(folder, settings);

    TSqliteDatabase connection(positional[1]);
    // The window only ever offers the ids of tab_benutzer; a mistyped id here
    // would give rows to nobody.
    if (!benutzerId.isEmpty()) {
        const QList<TBenutzer> users = ReadUsers(connection);
        if (std::none_of(users.cbegin(), users.cend(), [&benutzerId](const TBenutzer &u) {
                return u.BenutzerID == benutzerId;
            })) {
            WriteErr(QStringLiteral("Der Benutzer \"%1\" ist in der Datenbank nicht vorhanden.")
                         .arg(benutzerId));
            return ExitError;
        }
    }

    if (!parser.isSet(yes)) {
        // Without a terminal on stdin nobody can be asked, so a script has to state its consent
        // with --yes.
        if (!isatty(STDIN_FILENO)) {
            WriteErr(QStringLiteral("Die Übertragung muss bestätigt werden. Ohne Terminal "
                                    "bestätigen Sie sie mit --yes."));
            return ExitError;
        }
        WriteErr(EntryCountText(rows.size()));
        // Declining is a regular outcome, not an error: the exit status is ExitOk and stdout stays
        // empty.
        if (!Confirmed())
            return ExitOk;
    }

    // Filled by TransferEntries and printed only after it reports success.
    int inserted = 0;
    if (!TransferEntries(rows, benutzerId, connection, &inserted)) {
        WriteErr(TransferFailedText());
        return ExitTransferFailed;
    }
    WriteOut(
        (TransferDoneText() + QStringLiteral("\nEingefügte Zeilen: %1\n").arg(inserted)).toUtf8());
    return ExitOk;
}
