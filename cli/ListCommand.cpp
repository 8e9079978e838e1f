#include "CliCommon.h"
#include "Commands.h"
#include "FolderEntries.h"
#include "PlanOutput.h"
#include "ProgramTexts.h"

int RunList(const QStringList &arguments)
{
    const std::optional<TListingArguments> args = ParseListingArguments(arguments, ListSyntax());
    if (!args)
        return ExitError;
    if (!CheckUserFolder(args->Source))
        return ExitError;

    // Everything is read before anything is written: on a reading error
    // nothing reaches stdout. The output goes out in pieces, so a long
    // history needs little more memory than its text.
    const TFolderEntries entries =
        ReadFolderEntries(args->Source, args->Settings, WriteNoteToStderr());
    TOutput out(stdout);
    ByFormat(args->Format, WritePlanTable, WritePlanCsv, WritePlanJson)(entries, out);
    return ExitOk;
}
