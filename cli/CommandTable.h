#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

// What each command of rpx-convert takes, in one table per command: its
// options and arguments, the function that runs it, whether --format json
// makes its every outcome one JSON object, and the exit statuses it ends
// with. The parser, its checks of every value, the command's --help, the
// usage line of an argument error, the program's --help (and so the man
// page) and the bash completion are all made from these tables, so a
// command or an option is added in one place; the man page's exit statuses
// are checked against them.

// The exit statuses; each command's row lists those it ends with.
constexpr int ExitOk = 0;
constexpr int ExitError = 1;
// The transfer ran but reported failure ("Es sind Fehler beim Übertragen aufgetreten!").
constexpr int ExitTransferFailed = 2;
// check: an entry is missing from the database, or there more often than in
// the folder.
constexpr int ExitCheckFailed = 3;

// How list and users print what they read.
enum class TOutputFormat
{
    Table,
    Csv,
    Json,
};

// How transfer, transfer-all and check report: the program's words, or one
// JSON object.
enum class TReportFormat
{
    Text,
    Json,
};

// One value a Choice takes: the word on the line, and the enum value the
// command reads (TOutputFormat, TReportFormat), so that no command compares
// the word again.
struct TChoice
{
    QStringView Word;
    int Value;
};

// What an option's value is: what the parser checks it against, and what
// the completion offers for it.
enum class TValueKind
{
    Switch, // no value
    Text,   // anything but empty
    File,   // a file's name
    UserId, // a Benutzer_ID of the database on the same line
    Locale, // a locale name that KnownLocaleName accepts
    Choice, // one of Choices
};

struct TOptionRow
{
    // The long name without its dashes: "user".
    QStringView Name;
    // What the value stands for ("ID", "DATEI"); empty for a switch.
    QStringView ValueName = {};
    TValueKind Kind = TValueKind::Switch;
    // The values a Choice takes, in the order the usage line shows them.
    std::span<const TChoice> Choices = {};
    // The value when the option is not given; for a Choice one of its words.
    QStringView Default = {};
    // The help text, wrapped where it is shown; "\n" starts a new line.
    QStringView Text = {};
    // A required option is shown without brackets, and missing it is an
    // argument error.
    bool Required = false;
    // Replaces the generic first line when the required option is missing.
    QStringView WhenMissing = {};
    // The first line of the refusal of a value the kind does not take; "%1"
    // is the value.
    QStringView WhenRefused = {};
    // The option this one cannot stand beside.
    QStringView Excludes = {};

    bool TakesValue() const { return Kind != TValueKind::Switch; }
    // The choice of that word; null when the row takes no such word.
    const TChoice *FindChoice(QStringView word) const;
};

// Option sets composed of smaller ones, as a command takes those of another
// and its own: Composed(TransferOptions, std::array{MapOption}).
template <std::size_t... N>
constexpr std::array<TOptionRow, (N + ...)> Composed(const std::array<TOptionRow, N> &...sets)
{
    std::array<TOptionRow, (N + ...)> all{};
    std::size_t at = 0;
    ((std::copy(sets.begin(), sets.end(), all.begin() + std::ptrdiff_t(at)), at += N), ...);
    return all;
}

// What a positional argument names, for the completion.
enum class TArgumentKind
{
    UserFolder,
    DataFolder,
    Database,
    Command,
};

struct TArgumentRow
{
    QStringView Name;
    TArgumentKind Kind;
    // An optional argument may only be the last.
    bool Optional = false;
};

class TCommandLine;

struct TCommandSyntax
{
    QStringView Name;
    // What the command does, for --help; "\n" starts a new line.
    QStringView Summary;
    std::span<const TOptionRow> Options;
    // The positional arguments in order, as the usage line names them.
    std::span<const TArgumentRow> Arguments;
    // Runs the command on its parsed line and returns the exit status;
    // errors of the core (reading, database) reach the caller as ERpxError.
    int (*Run)(const TCommandLine &line);
    // With --format json, every outcome is one JSON object on stdout: the
    // report, a refusal, an error, a line the parser refuses (TJsonOutcome).
    // The command's --format row then takes text|json.
    bool JsonOutcome = false;
    // Every exit status the command may end with; ExitOk and ExitError
    // always, as any line may be refused.
    std::span<const int> ExitStatuses = {};
};

// The options, one row each, for the commands to read their values by: a
// misspelt name does not compile.
extern const TOptionRow LocaleOption;
extern const TOptionRow TableFormatOption;       // list, users
extern const TOptionRow TransferFormatOption;    // transfer
extern const TOptionRow TransferAllFormatOption; // transfer-all
extern const TOptionRow CheckFormatOption;       // check
extern const TOptionRow UserOption;
extern const TOptionRow YesOption;
extern const TOptionRow DryRunOption;
extern const TOptionRow SkipExistingOption;
extern const TOptionRow AllowDuplicatesOption;
extern const TOptionRow BackupOption;
extern const TOptionRow MapOption;

// An exit status and the commands that end with it, in the table's order;
// empty Commands: every command. The man page's list of exit statuses is
// checked against these.
struct TExitStatusRow
{
    int Code;
    QList<QStringView> Commands;
};
// Every status some command's row lists, in rising order, gathered from
// the rows.
QList<TExitStatusRow> AllExitStatuses();

// Every command, in the order the program's --help lists them.
std::span<const TCommandSyntax> AllCommands();
// The command of that name; null when there is none.
const TCommandSyntax *FindCommand(QStringView name);
