#pragma once

#include "JsonOutcome.h"
#include "household/HouseholdTransfer.h"
#include "monthfile/ReadingNote.h"
#include "transfer/PlanTransfer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// A transfer's JSON report: what it did, and after a failure what was
// planned.

// The members of a transfer's report: "inserted": N, "skipped": M, "ids":
// [...], and "users": [...] for transfer-all.
void AppendReportMembers(QByteArray &out, const TTransferReport &report,
                         const std::optional<QList<TUserReport>> &users = std::nullopt);

// {"inserted": N, "skipped": M, "ids": ["PL…", …]} on one line, with
// "users": [...] for transfer-all; after a stop, "error" holds the kind and
// the message, and the ids are those of the rows kept.
QByteArray ReportJson(const TTransferReport &report,
                      const std::optional<QList<TUserReport>> &users = std::nullopt,
                      const std::optional<TJsonError> &error = std::nullopt);
// The same inside a catch: the kind is that of the exception being handled.
QByteArray ReportJson(const TTransferReport &report, const std::optional<QList<TUserReport>> &users,
                      const QString &error);

// What the JSON of a failed transfer or check says was planned: the folder,
// the database, the user, and what was known of the entries when it
// stopped.
struct TPlannedTransfer
{
    QString Folder;
    QString Database;
    QString BenutzerId;
    std::optional<qsizetype> Entries = {};
    std::optional<qsizetype> Present = {};
    QList<TDuplicatedMonth> DuplicatedMonths = {};
};

// "planned": {"folder", "database", "user", "entries", "present",
// "duplicatedMonths"}, the counts as far as they are known.
void AppendPlannedJson(QByteArray &out, const TPlannedTransfer &planned);

// "duplicatedMonths": [{"month": "03.2026", "files": [...]}, ...]
void AppendDuplicatedMonthsJson(QByteArray &out, const QList<TDuplicatedMonth> &months);
