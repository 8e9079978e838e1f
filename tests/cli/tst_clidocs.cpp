// The man page, the HTML help and the bash completion of rpx-convert against
// its command table: every option documented once, every usage line as the
// table makes it, every exit status described, every command's options
// completed.
#include "CommandTable.h"
#include "Commands.h"
#include "ConvertRun.h"
#include "HelpLayout.h"
#include "LocaleNames.h"
#include "SqlTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString ManPage = QStringLiteral(RPX_CONVERT_MAN_PAGE);
const QString Completion = QStringLiteral(RPX_COMPLETION_FILE);
const QString HtmlHelp = QStringLiteral(RPX_HTML_HELP_PAGE);

const QStringList ProgramOptions{"--version", "--help"};

// The options a command takes, as the table has them, and --help.
QStringList CommandOptions(const TCommandSyntax &command)
{
    QStringList options;
    for (const TOptionRow &option : command.Options)
        options << QStringLiteral("--") + option.Name.toString();
    options << QStringLiteral("--help");
    return options;
}

// The usage lines of the HTML help: each <pre> that begins with the
// program's name and shows an option in brackets, its white space as one
// blank.
QStringList HtmlUsageLines()
{
    QFile file(HtmlHelp);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression pre(QStringLiteral("<pre>(rpx-convert [^<]*\\[[^<]*)</pre>"));
    QStringList lines;
    for (const QRegularExpressionMatch &m : pre.globalMatch(QString::fromUtf8(file.readAll()))) {
        QString line = m.captured(1).simplified();
        line.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        lines << line;
    }
    return lines;
}

QString HelpText()
{
    const TConvertRun run = RunConvert({QStringLiteral("--help")});
    return run.ExitCode == 0 ? QString::fromUtf8(run.Out) : QString();
}

QSet<QString> LongOptions(const QString &text)
{
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    QSet<QString> options;
    for (const QRegularExpressionMatch &m : option.globalMatch(text))
        options << m.captured();
    return options;
}

// The man page as plain source text: roff's escaped hyphens as hyphens, no
// font changes.
QString ManSource()
{
    QFile file(ManPage);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP]|\\[,/])")));
    return text;
}

// The tag lines of the man page's tagged paragraphs (the line after .TP).
QStringList ManTags()
{
    const QStringList lines = ManSource().split(u'\n');
    QStringList tags;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == QLatin1String(".TP"))
            tags << lines[i + 1];
    }
    return tags;
}

// What the completion offers for the words on the line inside `folder`; the
// word at `cursor` is being completed, the last one unless given.
QStringList Complete(const QString &folder, const QStringList &words, qsizetype cursor = -1)
{
    const QString script = QStringLiteral("source \"$RPX_COMPLETION\" || exit 3\n"
                                          "cd \"$RPX_FOLDER\" || exit 3\n"
                                          "COMP_WORDS=(rpx-convert \"$@\")\n"
                                          "COMP_CWORD=${RPX_CWORD:-$#}\n"
                                          "_rpx_convert\n"
                                          "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess bash;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RPX_COMPLETION"), Completion);
    env.insert(QStringLiteral("RPX_FOLDER"), folder);
    if (cursor >= 0)
        env.insert(QStringLiteral("RPX_CWORD"), QString::number(cursor + 1));
    // The completion asks the program for the users of a database.
    env.insert(QStringLiteral("PATH"),
               QFileInfo(QStringLiteral(RPX_CONVERT_BINARY)).absolutePath() + u':' +
                   env.value(QStringLiteral("PATH")));
    bash.setProcessEnvironment(env);
    bash.start(QStringLiteral("bash"), QStringList{QStringLiteral("--norc"), QStringLiteral("-c"),
                                                   script, QStringLiteral("bash")} +
                                           words);
    if (!bash.waitForFinished(120000) || bash.exitCode() != 0)
        return {QStringLiteral("<bash failed: %1>")
                    .arg(QString::fromUtf8(bash.readAllStandardError()))};
    QStringList offered =
        QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    offered.sort();
    return offered;
}

} // namespace

class tst_CliDocs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void manPageDescribesEachOptionOnce_data();
    void manPageDescribesEachOptionOnce();
    void manPageSections_data();
    void manPageSections();
    void manPageDescribesEachExitStatus();
    void tableSaysHowEachCommandEnds_data();
    void tableSaysHowEachCommandEnds();
    void htmlHelpShowsEachUsageLine_data();
    void htmlHelpShowsEachUsageLine();
    void manPageLeavesOutTheHelpFile();
    void manPageListsEveryCommand_data();
    void manPageListsEveryCommand();
    void manPageIsNotHyphenated();
    void manPageGivesEachCommandsTextItsOwnLine_data();
    void manPageGivesEachCommandsTextItsOwnLine();
    void manPageNamesTheVersion();
    void completionOffersEachCommandsOptions_data();
    void completionOffersEachCommandsOptions();
    void completionCompletesValuesAndFiles_data();
    void completionCompletesValuesAndFiles();
    void completionAfterTheEndOfOptions_data();
    void completionAfterTheEndOfOptions();
    void completionOffersTheUsersOfTheDatabaseOnTheLine_data();
    void completionOffersTheUsersOfTheDatabaseOnTheLine();
    void completionOffersLocalesTheProgramTakes();

private:
    QString FHelp;
};

void tst_CliDocs::initTestCase()
{
    FHelp = HelpText();
    QVERIFY2(!FHelp.isEmpty(), "rpx-convert --help printed nothing");
    QVERIFY2(QFile::exists(ManPage), qPrintable(ManPage));
    QVERIFY2(QFile::exists(Completion), qPrintable(Completion));
}

void tst_CliDocs::manPageDescribesEachOptionOnce_data()
{
    QTest::addColumn<QString>("option");
    QSet<QString> all(ProgramOptions.cbegin(), ProgramOptions.cend());
    // Every option of the command table, and any that --help gains besides.
    all.unite(LongOptions(FHelp));
    for (const TCommandSyntax &command : AllCommands()) {
        const QStringList options = CommandOptions(command);
        all.unite(QSet<QString>(options.cbegin(), options.cend()));
    }
    QStringList sorted = all.values();
    sorted.sort();
    for (const QString &option : sorted)
        QTest::newRow(qPrintable(option)) << option;
}

void tst_CliDocs::manPageDescribesEachOptionOnce()
{
    QFETCH(QString, option);
    // Generated from --help, with what --help does not say yet added by hand:
    // an option in both would be described twice.
    const QRegularExpression tagged(
        QStringLiteral("(^|[ ,])%1($|[ =,])").arg(QRegularExpression::escape(option)));
    int count = 0;
    for (const QString &tag : ManTags()) {
        if (tagged.match(tag).hasMatch())
            ++count;
    }
    QCOMPARE(count, 1);
}

void tst_CliDocs::manPageSections_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("name") << "BEZEICHNUNG" << QStringList{"rpx-convert - Dienstplan-Einträge"};
    QTest::newRow("synopsis") << "ÜBERSICHT"
                              << QStringList{".B rpx-convert\nlist [", ".B rpx-convert\nusers [",
                                             ".B rpx-convert\ntransfer --user"};
    QTest::newRow("description") << "BESCHREIBUNG"
                                 << QStringList{"list",         "users", "transfer",
                                                "transfer-all", "check", "help"};
    QTest::newRow("options") << "OPTIONEN" << QStringList{"--user"};
    // Every command among the statuses (each status: manPageDescribesEachExitStatus).
    QTest::newRow("exit statuses") << "EXIT-STATUS"
                                   << QStringList{"Es sind Fehler beim Übertragen aufgetreten!",
                                                  "list",
                                                  "users",
                                                  "transfer",
                                                  "transfer-all",
                                                  "check",
                                                  "--help"};
    QTest::newRow("examples") << "BEISPIELE"
                              << QStringList{"rpx-convert list", "rpx-convert users",
                                             "rpx-convert transfer"};
    QTest::newRow("see also") << "SIEHE AUCH"
                              << QStringList{"Hilfe", "Befehlszeile: rpx-convert", "--help"};
}

void tst_CliDocs::manPageSections()
{
    QFETCH(QString, section);
    QFETCH(QStringList, mentions);
    const QString text = ManSource();
    // help2man quotes a heading with more than letters in it.
    qsizetype start = text.indexOf(QStringLiteral("\n.SH ") + section + u'\n');
    if (start < 0)
        start = text.indexOf(QStringLiteral("\n.SH \"") + section + QStringLiteral("\"\n"));
    QVERIFY2(start >= 0, qPrintable(section));
    const qsizetype end = text.indexOf(QStringLiteral("\n.SH "), start + 1);
    const QString body = text.mid(start, end < 0 ? -1 : end - start);
    for (const QString &mention : mentions)
        QVERIFY2(body.contains(mention), qPrintable(mention));
}

// The tagged paragraphs of the man page's EXIT-STATUS section: the status
// and the text under it, roff's font changes removed.
QMap<int, QString> ManExitStatuses()
{
    const QString text = ManSource();
    // help2man quotes a heading with more than letters in it.
    const qsizetype start = text.indexOf(QStringLiteral("\n.SH \"EXIT-STATUS\"\n"));
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(QStringLiteral("\n.SH "), start + 1);
    const QStringList paragraphs =
        text.mid(start, end < 0 ? -1 : end - start).split(QStringLiteral("\n.TP\n"));
    QMap<int, QString> statuses;
    for (qsizetype i = 1; i < paragraphs.size(); ++i) {
        const QString &paragraph = paragraphs[i];
        bool number = false;
        const int code =
            paragraph.section(u'\n', 0, 0).remove(QStringLiteral(".B ")).toInt(&number);
        statuses.insert(number ? code : -1, paragraph.section(u'\n', 1).simplified());
    }
    return statuses;
}

// The commands of the table that the first sentence of a status's text
// names ("Nur transfer und check: ..."), in the table's order.
QStringList CommandsNamed(const QString &text)
{
    const QString only = text.section(u':', 0, 0);
    QStringList named;
    for (const TCommandSyntax &command : AllCommands()) {
        if (only.contains(
                QRegularExpression(QStringLiteral("(^| )%1([ ,]|$)")
                                       .arg(QRegularExpression::escape(command.Name.toString())))))
            named << command.Name.toString();
    }
    return named;
}

void tst_CliDocs::manPageDescribesEachExitStatus()
{
    const QMap<int, QString> described = ManExitStatuses();
    QList<int> codes;
    for (const TExitStatusRow &status : AllExitStatuses()) {
        codes << status.Code;
        QVERIFY2(described.contains(status.Code), qPrintable(QString::number(status.Code)));
        const QString &text = described[status.Code];
        if (status.Commands.empty())
            continue;
        // A status of some commands only says so first and names each of them.
        QVERIFY2(text.startsWith(QStringLiteral("Nur ")), qPrintable(text));
        QStringList wanted;
        for (const QStringView command : status.Commands)
            wanted << command.toString();
        QCOMPARE(CommandsNamed(text), wanted);
    }
    // No status the program does not end with.
    QCOMPARE(described.keys(), codes);
}

void tst_CliDocs::tableSaysHowEachCommandEnds_data()
{
    QTest::addColumn<QString>("command");
    for (const TCommandSyntax &command : AllCommands())
        QTest::newRow(qPrintable(command.Name.toString())) << command.Name.toString();
}

// A command added to the table says how it ends, or this fails for it: a
// --format of text|json is a report, and then every outcome is one JSON
// object, a refused line included; each status it may end with is one the
// man page describes, for it.
void tst_CliDocs::tableSaysHowEachCommandEnds()
{
    QFETCH(QString, command);
    const TCommandSyntax *syntax = FindCommand(command);
    QVERIFY(syntax);
    // list and users write a list with json; their refusals stay on stderr.
    bool reports = false;
    for (const TOptionRow &option : syntax->Options)
        reports = reports || (option.Name == u"format" && ChoiceWords(option) == u"text|json");
    QCOMPARE(syntax->JsonOutcome, reports);

    // What a script reads of a line the parser refuses follows the row.
    const TConvertRun refused = RunConvert(
        {command, QStringLiteral("--format"), QStringLiteral("json"), QStringLiteral("--nix")});
    QCOMPARE(refused.ExitCode, ExitError);
    QCOMPARE(refused.Out.startsWith(R"({"error": {"kind": "usage", )"), syntax->JsonOutcome);
    if (!syntax->JsonOutcome)
        QCOMPARE(refused.Out, QByteArray());

    const QList<int> statuses(syntax->ExitStatuses.begin(), syntax->ExitStatuses.end());
    QVERIFY(statuses.contains(ExitOk));
    QVERIFY(statuses.contains(ExitError));
    const QMap<int, QString> described = ManExitStatuses();
    for (const int status : statuses) {
        QVERIFY2(described.contains(status), qPrintable(QString::number(status)));
        // A status of some commands only names each of them.
        const QString &text = described[status];
        if (text.startsWith(QStringLiteral("Nur ")))
            QVERIFY2(CommandsNamed(text).contains(command), qPrintable(text));
    }
}

void tst_CliDocs::htmlHelpShowsEachUsageLine_data()
{
    QTest::addColumn<QString>("usage");
    for (const TCommandSyntax &command : AllCommands()) {
        // help [BEFEHL] is told in a sentence, not as a usage line.
        if (command.Run != RunHelp)
            QTest::newRow(qPrintable(command.Name.toString())) << UsageLine(command);
    }
}

// The HTML help writes each command's usage line out, wrapped as it reads
// best: with white space as one blank it is the line the table makes.
void tst_CliDocs::htmlHelpShowsEachUsageLine()
{
    QFETCH(QString, usage);
    const QStringList lines = HtmlUsageLines();
    QVERIFY2(!lines.isEmpty(), qPrintable(HtmlHelp));
    const QString command = usage.section(u' ', 0, 1) + u' ';
    const QStringList own = lines.filter(
        QRegularExpression(QStringLiteral("^%1").arg(QRegularExpression::escape(command))));
    QCOMPARE(own, QStringList{usage});
}

void tst_CliDocs::manPageLeavesOutTheHelpFile()
{
    // The compiled help file is read by the program's help window; a reader
    // of the man page cannot open it.
    QVERIFY(!ManSource().contains(QStringLiteral(".qch")));
}

void tst_CliDocs::manPageListsEveryCommand_data()
{
    QTest::addColumn<QString>("command");
    for (const TCommandSyntax &command : AllCommands())
        QTest::newRow(qPrintable(command.Name.toString())) << command.Name.toString();
}

// Each command of the table has its entry among the commands, and its usage
// line in the synopsis.
void tst_CliDocs::manPageListsEveryCommand()
{
    QFETCH(QString, command);
    QVERIFY(ManTags().contains(command));
    QVERIFY(ManSource().contains(QStringLiteral(".B rpx-convert\n") + command));
}

// groff breaks German words by English patterns („Gebi-etsschemas“,
// „[--skip-ex-isting]“): the page asks for no hyphenation at all.
void tst_CliDocs::manPageIsNotHyphenated()
{
    const QStringList lines = ManSource().split(u'\n');
    const qsizetype title = lines.indexOf(QRegularExpression(QStringLiteral("\\.TH .*")));
    QVERIFY(title >= 0);
    QCOMPARE(lines.value(title + 1), QStringLiteral(".nh"));
    if (QStandardPaths::findExecutable(QStringLiteral("man")).isEmpty())
        QSKIP("man is not installed: the rendered page cannot be looked at");
    QProcess man;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    man.setProcessEnvironment(env);
    man.start(QStringLiteral("man"), {QStringLiteral("-l"), ManPage});
    QVERIFY(man.waitForFinished(120000));
    const QString shown = QString::fromUtf8(man.readAllStandardOutput());
    QVERIFY(shown.contains(QStringLiteral("--skip-existing")));
    // The hyphen groff puts where it breaks a word.
    QVERIFY2(!shown.contains(QStringLiteral("\u2010\n")), qPrintable(shown));
}

void tst_CliDocs::manPageGivesEachCommandsTextItsOwnLine_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("transfer's --format") << "transfer: Ausgabeformat";
    QTest::newRow("transfer-all's --format") << "transfer-all: Ausgabeformat";
    QTest::newRow("check's --format") << "check: Ausgabeformat";
}

// An option with a text per group of commands: each text starts a line of
// its own, not run on after the one before.
void tst_CliDocs::manPageGivesEachCommandsTextItsOwnLine()
{
    QFETCH(QString, start);
    const QStringList lines = ManSource().split(u'\n');
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size() && at < 0; ++i) {
        if (lines[i].startsWith(start))
            at = i;
    }
    QVERIFY2(at > 0, qPrintable(start));
    QCOMPARE(lines[at - 1], QStringLiteral(".br"));
}

void tst_CliDocs::manPageNamesTheVersion()
{
    static const QRegularExpression th(QStringLiteral("^\\.TH .*$"),
                                       QRegularExpression::MultilineOption);
    const QString header = th.match(ManSource()).captured();
    QVERIFY2(header.startsWith(QStringLiteral(".TH RPX-CONVERT \"1\"")), qPrintable(header));
    QVERIFY2(header.contains(QStringLiteral("\"rpx-convert " RPX_PROJECT_VERSION "\"")),
             qPrintable(header));
}

void tst_CliDocs::completionOffersEachCommandsOptions_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("options");
    for (const TCommandSyntax &command : AllCommands()) {
        if (!command.Options.empty())
            QTest::newRow(qPrintable(command.Name.toString()))
                << command.Name.toString() << CommandOptions(command);
    }
}

void tst_CliDocs::completionOffersEachCommandsOptions()
{
    QFETCH(QString, command);
    QFETCH(QStringList, options);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList expected = options;
    expected.sort();
    QCOMPARE(Complete(folder.path(), {command, QStringLiteral("--")}), expected);

    // Whatever --help shows in the command's usage line is completed too.
    const QRegularExpression usage(QStringLiteral("^.*: rpx-convert %1 (.*)$").arg(command),
                                   QRegularExpression::MultilineOption);
    const QRegularExpressionMatch line = usage.match(FHelp);
    QVERIFY2(line.hasMatch(), qPrintable(FHelp));
    for (const QString &option : LongOptions(line.captured(1)))
        QVERIFY2(expected.contains(option), qPrintable(option));
}

void tst_CliDocs::completionCompletesValuesAndFiles_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("offered");

    const QStringList folders{"VLM Rotaplex", "leer"};
    const QStringList databases{"Alt.DB", "Rotaplex.db", "VLM Rotaplex", "leer"};
    QTest::newRow("commands") << QStringList{""}
                              << QStringList{"--help", "--version", "check",        "help",
                                             "list",   "transfer",  "transfer-all", "users"};
    QTest::newRow("a command begun") << QStringList{"t"} << QStringList{"transfer", "transfer-all"};
    QTest::newRow("help takes a command")
        << QStringList{"help", ""}
        << QStringList{"check", "list", "transfer", "transfer-all", "users"};
    QTest::newRow("help takes one command") << QStringList{"help", "list", ""} << QStringList{};
    QTest::newRow("list formats") << QStringList{"list", "--format", ""}
                                  << QStringList{"csv", "json", "table"};
    QTest::newRow("users formats") << QStringList{"users", "--format", "j"} << QStringList{"json"};
    QTest::newRow("transfer formats")
        << QStringList{"transfer", "--format", ""} << QStringList{"json", "text"};
    QTest::newRow("format after '=' as a word")
        << QStringList{"list", "--format", "=", "c"} << QStringList{"csv"};
    QTest::newRow("format and value in one word")
        << QStringList{"list", "--format=t"} << QStringList{"--format=table"};
    QTest::newRow("list takes a folder") << QStringList{"list", ""} << folders;
    QTest::newRow("users takes a database") << QStringList{"users", ""} << databases;
    QTest::newRow("database begun") << QStringList{"users", "R"} << QStringList{"Rotaplex.db"};
    QTest::newRow("transfer: folder first")
        << QStringList{"transfer", "--user", "BN000001", ""} << folders;
    QTest::newRow("transfer: then the database")
        << QStringList{"transfer", "--user", "BN000001", "--yes", "leer", ""} << databases;
    QTest::newRow("transfer: values after '=' are skipped")
        << QStringList{"transfer", "--user", "=", "BN000001", "--format=json", "leer", "R"}
        << QStringList{"Rotaplex.db"};
    QTest::newRow("no guess at a user id")
        << QStringList{"transfer", "--user", ""} << QStringList{};
    QTest::newRow("backup takes any file")
        << QStringList{"transfer", "--backup", ""}
        << QStringList{"Alt.DB", "Rotaplex.db", "VLM Rotaplex", "leer", "notiz.txt"};
    QTest::newRow("nothing after the last argument")
        << QStringList{"list", "leer", ""} << QStringList{};
}

void tst_CliDocs::completionCompletesValuesAndFiles()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, offered);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    QVERIFY(dir.mkpath(QStringLiteral("VLM Rotaplex/Daten")));
    QVERIFY(dir.mkdir(QStringLiteral("leer")));
    for (const char *name : {"Rotaplex.db", "Alt.DB", "notiz.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(Complete(folder.path(), words), offered);
}

void tst_CliDocs::completionAfterTheEndOfOptions_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("before --, a dash begins an option")
        << QStringList{"list", "--f"} << QStringList{"--format"};
    QTest::newRow("after --, no option") << QStringList{"list", "--", "--f"} << QStringList{};
    QTest::newRow("after --, a name beginning with a dash")
        << QStringList{"list", "--", "-"} << QStringList{"-Anna"};
    QTest::newRow("after --, any folder")
        << QStringList{"list", "--", ""} << QStringList{"-Anna", "Erika"};
    QTest::newRow("after a dashed name, the database")
        << QStringList{"transfer", "--user", "BN000001", "--", "-Anna", ""}
        << QStringList{"-Anna", "-alt.db", "Erika", "Rotaplex.db"};
    QTest::newRow("the database begun with a dash")
        << QStringList{"transfer", "--", "-Anna", "-a"} << QStringList{"-alt.db"};
    QTest::newRow("no value after --: a valued option's name is a name")
        << QStringList{"transfer", "--", "--backup", ""}
        << QStringList{"-Anna", "-alt.db", "Erika", "Rotaplex.db"};
}

// After -- every word is a name (the program reads it so): no option is
// offered, a name may begin with "-", and the arguments count on.
void tst_CliDocs::completionAfterTheEndOfOptions()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, offered);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    QVERIFY(dir.mkdir(QStringLiteral("-Anna")));
    QVERIFY(dir.mkdir(QStringLiteral("Erika")));
    for (const char *name : {"Rotaplex.db", "-alt.db", "notiz.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(Complete(folder.path(), words), offered);
}

void tst_CliDocs::completionOffersTheUsersOfTheDatabaseOnTheLine_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("cursor"); // the word being completed
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("name"); // of a fourth user, BN000004; none when empty
    const QStringList all{"BN000001", "BN000002", "BN000003"};
    QTest::newRow("the database after --user")
        << QStringList{"transfer", "--user", "", "leer", "Rotaplex\\ 4/Rotaplex.db"} << 2 << all
        << QString();
    QTest::newRow("the database before --user, in quotes")
        << QStringList{"transfer", "leer", "'Rotaplex 4/Rotaplex.db'", "--user", "BN0000"} << 4
        << all << QString();
    QTest::newRow("an id begun") << QStringList{"transfer", "--yes", "--user",
                                                "BN000002", "leer",  "\"Rotaplex 4/Rotaplex.db\""}
                                 << 3 << QStringList{"BN000002"} << QString();
    QTest::newRow("with = in the option's word")
        << QStringList{"transfer", "--user=BN000003", "leer", "Rotaplex\\ 4/Rotaplex.db"} << 1
        << QStringList{"--user=BN000003"} << QString();
    QTest::newRow("a file that is no database offers nothing")
        << QStringList{"transfer", "--user", "", "leer", "notiz.txt"} << 2 << QStringList{}
        << QString();
    QTest::newRow("a database that is not there offers nothing")
        << QStringList{"transfer", "--user", "", "leer", "fehlt.db"} << 2 << QStringList{}
        << QString();
    QTest::newRow("a name with a line break gives no candidates from its pieces")
        << QStringList{"transfer", "--user", "", "leer", "Rotaplex\\ 4/Rotaplex.db"} << 2
        << all + QStringList{"BN000004"} << "Erika\nBN000666,\"x\"\r\nBN000777";
}

void tst_CliDocs::completionOffersTheUsersOfTheDatabaseOnTheLine()
{
    QFETCH(QStringList, words);
    QFETCH(int, cursor);
    QFETCH(QStringList, offered);
    QFETCH(QString, name);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir dir(folder.path());
    QVERIFY(dir.mkdir(QStringLiteral("leer")));
    QVERIFY(dir.mkdir(QStringLiteral("Rotaplex 4")));
    const QString database = dir.filePath(QStringLiteral("Rotaplex 4/Rotaplex.db"));
    SqlTest::CreateSampleDatabase(database);
    if (!name.isEmpty()) {
        SqlTest::TRawConnection raw(database);
        raw.Exec(QStringLiteral("INSERT INTO tab_benutzer (Benutzer_ID, Name) VALUES ('BN000004', "
                                "'%1')")
                     .arg(name));
    }
    QFile text(dir.filePath(QStringLiteral("notiz.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("Benutzer_ID,Name\nBN000009,Niemand\n");
    text.close();
    QCOMPARE(Complete(folder.path(), words, cursor), offered);
}

void tst_CliDocs::completionOffersLocalesTheProgramTakes()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QStringList offered = Complete(folder.path(), {"list", "--locale", ""});
    QStringList taken = OfferedLocaleNames();
    taken.sort();
    QCOMPARE(offered, taken);
    for (const char *name : {"C", "POSIX", "de_DE", "en_US", "tr_TR"})
        QVERIFY2(offered.contains(QString::fromLatin1(name)), name);
    // The program takes each of them; a sample of every kind runs it.
    for (qsizetype i = 0; i < offered.size(); ++i) {
        const QString &name = offered[i];
        QVERIFY2(KnownLocaleName(name), qPrintable(name));
        if (i % 50 != 0 && name != u"C")
            continue;
        const TConvertRun run = RunConvert({"list", "--locale", name, folder.path()});
        QVERIFY2(run.ExitCode == 0, qPrintable(name + u' ' + QString::fromUtf8(run.Err)));
    }
}

QTEST_GUILESS_MAIN(tst_CliDocs)
#include "tst_clidocs.moc"
