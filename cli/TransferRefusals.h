#pragma once

#include "TransferArguments.h"
#include "monthfile/ReadingNote.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The guard's refusals of a transfer that would write entries twice, each
// into the command's outcome.

class TJsonOutcome;

// A plain run over entries a user has already would insert them twice.
// `present` names, a line each, what is there already; when the run is
// guarded and any is, they go to stderr with the two ways on, and the run
// is refused.
bool RefusedAsSecondTransfer(const TTransferArguments &args, const QStringList &present,
                             TJsonOutcome &outcome);

// The refusal of a list in which two or more files give one month, unless
// --allow-duplicates: a line per month with its files (`where`, when set,
// names the folder before them), then what to do; true when refused.
bool RefusedForDuplicatedMonths(const TTransferArguments &args,
                                const QList<TDuplicatedMonth> &months, TJsonOutcome &outcome,
                                const QString &where = QString());

// The same for several folders, each named before its months.
bool RefusedForDuplicatedMonths(const TTransferArguments &args,
                                const QList<std::pair<QString, QList<TDuplicatedMonth>>> &folders,
                                TJsonOutcome &outcome);
