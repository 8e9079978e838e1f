#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// With --format json, a command's every outcome as one JSON object: the
// error's kind and message, and the object a failure ends with.

// What a JSON report says of a refusal or an error: its kind, a word a
// script can test, and the message stderr shows.
//   usage              the command line was refused
//   folder             FOLDER (or DATAFOLDER) is no folder
//   reading            a month file or folder could not be read
//   duplicated-months  a month that two or more files give (transfer)
//   nothing-to-check   check of a folder without entries
//   user               the user is not in the database
//   backup             --backup FILE cannot be made
//   confirmation       no terminal to ask on, and no --yes
//   cancelled          the question was answered no (exit 0)
//   present            the user has some of the entries already (the guard)
//   changed            the database changed since the question
//   disk-full          the database's disk is full (also in a trial run)
//   interrupted        an interrupted transaction waits to be taken back
//   database           any other database error
//   transfer-failed    the transfer reported failure (exit 2)
//   error              anything else
struct TJsonError
{
    QString Kind;
    QString Message;
};

// "error": {"kind": K, "message": M}, appended to the members of an object.
void AppendJsonError(QByteArray &out, const TJsonError &error);

// The kind and message of the exception being handled; called in a catch.
TJsonError CurrentJsonError();

// With --format json, transfer, transfer-all and check print exactly one
// JSON object on stdout for every outcome: the result, or, for a refusal or
// an error, an object with "error" and what was planned. A command makes
// one of these first and ends through it; it is handed to every function
// that may refuse, which says its kind through Refuse, and an exception
// says its own (CurrentJsonError). Text output is untouched: stdout stays
// empty on failure, and an outcome without JSON only writes to stderr.
// Nothing finds an outcome but by being given it: two commands run in one
// process (a test, the fuzzer) never refuse into each other's.
class TJsonOutcome
{
public:
    // `failure` makes the object of a failure from its error, with what the
    // command had planned by then; it is called at most once.
    TJsonOutcome(bool json, std::function<QByteArray(const TJsonError &)> failure);
    ~TJsonOutcome() = default;
    TJsonOutcome(const TJsonOutcome &) = delete;
    TJsonOutcome &operator=(const TJsonOutcome &) = delete;

    // A refusal: `message` goes to stderr as ever; with JSON its kind (the
    // first refusal's) and its message are kept for the object.
    void Refuse(const QString &kind, const QString &message);

    // The command's own object (a result, a report after a stop) or text.
    void Write(const QByteArray &bytes);
    // Ends the command with `status`: with JSON, when nothing was written
    // yet, the object of the refusal (of kind "error" when none was told).
    int Finish(int status);
    // In a catch: with JSON and nothing written yet, the object of the
    // exception being handled. The caller rethrows.
    void Fail();

private:
    void WriteFailure(const TJsonError &error);

    bool FJson;
    std::function<QByteArray(const TJsonError &)> FFailure;
    bool FWritten = false;
    std::optional<TJsonError> FRefusal;
};

// Runs a command whose outcome, with `json`, is one JSON object: `failure`
// makes the object of a refusal or an error (TJsonOutcome), `command` runs
// the command and returns its exit status.
int RunWithJsonOutcome(bool json, std::function<QByteArray(const TJsonError &)> failure,
                       const std::function<int(TJsonOutcome &)> &command);
