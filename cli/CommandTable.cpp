#include "CommandTable.h"

#include "Commands.h"

#include <QList>
#include <QLocale>

#include <algorithm>
#include <array>
#include <stdexcept>

// --- The options -------------------------------------------------------------

constexpr TOptionRow LocaleOption{
    .Name = u"locale",
    .ValueName = u"NAME",
    .Kind = TValueKind::Locale,
    .Text = u"Regionaleinstellungen dieses Gebietsschemas (z. B. en_US) statt der deutschen",
    .WhenRefused = u"Das Gebietsschema „%1“ ist unbekannt; --locale nimmt Namen wie de_DE oder "
                   u"en_US."};

namespace {

constexpr std::array<TChoice, 3> TableFormats{{
    {u"table", int(TOutputFormat::Table)},
    {u"csv", int(TOutputFormat::Csv)},
    {u"json", int(TOutputFormat::Json)},
}};

constexpr std::array<TChoice, 2> ReportFormats{{
    {u"text", int(TReportFormat::Text)},
    {u"json", int(TReportFormat::Json)},
}};

} // namespace

constexpr TOptionRow TableFormatOption{.Name = u"format",
                                       .ValueName = u"FORMAT",
                                       .Kind = TValueKind::Choice,
                                       .Choices = TableFormats,
                                       .Default = u"table",
                                       .Text = u"Ausgabeformat table (Vorgabe), csv oder json",
                                       .WhenRefused = u"Unbekanntes Ausgabeformat: %1"};

// transfer and transfer-all each say what their own report holds: the help
// of one command names no key of the other's.
constexpr TOptionRow TransferFormatOption{
    .Name = u"format",
    .ValueName = u"FORMAT",
    .Kind = TValueKind::Choice,
    .Choices = ReportFormats,
    .Default = u"text",
    .Text = u"Ausgabeformat text (Vorgabe) oder json, das\n"
            u"{\"inserted\": N, \"skipped\": M, \"ids\": [...]} ausgibt",
    .WhenRefused = u"Unbekanntes Ausgabeformat: %1"};

constexpr TOptionRow TransferAllFormatOption{
    .Name = u"format",
    .ValueName = u"FORMAT",
    .Kind = TValueKind::Choice,
    .Choices = ReportFormats,
    .Default = u"text",
    .Text = u"Ausgabeformat text (Vorgabe) oder json, das\n"
            u"{\"inserted\": N, \"skipped\": M, \"ids\": [...], \"users\": [...]} ausgibt",
    .WhenRefused = u"Unbekanntes Ausgabeformat: %1"};

constexpr TOptionRow CheckFormatOption{
    .Name = u"format",
    .ValueName = u"FORMAT",
    .Kind = TValueKind::Choice,
    .Choices = ReportFormats,
    .Default = u"text",
    .Text = u"Ausgabeformat text (Vorgabe) oder json, das {\"present\": N, \"missing\": [...], "
            u"\"doubled\": [...]} ausgibt",
    .WhenRefused = u"Unbekanntes Ausgabeformat: %1"};

constexpr TOptionRow UserOption{
    .Name = u"user",
    .ValueName = u"ID",
    .Kind = TValueKind::UserId,
    .Text = u"Benutzer_ID des Benutzers, dem die Einträge gehören sollen",
    .Required = true,
    .WhenMissing =
        u"Bitte geben Sie mit --user die Benutzer_ID an (rpx-convert users DATENBANK zeigt sie)."};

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

constexpr auto TransferOptions =
    Composed(std::array{UserOption}, SharedTransferOptions, std::array{TransferFormatOption});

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
constexpr std::array<TArgumentRow, 1> CommandArgument{{{u"BEFEHL", TArgumentKind::Command, true}}};

constexpr std::array<TCommandSyntax, 6> All{{
    {u"list",
     u"liest alle Monatsdateien (*.rox) eines Benutzerverzeichnisses aus\n"
     u"VLM Rotaplex und gibt die Einträge nach Datum sortiert aus.",
     ListOptions, FolderArgument, RunList},
    {u"users", u"gibt die Benutzer (Benutzer_ID, Name) einer Rotaplex-4-Datenbank aus.",
     UsersOptions, DatabaseArgument, RunUsers},
    {u"transfer",
     u"überträgt die Einträge eines Benutzerverzeichnisses als Planzeilen\n"
     u"des Benutzers ID in die Rotaplex-4-Datenbank.",
     TransferOptions, FolderAndDatabase, RunTransfer},
    {u"transfer-all",
     u"überträgt die Einträge aller Benutzerverzeichnisse eines Datenverzeichnisses,\n"
     u"jedes an den Benutzer gleichen Namens, in einem Zug: alles oder nichts.",
     TransferAllOptions, DataFolderAndDatabase, RunTransferAll},
    {u"check",
     u"prüft nach einer Übertragung, ob jeder Eintrag des Verzeichnisses\n"
     u"so oft beim Benutzer ID steht, wie das Verzeichnis ihn enthält.",
     CheckOptions, FolderAndDatabase, RunCheck},
    {u"help",
     u"zeigt die Hilfe des Programms, mit BEFEHL die Hilfe dieses Befehls.",
     {},
     CommandArgument,
     RunHelp},
}};

constexpr std::array<QStringView, 2> TransferCommands{u"transfer", u"transfer-all"};
// The proof at the end of a transfer holds the rows as check does.
constexpr std::array<QStringView, 3> CheckCommands{u"transfer", u"transfer-all", u"check"};

constexpr std::array<TExitStatusRow, 4> ExitStatuses{{
    {ExitOk, {}},
    {ExitError, {}},
    {ExitTransferFailed, TransferCommands},
    {ExitCheckFailed, CheckCommands},
}};

// --- Laying out the help ---------------------------------------------------

const QString HelpSpelling = QStringLiteral("-h, --help");

QString Spelling(const TOptionRow &option)
{
    QString text = QStringLiteral("--") + option.Name.toString();
    if (!option.ValueName.isEmpty())
        text += u' ' + option.ValueName.toString();
    return text;
}

// Lines of help are wrapped at this width, as a terminal of 80 columns
// shows them without wrapping them itself.
constexpr qsizetype LineWidth = 79;

// The text broken into lines of at most `width` characters, between words;
// a "\n" in it always starts a new line.
QStringList Wrapped(const QString &text, qsizetype width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        QString line;
        for (const QString &word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        lines << line;
    }
    return lines;
}

// One entry of an option list: the spelling, then the text beside it, its
// further lines under its first.
QString OptionLines(const QString &spelling, const QString &text, qsizetype column)
{
    const qsizetype indent = 2 + column + 2;
    QString out = QStringLiteral("  ") + spelling.leftJustified(column) + QStringLiteral("  ");
    bool first = true;
    for (const QString &line : Wrapped(text, LineWidth - indent)) {
        if (!first)
            out += QString(indent, u' ');
        out += line + u'\n';
        first = false;
    }
    return out;
}

// A text of more lines, each indented by `indent` blanks but the first.
QString Indented(QStringView text, qsizetype indent)
{
    QString out;
    bool first = true;
    for (const QStringView line : text.split(u'\n')) {
        if (!first)
            out += u'\n' + QString(indent, u' ');
        out += line;
        first = false;
    }
    return out;
}

// One option as the program's --help describes it: with the commands that
// take it in front, when not all of them do.
struct TProgramOption
{
    QString Spelling;
    QStringList Commands;
    QStringView Text;
};

QString Described(const TProgramOption &option)
{
    if (option.Commands.size() == qsizetype(All.size()))
        return option.Text.toString();
    return option.Commands.join(QStringLiteral(", ")) + QStringLiteral(": ") +
           option.Text.toString();
}

} // namespace

const TChoice *TOptionRow::FindChoice(QStringView word) const
{
    const auto choice = std::find_if(Choices.begin(), Choices.end(),
                                     [word](const TChoice &c) { return c.Word == word; });
    return choice == Choices.end() ? nullptr : &*choice;
}

std::span<const TExitStatusRow> AllExitStatuses()
{
    return ExitStatuses;
}

std::span<const TCommandSyntax> AllCommands()
{
    return All;
}

const TCommandSyntax *FindCommand(QStringView name)
{
    for (const TCommandSyntax &command : All) {
        if (command.Name == name)
            return &command;
    }
    return nullptr;
}

const TOptionRow &TCommandLine::OwnRow(const TOptionRow &option) const
{
    for (const TOptionRow &row : FCommand->Options) {
        if (row.Name == option.Name)
            return row;
    }
    throw std::logic_error("rpx-convert: an option read that the command does not take");
}

bool TCommandLine::IsSet(const TOptionRow &option) const
{
    return FValues.contains(OwnRow(option).Name.toString());
}

QString TCommandLine::Value(const TOptionRow &option) const
{
    const TOptionRow &row = OwnRow(option);
    return FValues.value(row.Name.toString(), row.Default.toString());
}

int TCommandLine::ChoiceValue(const TOptionRow &option) const
{
    const TOptionRow &row = OwnRow(option);
    if (const auto chosen = FChoices.constFind(row.Name.toString()); chosen != FChoices.cend())
        return *chosen;
    if (const TChoice *choice = row.FindChoice(row.Default))
        return choice->Value;
    throw std::logic_error("rpx-convert: a choice read of a row without a default");
}

void TCommandLine::Set(const TOptionRow &option, const QString &value)
{
    const TOptionRow &row = OwnRow(option);
    FValues.insert(row.Name.toString(), value);
    // The word becomes its enum value here, once: the parser has checked it.
    if (const TChoice *choice = row.FindChoice(value))
        FChoices.insert(row.Name.toString(), choice->Value);
}

QString ChoiceWords(const TOptionRow &option)
{
    QStringList words;
    for (const TChoice &choice : option.Choices)
        words << choice.Word.toString();
    return words.join(u'|');
}

QString UsageLine(const TCommandSyntax &command)
{
    QString line = QStringLiteral("rpx-convert ") + command.Name.toString();
    for (const TOptionRow &option : command.Options) {
        QString word = QStringLiteral("--") + option.Name.toString();
        if (option.TakesValue())
            word +=
                u' ' + (option.Choices.empty() ? option.ValueName.toString() : ChoiceWords(option));
        line += option.Required ? u' ' + word : QStringLiteral(" [") + word + u']';
    }
    for (const TArgumentRow &argument : command.Arguments)
        line += argument.Optional ? QStringLiteral(" [") + argument.Name.toString() + u']'
                                  : u' ' + argument.Name.toString();
    return line;
}

QString CommandHelp(const TCommandSyntax &command)
{
    QString text = QStringLiteral("Aufruf: ") + UsageLine(command) + QStringLiteral("\n\n");
    text += command.Summary.left(1).toString().toUpper() + command.Summary.mid(1).toString() +
            QStringLiteral("\n\nOptionen:\n");
    qsizetype column = HelpSpelling.size();
    for (const TOptionRow &option : command.Options)
        column = std::max(column, Spelling(option).size());
    for (const TOptionRow &option : command.Options)
        text += OptionLines(Spelling(option), option.Text.toString(), column);
    text += OptionLines(HelpSpelling, QStringLiteral("zeigt diese Hilfe"), column);
    return text;
}

namespace {

QString LaidOutProgramHelp()
{
    QString text;
    bool first = true;
    for (const TCommandSyntax &command : All) {
        text += (first ? QStringLiteral("Aufruf: ") : QStringLiteral("  oder: ")) +
                UsageLine(command) + u'\n';
        first = false;
    }
    text +=
        QStringLiteral("\n"
                       "Überträgt die Dienstplan-Einträge eines Benutzers aus VLM Rotaplex nach\n"
                       "Rotaplex 4, wie es das Programm Rotaplex Konverter tut, ohne Fenster.\n"
                       "\n"
                       "Befehle:\n");
    qsizetype nameColumn = 0;
    for (const TCommandSyntax &command : All)
        nameColumn = std::max(nameColumn, command.Name.size());
    for (const TCommandSyntax &command : All)
        text += QStringLiteral("  ") + command.Name.toString().leftJustified(nameColumn) +
                QStringLiteral("  ") + Indented(command.Summary, 2 + nameColumn + 2) + u'\n';

    // Each option once, with its text; an option whose text differs between
    // commands gets one entry per text, each naming its commands.
    QList<TProgramOption> options;
    for (const TCommandSyntax &command : All) {
        for (const TOptionRow &option : command.Options) {
            const QString spelling = Spelling(option);
            const QString commandName = command.Name.toString();
            qsizetype after = -1; // the last entry of the same option
            bool merged = false;
            for (qsizetype i = 0; i < options.size() && !merged; ++i) {
                if (options[i].Spelling != spelling)
                    continue;
                if (options[i].Text == option.Text) {
                    options[i].Commands << commandName;
                    merged = true;
                }
                after = i;
            }
            if (!merged)
                options.insert(after < 0 ? options.size() : after + 1,
                               {spelling, {commandName}, option.Text});
        }
    }
    qsizetype column = QStringLiteral("--version").size();
    for (const TProgramOption &option : options)
        column = std::max(column, option.Spelling.size());
    text += QStringLiteral("\nOptionen:\n");
    QString previous;
    for (const TProgramOption &option : options) {
        // A second text of the same option continues its entry.
        text += OptionLines(option.Spelling == previous ? QString() : option.Spelling,
                            Described(option), column);
        previous = option.Spelling;
    }
    text += OptionLines(
        HelpSpelling, QStringLiteral("zeigt diese Hilfe; nach einem Befehl dessen Hilfe"), column);
    text += OptionLines(QStringLiteral("--version"),
                        QStringLiteral("zeigt Name und Version des Programms"), column);
    return text;
}

} // namespace

QString ProgramHelp()
{
    // Laid out once: an unknown command shows it too, and a script (or the
    // fuzzer) may call one often.
    static const QString text = LaidOutProgramHelp();
    return text;
}

QString VersionText()
{
    return QStringLiteral("rpx-convert (Rotaplex Konverter) %1\n").arg(QStringLiteral(RPX_VERSION));
}

QString ArgumentErrorText(const TCommandSyntax &command, const QString &reason)
{
    return reason + QStringLiteral("\nAufruf: ") + UsageLine(command) +
           QStringLiteral("\nrpx-convert ") + command.Name.toString() +
           QStringLiteral(" --help zeigt alle Optionen.");
}

bool KnownLocaleName(const QString &name)
{
    if (QLocale(name).language() != QLocale::C)
        return true;
    // "C", "POSIX", "C.UTF-8", "POSIX@euro": the C locale by its own names.
    const QString base = name.section(u'.', 0, 0).section(u'@', 0, 0);
    return base == u"C" || base == u"POSIX";
}

QStringList OfferedLocaleNames()
{
    QStringList names{QStringLiteral("C"), QStringLiteral("POSIX")};
    for (const QLocale &locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        const QString name = locale.name();
        if (name.contains(u'_') && KnownLocaleName(name) && !names.contains(name))
            names << name;
    }
    std::sort(names.begin() + 2, names.end());
    return names;
}
