#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// What each command of rpx-convert takes, in one table per command: its
// options and arguments. The parser, the command's --help, the usage line of
// an argument error and the program's --help (and so the man page) are all
// made from these tables, so a command or an option is added in one place.

struct TOptionRow
{
    // The long name without its dashes: "user".
    QStringView Name;
    // What the value stands for ("ID", "DATEI"); empty for a switch.
    QStringView ValueName;
    // The values the usage line shows instead of ValueName ("text|json").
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
};

struct TCommandSyntax
{
    QStringView Name;
    // What the command does, for --help; "\n" starts a new line.
    QStringView Summary;
    std::span<const TOptionRow> Options;
    // The positional arguments in order, as the usage line names them.
    std::span<const QStringView> Arguments;
};

const TCommandSyntax &ListSyntax();
const TCommandSyntax &UsersSyntax();
const TCommandSyntax &TransferSyntax();
const TCommandSyntax &TransferAllSyntax();
const TCommandSyntax &CheckSyntax();

// Every command, in the order the program's --help lists them.
std::span<const TCommandSyntax *const> AllCommands();
// The command of that name; null when there is none.
const TCommandSyntax *FindCommand(QStringView name);

// "rpx-convert transfer [--locale NAME] --user ID ... VERZEICHNIS DATENBANK"
QString UsageLine(const TCommandSyntax &command);

// rpx-convert COMMAND --help: usage line, what it does, every option.
QString CommandHelp(const TCommandSyntax &command);

// rpx-convert --help, laid out as GNU programs lay it out: the man page is
// made from it.
QString ProgramHelp();

// An argument error of a command: the reason, the usage line, and where the
// whole help is.
QString ArgumentErrorText(const TCommandSyntax &command, const QString &reason);

// The parser's option for one row of the table, and for -h/--help.
QCommandLineOption ParserOption(const TOptionRow &option);
QCommandLineOption HelpOption();
