#include "TransferShared.h"

#include "CliCommon.h"
#include "PlanOutput.h"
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

std::optional<TTransferFormat> TransferFormat(const QString &name)
{
    if (name == u"text")
        return TTransferFormat::Text;
    if (name == u"json")
        return TTransferFormat::Json;
    WriteErr(QStringLiteral("Unbekanntes Ausgabeformat: %1").arg(name));
    return std::nullopt;
}

bool ParseTransferOptions(const QCommandLineParser &parser, TTransferOptions &options,
                          TTransferFormat &format)
{
    const std::optional<TTransferFormat> output =
        TransferFormat(parser.value(QStringLiteral("format")));
    if (!output)
        return false;
    format = *output;
    options.DryRun = parser.isSet(QStringLiteral("dry-run"));
    options.SkipExisting = parser.isSet(QStringLiteral("skip-existing"));
    options.BackupFile = parser.value(QStringLiteral("backup"));
    return options.BackupFile.isEmpty() || BackupFileUsable(options.BackupFile);
}

bool BackupFileUsable(const QString &fileName)
{
    if (QFileInfo::exists(fileName) || QFileInfo(fileName).isSymLink()) {
        WriteErr(BackupFailedText(fileName) + u'\n' + BackupFileExistsText());
        return false;
    }
    return true;
}

TAnswer AskToTransfer(const QString &facts)
{
    if (!isatty(STDIN_FILENO)) {
        WriteErr(QStringLiteral("Die Übertragung muss bestätigt werden. Ohne Terminal "
                                "bestätigen Sie sie mit --yes."));
        return TAnswer::CannotAsk;
    }
    WriteErr(facts);
    return Confirmed() ? TAnswer::Yes : TAnswer::No;
}

std::optional<QString> KnownUserName(TSqliteDatabase &connection, const QString &benutzerId)
{
    const QList<TBenutzer> users = ReadUsers(connection);
    const auto user = std::find_if(users.cbegin(), users.cend(), [&benutzerId](const TBenutzer &u) {
        return u.BenutzerID == benutzerId;
    });
    if (user != users.cend())
        return user->Name;
    WriteErr(
        QStringLiteral("Der Benutzer „%1“ ist in der Datenbank nicht vorhanden.").arg(benutzerId));
    return std::nullopt;
}

QString SecondTransferAdviceText()
{
    return QStringLiteral("Es wurde nichts übertragen. Mit --skip-existing werden nur die "
                          "fehlenden Einträge übertragen, mit --allow-duplicates alle noch "
                          "einmal, unter neuen IDs.");
}

QString ReportText(qsizetype inserted, qsizetype skipped, const TTransferOptions &options)
{
    // A real run prints the result and the count line; --dry-run prints its own
    // two lines instead, and --skip-existing and --backup add a line each.
    QString text =
        options.DryRun
            ? QStringLiteral("Probelauf: Die Datenbank wurde nicht verändert.\n"
                             "Zeilen, die eingefügt würden: %1\n")
                  .arg(inserted)
            : TransferDoneText() + QStringLiteral("\nEingefügte Zeilen: %1\n").arg(inserted);
    if (options.SkipExisting)
        text += QStringLiteral("Schon vorhandene Einträge übersprungen: %1\n").arg(skipped);
    if (!options.BackupFile.isEmpty())
        text += QStringLiteral("Sicherung: %1\n").arg(options.BackupFile);
    return text;
}

QByteArray ReportJsonMembers(const TTransferReport &report)
{
    QByteArray out = "\"inserted\": " + QByteArray::number(report.Inserted()) +
                     ", \"skipped\": " + QByteArray::number(report.Skipped) + ", \"ids\": [";
    for (qsizetype i = 0; i < report.Ids.size(); ++i) {
        if (i > 0)
            out += ", ";
        AppendJsonString(out, report.Ids[i]);
    }
    out += ']';
    return out;
}
