/*
 * Builds the constant command table from option rows, argument rows and exit status lists, and
 * answers lookups by walking it. Rows are copied into one array per command, and the table's
 * entries refer to those arrays through spans, so the arrays need static storage and must be
 * defined before the table. The option rows are also read from other sources: their extern
 * declarations in the header give these constexpr definitions external linkage, which they would
 * otherwise lack.
 */
#include "CommandTable.h"

#include "Commands.h"

#include <algorithm>
#include <array>

// --- The options -------------------------------------------------------------

constexpr TOptionRow LocaleOption{
    .Name = u"locale",
    .ValueName = u"NAME",
    .Kind = TValueKind::Locale,
    .Text = u"Regionaleinstellungen dieses Gebietsschemas (z. B. en_US) statt der deutschen",
    .WhenRefused = u"Das Gebietsschema „%1“ ist unbekannt; --locale nimmt Namen wie de_DE oder "
                   u"en_US."};

namespace {

// Each word carries its enum value as an int, which TCommandLine::Chosen casts back unchecked:
// "csv" is stored as 1 and read as TOutputFormat::Csv. A command must therefore read its row with
// the enum its choices were made from.
constexpr std::array<TChoice, 3> TableFormats{{
    {u"table", int(TOutputFormat::Table)},
    {u"csv", int(TOutputFormat::Csv)},
    {u"json", int(TOutputFormat::Json)},
}};

constexpr std::array<TChoice, 2> ReportFormats{{
    {u"text", int(TReportFormat::Text)},
    {u"json", int(TReportFormat::Json)},
}};

// Every --format row: the command's own words, its default, and its text,
// which says what the command's output holds.
constexpr TOptionRow FormatRow(std::span<const TChoice> choices, QStringView defaultWord,
                               QStringView text)
{
    // The row keeps only a view of the choices, so they must outlive it, as the constants above
    // do. The default has to be one of their words, or ChoiceValue throws when --format is not
    // given.
    return {.Name = u"format",
            .ValueName = u"FORMAT",
            .Kind = TValueKind::Choice,
            .Choices = choices,
            .Default = defaultWord,
            .Text = text,
            .WhenRefused = u"Unbekanntes Ausgabeformat: %1"};
}

} // namespace

constexpr TOptionRow TableFormatOption =
    FormatRow(TableFormats, u"table", u"Ausgabeformat table (Vorgabe), csv oder json");

// transfer and transfer-all each say what their own report holds: the help
// of one command names no key of the other's.
constexpr TOptionRow TransferFormatOption =
    FormatRow(ReportFormats, u"text",
              u"Ausgabeformat text (Vorgabe) oder json, das\n"
              u"{\"inserted\": N, \"skipped\": M, \"ids\": [...]} ausgibt");

constexpr TOptionRow TransferAllFormatOption =
    FormatRow(ReportFormats, u"text",
              u"Ausgabeformat text (Vorgabe) oder json, das\n"
              u"{\"inserted\": N, \"skipped\": M, \"ids\": [...], \"users\": [...]} ausgibt");

constexpr TOptionRow CheckFormatOption =
    FormatRow(ReportFormats, u"text",
              u"Ausgabeformat text (Vorgabe) oder json, das {\"present\": N, \"missing\": [...], "
              u"\"doubled\": [...]} ausgibt");

// There is no default here, as the option is required. Both transfer and check use this row;
// transfer-all takes --map instead.
constexpr TOptionRow UserOption{
    .Name = u"user",
    .ValueName = u"ID",
    .Kind = TValueKind::UserId,
    .Text = u"Benutzer_ID des Benutzers, dem die Einträge gehören sollen",
    .Required = true,
    .WhenMissing =
        u"Bitte geben Sie mit --user die Benutzer_ID an (rpx-convert users DATENBANK zeigt sie)."};

// Without a Kind the row is a Switch, so TakesValue is false and the word after --yes is not taken
// as its value.
constexpr TOptionRow YesOption{.Name = u"yes", .Text = u"überträgt ohne Rückfrage"};

constexpr TOptionRow DryRunOption{
    .Name = u"dry-run",
    .Text = u"Probelauf. Alles geschieht in einer Transaktion, die danach zurückgenommen wird; die "
            u"Datenbankdatei bleibt Byte für Byte unverändert. Ausgabe und Rückgabewert sind die "
            u"einer echten Übertragung."};

constexpr TOptionRow SkipExistingOption{
    .Name = u"skip-existing",
    .Text = u"lässt die Einträge aus, die der Benutzer schon hat (gleicher Tag, gleiche Zellen). "
            u"Ein zweiter Lauf fügt nichts hinzu, einer nach einem Abbruch ergänzt genau, was "
            u"fehlt. Ohne diese Angabe oder --allow-duplicates wird nichts geschrieben, wenn ein "
            u"Benutzer schon Einträge davon hat."};

// The exclusion is written on this row only, as the other option's name without dashes. It is a
// plain string that the compiler does not check, so renaming skip-existing means changing it here
// too.
constexpr TOptionRow AllowDuplicatesOption{
    .Name = u"allow-duplicates",
    .Text = u"überträgt auch die Einträge noch einmal, die der Benutzer schon hat, unter neuen "
            u"Kennungen.",
    .Excludes = u"skip-existing"};

constexpr TOptionRow BackupOption{
    .Name = u"backup",
    .ValueName = u"DATEI",
    .Kind = TValueKind::File,
    .Text = u"sichert die Datenbank vorher in die neue DATEI und prüft die Sicherung; sie entsteht "
            u"als DATEI.unvollständig und erhält ihren Namen erst, wenn sie vollständig und "
            u"geprüft ist. Misslingt sie, wird nichts übertragen."};

constexpr TOptionRow MapOption{
    .Name = u"map",
    .ValueName = u"DATEI",
    .Kind = TValueKind::File,
    .Text = u"ordnet Verzeichnisse Benutzern zu, eine Zeile je Verzeichnis: Ordnername;Benutzer_ID "
            u"(UTF-8, # leitet Kommentare ein; eine leere Benutzer_ID lässt das Verzeichnis aus)"};

namespace {

// --- The commands ------------------------------------------------------------

constexpr std::array<TOptionRow, 2> ListOptions{{TableFormatOption, LocaleOption}};

constexpr std::array<TOptionRow, 1> UsersOptions{{TableFormatOption}};

// What transfer and transfer-all both take (ParseTransferArguments reads
// these); each command adds its own rows around them.
constexpr std::array<TOptionRow, 6> SharedTransferOptions{{
    LocaleOption,
    YesOption,
    DryRunOption,
    SkipExistingOption,
    AllowDuplicatesOption,
    BackupOption,
}};

// Composed copies the rows in the order given: 1 + 6 + 1 make 8. The copies have other addresses
// than UserOption and the rest, which is why TCommandLine finds its row by name.
constexpr auto TransferOptions =
    Composed(std::array{UserOption}, SharedTransferOptions, std::array{TransferFormatOption});

// The shared rows leave out --format because its help text differs between the two commands. A
// second row named "format" in one table would never be reached, since OwnRow stops at the first
// match.
constexpr auto TransferAllOptions =
    Composed(std::array{MapOption}, SharedTransferOptions, std::array{TransferAllFormatOption});

constexpr std::array<TOptionRow, 3> CheckOptions{{LocaleOption, CheckFormatOption, UserOption}};

constexpr std::array<TArgumentRow, 1> FolderArgument{{{u"VERZEICHNIS", TArgumentKind::UserFolder}}};
constexpr std::array<TArgumentRow, 1> DatabaseArgument{{{u"DATENBANK", TArgumentKind::Database}}};
constexpr std::array<TArgumentRow, 2> FolderAndDatabase{{
    {u"VERZEICHNIS", TArgumentKind::UserFolder},
    {u"DATENBANK", TArgumentKind::Database},
}};
constexpr std::array<TArgumentRow, 2> DataFolderAndDatabase{{
    {u"DATENVERZEICHNIS", TArgumentKind::DataFolder},
    {u"DATENBANK", TArgumentKind::Database},
}};
// The third value marks the argument as optional, so "help" alone is a valid line; RunHelp then
// finds no arguments and shows the program's help.
constexpr std::array<TArgumentRow, 1> CommandArgument{{{u"BEFEHL", TArgumentKind::Command, true}}};

constexpr std::array<int, 2> PlainStatuses{ExitOk, ExitError};
// The proof at the end of a transfer holds the rows as check does.
constexpr std::array<int, 4> TransferStatuses{ExitOk, ExitError, ExitTransferFailed,
                                              ExitCheckFailed};
// ExitTransferFailed is left out, so AllExitStatuses names only the two transfer commands for
// status 2.
constexpr std::array<int, 3> CheckStatuses{ExitOk, ExitError, ExitCheckFailed};

// Raise the count with each new command: one too small does not compile, while one too large
// leaves an entry with an empty name and a null Run. Rows that do not set JsonOutcome keep it
// false, so RunCommand reports a refused line of list or users in words even with --format json.
// The order of the rows is also the order of names in AllExitStatuses.
constexpr std::array<TCommandSyntax, 6> All{{
    {.Name = u"list",
     .Summary = u"liest alle Monatsdateien (*.rox) eines Benutzerverzeichnisses aus\n"
                u"VLM Rotaplex und gibt die Einträge nach Datum sortiert aus.",
     .Options = ListOptions,
     .Arguments = FolderArgument,
     .Run = RunList,
     .ExitStatuses = PlainStatuses},
    {.Name = u"users",
     .Summary = u"gibt die Benutzer (Benutzer_ID, Name) einer Rotaplex-4-Datenbank aus.",
     .Options = UsersOptions,
     .Arguments = DatabaseArgument,
     .Run = RunUsers,
     .ExitStatuses = PlainStatuses},
    {.Name = u"transfer",
     .Summary = u"überträgt die Einträge eines Benutzerverzeichnisses als Planzeilen\n"
                u"des Benutzers ID in die Rotaplex-4-Datenbank.",
     .Options = TransferOptions,
     .Arguments = FolderAndDatabase,
     .Run = RunTransfer,
     .JsonOutcome = true,
     .ExitStatuses = TransferStatuses},
    {.Name = u"transfer-all",
     .Summary = u"überträgt die Einträge aller Benutzerverzeichnisse eines Datenverzeichnisses,\n"
                u"jedes an den Benutzer gleichen Namens, in einem Zug: alles oder nichts.",
     .Options = TransferAllOptions,
     .Arguments = DataFolderAndDatabase,
     .Run = RunTransferAll,
     .JsonOutcome = true,
     .ExitStatuses = TransferStatuses},
    {.Name = u"check",
     .Summary = u"prüft nach einer Übertragung, ob jeder Eintrag des Verzeichnisses\n"
                u"so oft beim Benutzer ID steht, wie das Verzeichnis ihn enthält.",
     .Options = CheckOptions,
     .Arguments = FolderAndDatabase,
     .Run = RunCheck,
     .JsonOutcome = true,
     .ExitStatuses = CheckStatuses},
    {.Name = u"help",
     .Summary = u"zeigt die Hilfe des Programms, mit BEFEHL die Hilfe dieses Befehls.",
     .Options = {},
     .Arguments = CommandArgument,
     .Run = RunHelp,
     .ExitStatuses = PlainStatuses},
}};

} // namespace

const TChoice *TOptionRow::FindChoice(QStringView word) const
{
    // The whole word must match, including its case: "CSV" or "cs" finds nothing where "csv" is a
    // choice.
    const auto choice = std::find_if(Choices.begin(), Choices.end(),
                                     [word](const TChoice &c) { return c.Word == word; });
    // The pointer leads into the array the span views, not into this row, so it stays valid when
    // the row was only a temporary copy.
    return choice == Choices.end() ? nullptr : &*choice;
}

QList<TExitStatusRow> AllExitStatuses()
{
    QList<int> codes;
    for (const TCommandSyntax &command : All)
        codes.append(QList<int>(command.ExitStatuses.begin(), command.ExitStatuses.end()));
    // std::unique removes only equal neighbours, so the codes must be sorted first. The six rows
    // list 17 codes, which shrink to 0, 1, 2 and 3.
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    QList<TExitStatusRow> statuses;
    for (const int code : codes) {
        TExitStatusRow status{code, {}};
        for (const TCommandSyntax &command : All) {
            // A command is added at most once per code, so the size comparison below tells whether
            // all have it. Status 3 keeps transfer, transfer-all and check; status 0 collects all
            // six names and is cleared.
            if (std::find(command.ExitStatuses.begin(), command.ExitStatuses.end(), code) !=
                command.ExitStatuses.end())
                status.Commands << command.Name;
        }
        // A status of every command names none.
        if (status.Commands.size() == qsizetype(All.size()))
            status.Commands.clear();
        statuses << status;
    }
    return statuses;
}

std::span<const TCommandSyntax> AllCommands()
{
    // The span views a constant with static storage, so callers may keep it and pointers to its
    // rows, as TCommandLine does with its command.
    return All;
}

const TCommandSyntax *FindCommand(QStringView name)
{
    for (const TCommandSyntax &command : All) {
        if (command.Name == name)
            return &command;
    }
    // RunCommand relies on null here for words such as --version and --help, which it tests only
    // after no command was found.
    return nullptr;
}
