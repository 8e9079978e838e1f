#include "CliCommon.h"
#include "CommandLine.h"
#include "CommandTable.h"
#include "Commands.h"
#include "PlanOutput.h"
#include "monthfile/FolderEntries.h"
#include "texts/ProgramTexts.h"

int RunList(const TCommandLine &line)
{
    const QString folder = line.Arguments().first();
    if (!CheckUserFolder(folder))
        return ExitError;

    // Everything is read before anything is written: on a reading error
    // nothing reaches stdout. The output goes out in pieces, so a long
    // history needs little more memory than its text.
    const TFolderEntries entries =
        ReadFolderEntries(folder, RegionalSettings(line), WriteNoteToStderr());
    // An empty table looks like a list cut off; the window's words say it.
    if (entries.Count() == 0)
        WriteErr(EntryCountText(0));
    TOutput out(stdout);
    ByFormat(line.Chosen<TOutputFormat>(TableFormatOption), WritePlanTable, WritePlanCsv,
             WritePlanJson)(entries, out);
    return ExitOk;
}
