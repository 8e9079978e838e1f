/*
 * Prints the users of a database as a table, as CSV or as JSON. RunUsers takes the database from
 * the first argument and hands the list to one of three formatters, which share a signature so
 * that ByFormat can choose among them. The two captions serve as table heading, CSV header and
 * JSON keys, so changing one changes all three outputs.
 */
#include "CliCommon.h"
#include "CommandLine.h"
#include "CommandTable.h"
#include "Commands.h"
#include "PlanOutput.h"
#include "Unit_SQL_Utils.h"

#include <algorithm>

namespace {

const QString UsersCaptions[2] = {QStringLiteral("Benutzer_ID"), QStringLiteral("Name")};

// The users in the three output formats, UTF-8, in query order.

QByteArray FormatUsersTable(const QList<TBenutzer> &users)
{
    // Widths are measured on the ForTerminal text, the form that is printed, so the padding below
    // is never negative. In a column 11 wide, an id 8 wide gets 3 blanks, then the two between the
    // columns.
    int idWidth = TerminalWidth(UsersCaptions[0]);
    for (const TBenutzer &user : users)
        idWidth = std::max(idWidth, TerminalWidth(ForTerminal(user.BenutzerID)));
    QString out;
    const auto line = [&out, idWidth](const QString &id, const QString &name) {
        QString text =
            id + QString(idWidth - TerminalWidth(id), u' ') + QStringLiteral("  ") + name;
        // Without this, a user with an empty name would leave the padding at the end of the line.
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
    // Ids and names go in as read, without ForTerminal, which serves the table alone.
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
        // JSON allows no comma after the last element, so the last object closes without one.
        out += i + 1 < users.size() ? "},\n" : "}\n";
    }
    out += "]\n";
    return out;
}

} // namespace

int RunUsers(const TCommandLine &line)
{
    TSqliteDatabase connection(line.Arguments().first());
    // All users are read before anything is written, so an error leaves
    // stdout empty.
    const QList<TBenutzer> users = ReadUsers(connection);
    WriteOut(ByFormat(line.Chosen<TOutputFormat>(TableFormatOption), FormatUsersTable,
                      FormatUsersCsv, FormatUsersJson)(users));
    return ExitOk;
}
