#include "TransferShared.h"

#include "CliCommon.h"
#include "CommandTable.h"
#include "PlanOutput.h"
#include "ProgramTexts.h"
#include "Unit_SQL_Utils.h"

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

QString SecondTransferAdviceText()
{
    return QStringLiteral("Es wurde nichts übertragen. Mit --skip-existing werden nur die "
                          "fehlenden Einträge übertragen, mit --allow-duplicates alle noch "
                          "einmal, unter neuen IDs.");
}

} // namespace

std::optional<TTransferArguments> ParseTransferArguments(const TCommandLine &line)
{
    TTransferArguments args;
    args.Source = line.Arguments().at(0);
    args.Database = line.Arguments().at(1);
    args.Yes = line.IsSet(YesOption);
    args.AllowDuplicates = line.IsSet(AllowDuplicatesOption);
    // Both commands' --format rows take the same words: either row reads
    // the command's own.
    args.Format = line.Chosen<TReportFormat>(TransferFormatOption);
    args.Options.DryRun = line.IsSet(DryRunOption);
    args.Options.SkipExisting = line.IsSet(SkipExistingOption);
    args.Options.BackupFile = line.Value(BackupOption);
    if (!args.Options.BackupFile.isEmpty() && !BackupFileUsable(args.Options.BackupFile))
        return std::nullopt;
    args.Settings = RegionalSettings(line);
    return args;
}

bool BackupFileUsable(const QString &fileName)
{
    if (QFileInfo::exists(fileName) || QFileInfo(fileName).isSymLink()) {
        WriteErr(BackupFailedText(fileName) + u'\n' + BackupFileExistsText());
        return false;
    }
    return true;
}

std::optional<int> RefusedAtTheQuestion(const QString &facts)
{
    if (!isatty(STDIN_FILENO)) {
        WriteErr(QStringLiteral("Die Übertragung muss bestätigt werden. Ohne Terminal "
                                "bestätigen Sie sie mit --yes."));
        return ExitError;
    }
    WriteErr(facts);
    if (Confirmed())
        return std::nullopt;
    WriteErr(QStringLiteral("Abgebrochen. ") + NothingWrittenText());
    return ExitOk;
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

bool RefusedAsSecondTransfer(const TTransferArguments &args, const QStringList &present)
{
    if (!args.Guarded() || present.isEmpty())
        return false;
    WriteErr(present.join(u'\n') + u'\n' + SecondTransferAdviceText());
    return true;
}

QString ReportText(qsizetype inserted, qsizetype skipped, const TTransferOptions &options,
                   const QList<TUserReport> &users)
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
    for (const TUserReport &user : users)
        text += QStringLiteral("%1 → %2: %3 %4, ausgelassen %5\n")
                    .arg(user.Pairing.Folder,
                         UserNameText(user.Pairing.User.Name, user.Pairing.User.BenutzerID),
                         options.DryRun ? QStringLiteral("würden eingefügt")
                                        : QStringLiteral("eingefügt"))
                    .arg(user.Inserted)
                    .arg(user.Skipped);
    return text;
}

QByteArray ReportJson(const TTransferReport &report, const std::optional<QList<TUserReport>> &users,
                      const QString &error)
{
    QByteArray out = "{\"inserted\": " + QByteArray::number(report.Inserted()) +
                     ", \"skipped\": " + QByteArray::number(report.Skipped) + ", \"ids\": [";
    for (qsizetype i = 0; i < report.Ids.size(); ++i) {
        if (i > 0)
            out += ", ";
        AppendJsonString(out, report.Ids[i]);
    }
    out += ']';
    if (users) {
        out += ", \"users\": [";
        for (qsizetype i = 0; i < users->size(); ++i) {
            const TUserReport &user = users->at(i);
            out += i > 0 ? ", {\"folder\": " : "{\"folder\": ";
            AppendJsonString(out, user.Pairing.Folder);
            out += ", \"user\": ";
            AppendJsonString(out, user.Pairing.User.BenutzerID);
            out += ", \"name\": ";
            AppendJsonString(out, user.Pairing.User.Name);
            out += ", \"inserted\": " + QByteArray::number(user.Inserted) +
                   ", \"skipped\": " + QByteArray::number(user.Skipped) + '}';
        }
        out += ']';
    }
    if (!error.isEmpty()) {
        out += ", \"error\": ";
        AppendJsonString(out, error);
    }
    out += "}\n";
    return out;
}
