#include "CliCommon.h"
#include "Commands.h"
#include "ProgramTexts.h"
#include "Unit_SQL_Utils.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// A line from stdin without its line break; empty at the end of input.
QString ReadAnswer()
{
    QByteArray line;
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin))
        line += char(c);
    return QString::fromLocal8Bit(line).trimmed();
}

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
        if (!isatty(STDIN_FILENO)) {
            WriteErr(QStringLiteral("Die Übertragung muss bestätigt werden. Ohne Terminal "
                                    "bestätigen Sie sie mit --yes."));
            return ExitError;
        }
        WriteErr(EntryCountText(rows.size()));
        if (!Confirmed())
            return ExitOk;
    }

    int inserted = 0;
    if (!TransferEntries(rows, benutzerId, connection, &inserted)) {
        WriteErr(TransferFailedText());
        return ExitTransferFailed;
    }
    WriteOut(
        (TransferDoneText() + QStringLiteral("\nEingefügte Zeilen: %1\n").arg(inserted)).toUtf8());
    return ExitOk;
}
