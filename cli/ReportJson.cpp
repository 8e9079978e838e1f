/*
 * Builds a transfer's report as one JSON object by appending text to a byte array. The Append
 * functions write members without the braces around them and without a comma before or after, so
 * callers set the separators and can combine the members in objects of their own. ReportJson does
 * so for a whole report, with the error last after a failure.
 */
#include "ReportJson.h"

#include "PlanOutput.h"

void AppendReportMembers(QByteArray &out, const TTransferReport &report,
                         const std::optional<QList<TUserReport>> &users)
{
    out += "\"inserted\": " + QByteArray::number(report.Inserted()) +
           ", \"skipped\": " + QByteArray::number(report.Skipped) + ", \"ids\": [";
    for (qsizetype i = 0; i < report.Ids.size(); ++i) {
        if (i > 0)
            out += ", ";
        AppendJsonString(out, report.Ids[i]);
    }
    out += ']';
    // No list leaves the member out, while an empty list still writes "users": [].
    if (users) {
        out += ", \"users\": [";
        for (qsizetype i = 0; i < users->size(); ++i) {
            const TUserReport &user = users->at(i);
            out += i > 0 ? ", {\"folder\": " : "{\"folder\": ";
            AppendJsonString(out, user.Pairing.Folder);
            out += ", \"user\": ";
            AppendJsonString(out, user.Pairing.User.BenutzerID);
            out += ", \"name\": ";
            AppendJsonString(out, user.Pairing.User.Name);
            out += ", \"inserted\": " + QByteArray::number(user.Inserted) +
                   ", \"skipped\": " + QByteArray::number(user.Skipped) + '}';
        }
        out += ']';
    }
}

QByteArray ReportJson(const TTransferReport &report, const std::optional<QList<TUserReport>> &users,
                      const std::optional<TJsonError> &error)
{
    QByteArray out = "{";
    AppendReportMembers(out, report, users);
    // The comma needs no check, because AppendReportMembers writes "inserted" in every case.
    if (error) {
        out += ", ";
        AppendJsonError(out, *error);
    }
    out += "}\n";
    return out;
}

// Only the kind comes from CurrentJsonError; the message is the text passed in.
QByteArray ReportJson(const TTransferReport &report, const std::optional<QList<TUserReport>> &users,
                      const QString &error)
{
    return ReportJson(report, users, TJsonError{CurrentJsonError().Kind, error});
}

void AppendPlannedJson(QByteArray &out, const TPlannedTransfer &planned)
{
    out += "\"planned\": {\"folder\": ";
    AppendJsonString(out, planned.Folder);
    out += ", \"database\": ";
    AppendJsonString(out, planned.Database);
    out += ", \"user\": ";
    AppendJsonString(out, planned.BenutzerId);
    // An unknown count is left out, so a reader can tell it from a known 0, which is written.
    if (planned.Entries)
        out += ", \"entries\": " + QByteArray::number(*planned.Entries);
    if (planned.Present)
        out += ", \"present\": " + QByteArray::number(*planned.Present);
    out += ", ";
    AppendDuplicatedMonthsJson(out, planned.DuplicatedMonths);
    out += '}';
}

// Each month becomes an object with its own file list; without months the member stays, as an
// empty array.
void AppendDuplicatedMonthsJson(QByteArray &out, const QList<TDuplicatedMonth> &months)
{
    out += "\"duplicatedMonths\": [";
    for (qsizetype i = 0; i < months.size(); ++i) {
        out += i > 0 ? ", {\"month\": " : "{\"month\": ";
        AppendJsonString(out, months[i].MonthText());
        out += ", \"files\": [";
        for (qsizetype f = 0; f < months[i].Files.size(); ++f) {
            if (f > 0)
                out += ", ";
            AppendJsonString(out, months[i].Files[f]);
        }
        out += "]}";
    }
    out += ']';
}
