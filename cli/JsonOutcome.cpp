/*
 * Turns refusals and exceptions of a command into a single JSON object on stdout.
 * RunWithJsonOutcome makes a TJsonOutcome and passes it to the command, which records refusals
 * through Refuse and prints its own result through Write. Afterwards Finish, or Fail for an
 * exception, adds the failure object, unless JSON is off or something was written already;
 * FWritten is the state that decides this.
 */
#include "JsonOutcome.h"

#include "CliCommon.h"
#include "CommandTable.h"
#include "PlanOutput.h"
#include "fronts/ExceptionText.h"
#include "sqlite/SqliteError.h"
#include "texts/ProgramTexts.h"
#include "texts/RpxErrors.h"
#include "transfer/TransferGuard.h"

#include <sqlite3.h>

#include <exception>
#include <utility>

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
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return {QStringLiteral("error"), QString()};
    // Rethrown so that the catch clauses can sort the exception by type. They are tried from top
    // to bottom, so a derived class has to stand before its base.
    try {
        std::rethrow_exception(current);
    } catch (const EReadingError &error) {
        return {QStringLiteral("reading"), CommandLineText(error)};
    } catch (const EDatabaseChangedError &error) {
        return {QStringLiteral("changed"), CommandLineText(error)};
    } catch (const EEntriesPresentError &error) {
        return {QStringLiteral("present"), CommandLineText(error)};
    } catch (const ESqliteError &error) {
        QString kind = QStringLiteral("database");
        // The low byte of an extended SQLite code is its primary code, so every variant of
        // SQLITE_FULL matches. SQLITE_READONLY_ROLLBACK is itself an extended code, 8 | (3 << 8) =
        // 776, and must be compared whole.
        if ((error.ExtendedCode() & 0xFF) == SQLITE_FULL)
            kind = QStringLiteral("disk-full");
        else if (error.ExtendedCode() == SQLITE_READONLY_ROLLBACK)
            kind = QStringLiteral("interrupted");
        return {kind, CommandLineText(error)};
    } catch (const ERpxError &error) {
        return {QStringLiteral("error"), CommandLineText(error)};
    } catch (...) {
    }
    return {QStringLiteral("error"), CurrentExceptionText(TReader::CommandLine)};
}

TJsonOutcome::TJsonOutcome(bool json, std::function<QByteArray(const TJsonError &)> failure)
    : FJson(json), FFailure(std::move(failure))
{
}

void TJsonOutcome::Refuse(const QString &kind, const QString &message)
{
    WriteErr(message);
    // Later refusals only add their message as a further line; the first one's kind stays.
    if (!FRefusal)
        FRefusal = TJsonError{kind, message};
    else
        FRefusal->Message += u'\n' + message;
}

void TJsonOutcome::Write(const QByteArray &bytes)
{
    WriteOut(bytes);
    FWritten = true;
}

void TJsonOutcome::WriteFailure(const TJsonError &error)
{
    if (!FJson || FWritten)
        return;
    Write(FFailure(error));
}

int TJsonOutcome::Finish(int status)
{
    // A refusal counts whatever the status is, so one that ends with ExitOk still yields its
    // object.
    if (FRefusal)
        WriteFailure(*FRefusal);
    else if (status != ExitOk)
        WriteFailure({QStringLiteral("error"), QString()});
    return status;
}

void TJsonOutcome::Fail()
{
    WriteFailure(CurrentJsonError());
}

int RunWithJsonOutcome(bool json, std::function<QByteArray(const TJsonError &)> failure,
                       const std::function<int(TJsonOutcome &)> &command)
{
    TJsonOutcome outcome(json, std::move(failure));
    try {
        return outcome.Finish(command(outcome));
    } catch (...) {
        outcome.Fail();
        // Passed on so that the caller still reports the error and chooses the exit status.
        throw;
    }
}
