#include "CliCommon.h"
#include "Commands.h"
#include "ProgramTexts.h"
#include "Unit_SQL_Utils.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <optional>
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

struct TTransferArguments
{
    QString Folder;
    QString Database;
    QString BenutzerId;
    bool Yes = false;
    TRegionalSettings Settings;
};

// The arguments of a transfer, checked as far as they can be without the
// database; none after writing the reason to stderr.
std::optional<TTransferArguments> ParseTransferArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    TCommonOptions opts;
    const QCommandLineOption user(QStringLiteral("user"), QString(), QStringLiteral("id"));
    const QCommandLineOption yes(QStringLiteral("yes"));
    parser.addOption(opts.Locale);
    parser.addOption(user);
    parser.addOption(yes);
    if (!ParseArguments(parser, arguments, 2))
        return std::nullopt;
    if (!parser.isSet(user)) {
        WriteErr(QStringLiteral("Bitte geben Sie mit --user die Benutzer_ID an "
                                "(rpx-convert users DATENBANK zeigt sie)."));
        return std::nullopt;
    }
    const QStringList positional = parser.positionalArguments();
    if (!QFileInfo(positional[0]).isDir()) {
        WriteErr(ChooseFolderFirstText() + u'\n' + FolderFaultText(positional[0]));
        return std::nullopt;
    }
    return TTransferArguments{positional[0], positional[1], parser.value(user), parser.isSet(yes),
                              ApplyLocaleOption(parser, opts)};
}

// The window only ever offers the ids of tab_benutzer; a mistyped id here
// would give rows to nobody. An empty id is left to TransferEntries, which
// refuses it.
bool UserKnown(TSqliteDatabase &connection, const QString &benutzerId)
{
    if (benutzerId.isEmpty())
        return true;
    const QList<TBenutzer> users = ReadUsers(connection);
    if (std::any_of(users.cbegin(), users.cend(),
                    [&benutzerId](const TBenutzer &u) { return u.BenutzerID == benutzerId; }))
        return true;
    WriteErr(QStringLiteral("Der Benutzer \"%1\" ist in der Datenbank nicht vorhanden.")
                 .arg(benutzerId));
    return false;
}

enum class TAnswer
{
    Yes,
    No,
    CannotAsk,
};

TAnswer AskToTransfer(qsizetype entryCount)
{
    if (!isatty(STDIN_FILENO)) {
        WriteErr(QStringLiteral("Die Übertragung muss bestätigt werden. Ohne Terminal "
                                "bestätigen Sie sie mit --yes."));
        return TAnswer::CannotAsk;
    }
    WriteErr(EntryCountText(entryCount));
    return Confirmed() ? TAnswer::Yes : TAnswer::No;
}

} // namespace

int RunTransfer(const QStringList &arguments)
{
    const std::optional<TTransferArguments> args = ParseTransferArguments(arguments);
    if (!args)
        return ExitError;
    const QList<TPlanRow> rows = ListFolder(args->Folder, args->Settings);

    TSqliteDatabase connection(args->Database);
    if (!UserKnown(connection, args->BenutzerId))
        return ExitError;
    if (!args->Yes) {
        switch (AskToTransfer(rows.size())) {
        case TAnswer::CannotAsk:
            return ExitError;
        case TAnswer::No:
            return ExitOk;
        case TAnswer::Yes:
            break;
        }
    }

    int inserted = 0;
    if (!TransferEntries(rows, args->BenutzerId, connection, &inserted)) {
        WriteErr(TransferFailedText());
        return ExitTransferFailed;
    }
    WriteOut(
        (TransferDoneText() + QStringLiteral("\nEingefügte Zeilen: %1\n").arg(inserted)).toUtf8());
    return ExitOk;
}
