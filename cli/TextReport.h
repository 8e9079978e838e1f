#pragma once

#include "household/HouseholdTransfer.h"
#include "rpxdb/Benutzer.h"
#include "transfer/TransferOptions.h"
#include "transfer/TransferProof.h"

#include <QList>
#include <QString>

// What a transfer tells in the program's words on stdout.

// The text report: the result (or the trial run's line) and the count, a
// line for left-out entries with --skip-existing, one for the backup; then
// a line per user when there are users.
QString ReportText(qsizetype inserted, qsizetype skipped, const TTransferOptions &options,
                   const QList<TUserReport> &users = {});

// The proof after a real run, below the report: a line per folder ("Anna →
// „Anna“ (BN000001): Geprüft: …"), `users` giving the names.
QString ProofReportText(const QList<TUserProof> &proofs, const QList<TBenutzer> &users);
