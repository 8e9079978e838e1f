#pragma once

#include "CommandTable.h"
#include "RegionalSettings.h"
#include "entries/PlanOrdering.h"
#include "monthfile/ReadingNote.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the commands of rpx-convert share.

void WriteOut(const QByteArray &bytes);
// Writes the text and a line break to stderr.
void WriteErr(const QString &text);
// While set, each text WriteErr writes is handed to `tap` as well; an empty
// function ends it.
void SetErrTap(std::function<void(const QString &)> tap);

// How a command's line turned out.
enum class TParsed
{
    Run,     // every value checked: the command may run
    Help,    // --help or -h: the command's help is wanted
    Version, // --version
    Refused, // an argument error, written to stderr
};

// Parses one command's arguments (the program name first) by its table into
// `line`. An argument error (an unknown option, an option or flag given
// twice, an empty value, a value its row refuses, two options that exclude
// each other, a missing argument or option, one argument too many) is
// written to stderr with the usage line.
TParsed ParseCommandLine(const QStringList &arguments, TCommandLine &line);

// Of three things, one per format (the formatters of a command), the one
// that belongs to `format`.
template <typename T> T ByFormat(TOutputFormat format, T table, T csv, T json)
{
    switch (format) {
    case TOutputFormat::Csv:
        return csv;
    case TOutputFormat::Json:
        return json;
    case TOutputFormat::Table:
        break;
    }
    return table;
}

// The regional settings of --locale NAME, or the German ones whatever the
// system locale. The named locale also becomes the default locale, so
// collation follows it.
TRegionalSettings RegionalSettings(const TCommandLine &line);

// The reader's notes as rpx-convert shows them: one German line each on
// stderr, so stdout stays exactly the list.
TReadingNoteReceiver WriteNoteToStderr(const QString &prefix = QString());

// Why FOLDER is no user folder: it does not exist, it is no folder, or the
// system refuses to look (a folder above it may not be entered). Empty for
// a folder.
QString FolderFaultText(const QString &folder);
// False, with that text on stderr, when FOLDER names no folder.
bool CheckUserFolder(const QString &folder);

// An error's message as rpx-convert shows it, its advice in the command
// line's words; without the full stop the error display adds.
class ERpxError;
QString CommandLineText(const ERpxError &error);
