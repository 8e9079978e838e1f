#pragma once

#include "MonthFiles.h"
#include "PlanOrdering.h"
#include "RegionalSettings.h"

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <optional>

// What the commands of rpx-convert share.

constexpr int ExitOk = 0;
constexpr int ExitError = 1;
// The transfer ran but reported failure ("Es sind Fehler beim Übertragen aufgetreten!").
constexpr int ExitTransferFailed = 2;

void WriteOut(const QByteArray &bytes);
// Writes the text and a line break to stderr.
void WriteErr(const QString &text);

QString Usage();

struct TCommonOptions
{
    QCommandLineOption Format{QStringLiteral("format"), QString(), QStringLiteral("format"),
                              QStringLiteral("table")};
    QCommandLineOption Locale{QStringLiteral("locale"), QString(), QStringLiteral("name")};
};

// Parses one command's arguments; on a parse error or another number of
// positional arguments than `positionalCount` it writes the reason to stderr
// and returns false.
bool ParseArguments(QCommandLineParser &parser, const QStringList &arguments,
                    qsizetype positionalCount);

enum class TOutputFormat
{
    Table,
    Csv,
    Json,
};

// The --format value; none after writing the error to stderr when it names
// no format.
std::optional<TOutputFormat> OutputFormat(const QCommandLineParser &parser,
                                          const TCommonOptions &opts);

// The arguments of a command that prints a list: --format, --locale where
// the command reads dates, and one positional argument.
struct TListingArguments
{
    QString Source;
    TOutputFormat Format = TOutputFormat::Table;
    // The settings of --locale, or the German ones when it is not given;
    // left as they are for a command that reads no dates.
    TRegionalSettings Settings;
};

enum class TLocaleOption
{
    Accepted,
    Refused,
};

// Parses and checks a listing command's arguments; none after writing the
// reason to stderr.
std::optional<TListingArguments> ParseListingArguments(const QStringList &arguments,
                                                       TLocaleOption locale);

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
TRegionalSettings ApplyLocaleOption(const QCommandLineParser &parser, const TCommonOptions &opts);

// The reader's notes as rpx-convert shows them: one German line each on
// stderr, so stdout stays exactly the list.
TReadingNoteReceiver WriteNoteToStderr(const QString &prefix = QString());

// Why FOLDER is no user folder: it does not exist, or it is no folder.
QString FolderFaultText(const QString &folder);
// False, with that text on stderr, when FOLDER names no folder.
bool CheckUserFolder(const QString &folder);
