#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// What each command of rpx-convert takes, in one table per command: its
// options and arguments, and the function that runs it. The parser, its
// checks of every value, the command's --help, the usage line of an argument
// error, the program's --help (and so the man page) and the bash completion
// are all made from these tables, so a command or an option is added in one
// place.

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
    // The values a Choice takes, as the usage line shows them ("text|json").
    QStringView Choices = {};
    // The value when the option is not given.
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
};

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
};

// The options, one row each, for the commands to read their values by: a
// misspelt name does not compile.
extern const TOptionRow LocaleOption;
extern const TOptionRow TableFormatOption;  // list, users
extern const TOptionRow ReportFormatOption; // transfer, transfer-all
extern const TOptionRow CheckFormatOption;  // check
extern const TOptionRow UserOption;
extern const TOptionRow YesOption;
extern const TOptionRow DryRunOption;
extern const TOptionRow SkipExistingOption;
extern const TOptionRow AllowDuplicatesOption;
extern const TOptionRow BackupOption;
extern const TOptionRow MapOption;

// Every command, in the order the program's --help lists them.
std::span<const TCommandSyntax> AllCommands();
// The command of that name; null when there is none.
const TCommandSyntax *FindCommand(QStringView name);

// A command's line once the parser took it: every value checked against its
// row. Values are read by the rows of the command's table.
class TCommandLine
{
public:
    explicit TCommandLine(const TCommandSyntax &command) : FCommand(&command) {}

    const TCommandSyntax &Command() const { return *FCommand; }
    bool IsSet(const TOptionRow &option) const;
    // The option's value, or its default when it is not given.
    QString Value(const TOptionRow &option) const;
    // The positional arguments, at least as many as the command requires.
    const QStringList &Arguments() const { return FArguments; }

    // For the parser.
    void Set(const TOptionRow &option, const QString &value);
    void SetArguments(QStringList arguments) { FArguments = std::move(arguments); }

private:
    // The row of the command's table that `option` stands for: reading an
    // option the command does not take is a fault of the program.
    const TOptionRow &OwnRow(const TOptionRow &option) const;

    const TCommandSyntax *FCommand;
    QHash<QString, QString> FValues;
    QStringList FArguments;
};

// "rpx-convert transfer [--locale NAME] --user ID ... VERZEICHNIS DATENBANK"
QString UsageLine(const TCommandSyntax &command);

// rpx-convert COMMAND --help: usage line, what it does, every option.
QString CommandHelp(const TCommandSyntax &command);

// rpx-convert --help, laid out as GNU programs lay it out: the man page is
// made from it.
QString ProgramHelp();

// rpx-convert --version.
QString VersionText();

// An argument error of a command: the reason, the usage line, and where the
// whole help is.
QString ArgumentErrorText(const TCommandSyntax &command, const QString &reason);

// Whether Qt knows a locale of that name. Qt reads every name it does not
// know as the C locale, so only the names of that locale itself may give it.
bool KnownLocaleName(const QString &name);

// The locale names --locale accepts that the completion offers: the C locale
// by its names and every locale Qt knows, as language_TERRITORY, sorted.
QStringList OfferedLocaleNames();
