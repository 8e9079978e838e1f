#include "CliCommon.h"
#include "Commands.h"
#include "PlanOutput.h"

#include <QCommandLineParser>

int RunList(const QStringList &arguments)
{
    QCommandLineParser parser;
    TCommonOptions opts;
    parser.addOption(opts.Format);
    parser.addOption(opts.Locale);
    if (!ParseArguments(parser, arguments, 1))
        return ExitError;
    const QStringList positional = parser.positionalArguments();
    const std::optional<TOutputFormat> format = OutputFormat(parser, opts);
    if (!format)
        return ExitError;

    const TRegionalSettings settings = ApplyLocaleOption(parser, opts);
    // Everything is read before anything is written: on a reading error
    // nothing reaches stdout.
    const QList<TPlanRow> rows = ListFolder(positional.first(), settings);
    WriteOut(ByFormat(*format, FormatPlanTable, FormatPlanCsv, FormatPlanJson)(rows));
    return ExitOk;
}
