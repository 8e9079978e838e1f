// rpx-convert: the command-line companion of Rotaplex Konverter. It uses the
// same core and the same texts as the windows.
#include "CliCommon.h"
#include "DatabaseCommands.h"
#include "GermanQtTexts.h"
#include "PlanOutput.h"
#include "RpxErrors.h"
#include "Unit_Func.h"

#include <QCoreApplication>

namespace {

int RunList(const QStringList &arguments)
{
    QCommandLineParser parser;
    TCommonOptions opts;
    parser.addOption(opts.Format);
    parser.addOption(opts.Locale);
    if (!ParseArguments(parser, arguments, 1))
        return ExitError;
    const QStringList positional = parser.positionalArguments();
    const QString format = OutputFormat(parser, opts);
    if (format.isEmpty())
        return ExitError;

    const TRegionalSettings settings = ApplyLocaleOption(parser, opts);
    // Everything is read before anything is written: on a reading error
    // nothing reaches stdout.
    const QList<TPlanRow> rows = ListFolder(positional.first(), settings);
    if (format == u"json")
        WriteOut(FormatPlanJson(rows));
    else if (format == u"csv")
        WriteOut(FormatPlanCsv(rows));
    else
        WriteOut(FormatPlanTable(rows));
    return ExitOk;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rpx-convert"));
    // The parser's own messages ("Unbekannte Option ...") in German too.
    InstallGermanQtTexts(app);

    QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        WriteErr(Usage());
        return ExitError;
    }
    const QString command = arguments.takeAt(1);
    try {
        if (command == u"list")
            return RunList(arguments);
        if (command == u"users")
            return RunUsers(arguments);
        if (command == u"transfer")
            return RunTransfer(arguments);
        if (command == u"--help" || command == u"-h" || command == u"help") {
            WriteOut(Usage().toUtf8() + '\n');
            return ExitOk;
        }
        WriteErr(QStringLiteral("Unbekannter Befehl: %1\n\n").arg(command) + Usage());
        return ExitError;
    } catch (const ERpxError &error) {
        // Word for word what the window's error box shows.
        WriteErr(ErrorDisplayText(error.Message()));
        return ExitError;
    } catch (const std::exception &error) {
        WriteErr(QString::fromUtf8(error.what()));
        return ExitError;
    }
}
