#include "CliCommon.h"
#include "Commands.h"
#include "PlanOutput.h"

int RunList(const QStringList &arguments)
{
    const std::optional<TListingArguments> args =
        ParseListingArguments(arguments, TLocaleOption::Accepted);
    if (!args)
        return ExitError;
    // Everything is read before anything is written: on a reading error
    // nothing reaches stdout.
    const QList<TPlanRow> rows = ListFolder(args->Source, args->Settings);
    WriteOut(ByFormat(args->Format, FormatPlanTable, FormatPlanCsv, FormatPlanJson)(rows));
    return ExitOk;
}
