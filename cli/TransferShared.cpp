/*
 * Carries a transfer from its arguments to its last output: it checks the backup file and the
 * user, asks for confirmation, words refusals and builds the text and JSON reports.
 * RunWithJsonOutcome puts a TJsonOutcome around the command; while that object lives, the static
 * Refuse finds it through a shared pointer and stores the refusal in it. When the command returns
 * or throws, the outcome writes a failure object, unless output has already gone through Write.
 * The JSON is joined from pieces: functions such as AppendReportMembers write members without
 * outer braces, and their callers add braces and commas.
 */
#include "TransferShared.h"

#include "CliCommon.h"
#include "CommandTable.h"
#include "PlanOutput.h"
#include "Unit_SQL_Utils.h"
#include "fronts/ExceptionText.h"
#include "sqlite/SqliteBackup.h"
#include "sqlite/SqliteError.h"
#include "texts/ProgramTexts.h"
#include "texts/RpxErrors.h"
#include "texts/SystemErrorText.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace {

// A line from stdin without its line break; empty at the end of input.
QString ReadAnswer()
{
    QByteArray line;
    // `c` is an int so that EOF stays distinct from the byte 0xFF. The bytes are decoded only once
    // the line is complete, because a character may take several of them.
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin))
        line += char(c);
    return QString::fromLocal8Bit(line).trimmed();
}

bool Confirmed()
{
    // The window's question, with the terminal's line breaks.
    const QString question =
        TransferConfirmationText().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The question goes to stderr, which keeps stdout for the report. The prompt has no line break
    // at its end, so it is flushed before the read blocks.
    std::fputs((question + QStringLiteral(" [j/N] ")).toUtf8().constData(), stderr);
    std::fflush(stderr);
    const QString answer = ReadAnswer().toLower();
    // Anything but these four words is a no, including a bare Enter and the end of input, which
    // both give an empty answer. Case doesn't matter: "JA" arrives here as "ja".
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
    // Both positional arguments must be present by now: at() has no fallback for a missing one.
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
    const QString kind = QStringLiteral("backup");
    // exists() follows a link and is false when its target is gone, so isSymLink() is asked too: a
    // dangling link also counts as a taken name.
    if (QFileInfo::exists(fileName) || QFileInfo(fileName).isSymLink()) {
        TJsonOutcome::Refuse(kind, BackupFailedText(fileName) + u'\n' + BackupFileExistsText());
        return false;
    }
    // What a killed backup left is no backup: it goes, and the user hears
    // of it. One that a run going on now writes stays, and this run stops.
    const QString partial = PartialBackupName(fileName);
    try {
        switch (RemoveLeftoverBackup(fileName)) {
        case TAtomicFile::TLeftover::None:
            break;
        case TAtomicFile::TLeftover::Removed:
            // A removed leftover is only reported; the switch ends and the file name is accepted.
            WriteErr(LeftoverBackupRemovedText(partial));
            break;
        case TAtomicFile::TLeftover::InUse:
            TJsonOutcome::Refuse(kind, BackupFailedText(fileName) + u'\n' +
                                           PartialBackupInUseText(partial));
            return false;
        }
    } catch (const std::system_error &error) {
        // A leftover that can't be deleted refuses the run like one in use, with the system's
        // reason in the message, instead of letting the exception end the command.
        TJsonOutcome::Refuse(kind, BackupFailedText(fileName) + u'\n' +
                                       QStringLiteral("„%1“ von einer abgebrochenen Sicherung "
                                                      "lässt sich nicht löschen: %2")
                                           .arg(partial, SystemErrorText(error.code().value())));
        return false;
    }
    return true;
}

std::optional<int> RefusedAtTheQuestion(const QString &facts)
{
    // Input from a pipe or file is not taken as an answer. The run ends with an error before the
    // facts are shown; a caller that got --yes is expected not to come here, as nothing in this
    // function looks at it.
    if (!isatty(STDIN_FILENO)) {
        TJsonOutcome::Refuse(QStringLiteral("confirmation"),
                             QStringLiteral("Die Übertragung muss bestätigt werden. Ohne Terminal "
                                            "bestätigen Sie sie mit --yes."));
        return ExitError;
    }
    WriteErr(facts);
    if (Confirmed())
        return std::nullopt;
    // Saying no counts as a refusal but not as an error: the status is ExitOk, and the stored
    // refusal still makes Finish write the JSON object with the kind "cancelled". No value,
    // returned above, means go on.
    TJsonOutcome::Refuse(QStringLiteral("cancelled"),
                         QStringLiteral("Abgebrochen. ") + NothingWrittenText());
    return ExitOk;
}

std::optional<QString> KnownUserName(TSqliteDatabase &connection, const QString &benutzerId)
{
    const QList<TBenutzer> users = ReadUsers(connection);
    // The id has to match exactly, upper and lower case included. The name is only returned, not
    // searched for.
    const auto user = std::find_if(users.cbegin(), users.cend(), [&benutzerId](const TBenutzer &u) {
        return u.BenutzerID == benutzerId;
    });
    if (user != users.cend())
        return user->Name;
    TJsonOutcome::Refuse(
        QStringLiteral("user"),
        QStringLiteral("Der Benutzer „%1“ ist in der Datenbank nicht vorhanden.").arg(benutzerId));
    return std::nullopt;
}

bool RefusedAsSecondTransfer(const TTransferArguments &args, const QStringList &present)
{
    if (!args.Guarded() || present.isEmpty())
        return false;
    TJsonOutcome::Refuse(QStringLiteral("present"),
                         present.join(u'\n') + u'\n' + SecondTransferAdviceText());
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
    // One line per user, none for an empty list. With 5 rows inserted and 2 skipped it ends in
    // "eingefügt 5, ausgelassen 2", in a trial run in "würden eingefügt 5, ausgelassen 2".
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

void AppendReportMembers(QByteArray &out, const TTransferReport &report,
                         const std::optional<QList<TUserReport>> &users)
{
    // Starts without a brace or comma, so the caller can place these members anywhere in its own
    // object.
    out += "\"inserted\": " + QByteArray::number(report.Inserted()) +
           ", \"skipped\": " + QByteArray::number(report.Skipped) + ", \"ids\": [";
    for (qsizetype i = 0; i < report.Ids.size(); ++i) {
        if (i > 0)
            out += ", ";
        AppendJsonString(out, report.Ids[i]);
    }
    out += ']';
    // No list leaves the member out, while an empty list still writes "users": []. A reader can
    // thus tell a report without users from one that had none to list.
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
}

QByteArray ReportJson(const TTransferReport &report, const std::optional<QList<TUserReport>> &users,
                      const std::optional<TJsonError> &error)
{
    QByteArray out = "{";
    AppendReportMembers(out, report, users);
    if (error) {
        out += ", ";
        AppendJsonError(out, *error);
    }
    // WithProofJson looks for exactly this ending to reopen the object, so the two have to change
    // together.
    out += "}\n";
    return out;
}

QByteArray ReportJson(const TTransferReport &report, const std::optional<QList<TUserReport>> &users,
                      const QString &error)
{
    // The kind comes from the exception being handled, so call this inside a catch block;
    // elsewhere the kind is just "error".
    return ReportJson(report, users, TJsonError{CurrentJsonError().Kind, error});
}

void AppendJsonError(QByteArray &out, const TJsonError &error)
{
    out += "\"error\": {\"kind\": ";
    AppendJsonString(out, error.Kind);
    out += ", \"message\": ";
    AppendJsonString(out, error.Message);
    out += '}';
}

TJsonError CurrentJsonError()
{
    // Null when no exception is being handled; rethrowing a null pointer is not allowed, hence the
    // early return.
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return {QStringLiteral("error"), QString()};
    try {
        // Rethrowing lets the catch clauses sort the exception by type. Their order matters:
        // ERpxError stands after the more specific types, so that one derived from it would still
        // get its own kind.
        std::rethrow_exception(current);
    } catch (const EReadingError &error) {
        return {QStringLiteral("reading"), CommandLineText(error)};
    } catch (const EDatabaseChangedError &error) {
        return {QStringLiteral("changed"), CommandLineText(error)};
    } catch (const EEntriesPresentError &error) {
        return {QStringLiteral("present"), CommandLineText(error)};
    } catch (const ESqliteError &error) {
        QString kind = QStringLiteral("database");
        // The low byte of an extended code is the primary code, so the mask finds every variant of
        // SQLITE_FULL. SQLITE_READONLY_ROLLBACK is compared whole: it is 776, and 776 & 0xFF is 8,
        // plain SQLITE_READONLY, which would lose the difference.
        if ((error.ExtendedCode() & 0xFF) == SQLITE_FULL)
            kind = QStringLiteral("disk-full");
        else if (error.ExtendedCode() == SQLITE_READONLY_ROLLBACK)
            kind = QStringLiteral("interrupted");
        return {kind, CommandLineText(error)};
    } catch (const ERpxError &error) {
        return {QStringLiteral("error"), CommandLineText(error)};
    } catch (...) {
    }
    // The inner handler has ended here, so the current exception is again the one the caller is
    // handling, and its text can still be read.
    return {QStringLiteral("error"), CurrentExceptionText(TReader::CommandLine)};
}

QString ProofReportText(const QList<TUserProof> &proofs, const QList<TBenutzer> &users)
{
    QString text;
    for (const TUserProof &proof : proofs) {
        const auto user = std::find_if(users.cbegin(), users.cend(), [&](const TBenutzer &u) {
            return u.BenutzerID == proof.BenutzerId;
        });
        // A user missing from the list is shown with the id in place of the name. Line breaks
        // inside the proof become spaces, so that it stays in one piece up to the final break.
        text +=
            HouseholdFolderText(proof.Folder, user == users.cend() ? proof.BenutzerId : user->Name,
                                proof.BenutzerId) +
            ProofText(proof).replace(u'\n', u' ') + u'\n';
    }
    return text;
}

namespace {

TJsonOutcome *&CurrentOutcome()
{
    // Returned by reference so that the constructor and destructor can replace the pointer itself.
    // It is null while no outcome lives, and has no lock.
    static TJsonOutcome *current = nullptr;
    return current;
}

void AppendProofEntries(QByteArray &out, const QList<TProofEntry> &entries)
{
    out += '[';
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TProofEntry &entry = entries[i];
        out += i > 0 ? ", {\"date\": " : "{\"date\": ";
        // Padded with zeros to a fixed width: year 2024, month 3, day 7 gives "2024-03-07".
        AppendJsonString(out, QStringLiteral("%1-%2-%3")
                                  .arg(entry.Jahr, 4, 10, QLatin1Char('0'))
                                  .arg(entry.Monat, 2, 10, QLatin1Char('0'))
                                  .arg(entry.Tag, 2, 10, QLatin1Char('0')));
        out += ", \"shift\": ";
        AppendJsonString(out, entry.Schicht);
        out += ", \"count\": " + QByteArray::number(entry.Count) + '}';
    }
    out += ']';
}

} // namespace

// Makes this outcome the current one and remembers the one before it, so outcomes can be nested.
// They must end in the reverse order of their creation, or the pointer would be set back to the
// wrong one.
TJsonOutcome::TJsonOutcome(bool json, std::function<QByteArray(const TJsonError &)> failure)
    : FJson(json), FFailure(std::move(failure)), FOuter(std::exchange(CurrentOutcome(), this))
{
}

TJsonOutcome::~TJsonOutcome()
{
    CurrentOutcome() = FOuter;
}

void TJsonOutcome::Refuse(const QString &kind, const QString &message)
{
    // Printed with or without JSON, and even when no outcome is there to store the refusal.
    WriteErr(message);
    TJsonOutcome *outcome = CurrentOutcome();
    if (!outcome)
        return;
    // The first refusal sets the kind and later ones only add their message on a new line:
    // "backup" followed by "user" stays "backup", with both texts.
    if (!outcome->FRefusal)
        outcome->FRefusal = TJsonError{kind, message};
    else
        outcome->FRefusal->Message += u'\n' + message;
}

void TJsonOutcome::Write(const QByteArray &bytes)
{
    WriteOut(bytes);
    FWritten = true;
}

void TJsonOutcome::WriteFailure(const TJsonError &error)
{
    // Keeps stdout to a single JSON object: once a report went out through Write, a later failure
    // adds nothing. Without JSON the failure is left to stderr and the status.
    if (!FJson || FWritten)
        return;
    Write(FFailure(error));
}

int TJsonOutcome::Finish(int status)
{
    // A refusal is written whatever the status, since a declined question ends with ExitOk. A bad
    // status without a refusal gives the kind "error" with an empty message, unless a report is
    // already out.
    if (FRefusal)
        WriteFailure(*FRefusal);
    else if (status != ExitOk)
        WriteFailure({QStringLiteral("error"), QString()});
    return status;
}

void TJsonOutcome::Fail()
{
    // Needs the exception still being handled, so it belongs inside a catch block.
    WriteFailure(CurrentJsonError());
}

bool RefusedForDuplicatedMonths(const TTransferArguments &args,
                                const QList<TDuplicatedMonth> &months, const QString &where)
{
    return RefusedForDuplicatedMonths(args, {{where, months}});
}

bool RefusedForDuplicatedMonths(const TTransferArguments &args,
                                const QList<std::pair<QString, QList<TDuplicatedMonth>>> &folders)
{
    QStringList lines;
    for (const auto &[where, months] : folders) {
        for (const TDuplicatedMonth &month : months)
            lines << (where.isEmpty() ? QString() : where + QStringLiteral(": ")) +
                         MonthTwiceInListText(month.MonthText(), month.Files);
    }
    // Tested before the advice line is added, which would make the list non-empty in any case.
    if (args.AllowDuplicates || lines.isEmpty())
        return false;
    lines << QStringLiteral("Es wurde nichts übertragen. Entfernen Sie die überzähligen Dateien "
                            "aus dem Ordner, oder übertragen Sie mit --allow-duplicates alles, "
                            "wie es gelesen wurde.");
    TJsonOutcome::Refuse(QStringLiteral("duplicated-months"), lines.join(u'\n'));
    return true;
}

void AppendDuplicatedMonthsJson(QByteArray &out, const QList<TDuplicatedMonth> &months)
{
    // The member is written even without doubled months, then as an empty list.
    out += "\"duplicatedMonths\": [";
    for (qsizetype i = 0; i < months.size(); ++i) {
        out += i > 0 ? ", {\"month\": " : "{\"month\": ";
        AppendJsonString(out, months[i].MonthText());
        out += ", \"files\": [";
        for (qsizetype f = 0; f < months[i].Files.size(); ++f) {
            if (f > 0)
                out += ", ";
            AppendJsonString(out, months[i].Files[f]);
        }
        out += "]}";
    }
    out += ']';
}

QByteArray WithProofJson(QByteArray json, const QList<TUserProof> &proofs)
{
    // Cuts the closing brace and line break so that the proof becomes the last member of the same
    // object. What is passed in must already hold a member, because the added text begins with a
    // comma: {"inserted": 3} becomes {"inserted": 3, "proof": ...}.
    if (json.endsWith("}\n"))
        json.chop(2);
    json += QByteArray(", \"proof\": {\"holds\": ") + (ProofHolds(proofs) ? "true" : "false") +
            ", \"users\": [";
    for (qsizetype i = 0; i < proofs.size(); ++i) {
        const TUserProof &proof = proofs[i];
        json += i > 0 ? ", {\"user\": " : "{\"user\": ";
        AppendJsonString(json, proof.BenutzerId);
        if (!proof.Folder.isEmpty()) {
            json += ", \"folder\": ";
            AppendJsonString(json, proof.Folder);
        }
        json += ", \"entries\": " + QByteArray::number(proof.Entries) + ", \"missing\": ";
        AppendProofEntries(json, proof.Missing);
        json += ", \"doubled\": ";
        AppendProofEntries(json, proof.Doubled);
        json += '}';
    }
    // Closes the user list, the proof and the object reopened above, in that order, and restores
    // the line break.
    json += "]}}\n";
    return json;
}

bool ProofHolds(const QList<TUserProof> &proofs, bool doublesWanted)
{
    // An empty list of proofs holds, as no proof in it fails. Whether doubled entries are
    // acceptable is left to each proof's Holds.
    return std::all_of(proofs.cbegin(), proofs.cend(), [doublesWanted](const TUserProof &proof) {
        return proof.Holds(doublesWanted);
    });
}

int RunWithJsonOutcome(bool json, std::function<QByteArray(const TJsonError &)> failure,
                       const std::function<int(TJsonOutcome &)> &command)
{
    // Created before the command runs, so that a refusal deep inside it finds this outcome.
    TJsonOutcome outcome(json, std::move(failure));
    try {
        return outcome.Finish(command(outcome));
    } catch (...) {
        // The JSON is written while the exception is still current; the bare throw then passes the
        // same exception on, so the caller still has to handle it.
        outcome.Fail();
        throw;
    }
}

void AppendPlannedJson(QByteArray &out, const TPlannedTransfer &planned)
{
    out += "\"planned\": {\"folder\": ";
    AppendJsonString(out, planned.Folder);
    out += ", \"database\": ";
    AppendJsonString(out, planned.Database);
    out += ", \"user\": ";
    AppendJsonString(out, planned.BenutzerId);
    // A count not yet known when the run ended is left out, while a known zero is written as 0. A
    // refusal before the folder is read therefore shows no "entries".
    if (planned.Entries)
        out += ", \"entries\": " + QByteArray::number(*planned.Entries);
    if (planned.Present)
        out += ", \"present\": " + QByteArray::number(*planned.Present);
    out += ", ";
    AppendDuplicatedMonthsJson(out, planned.DuplicatedMonths);
    out += '}';
}
