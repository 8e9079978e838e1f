#pragma once

#include "transfer/TransferProof.h"

#include <QByteArray>
#include <QList>

// The proof after a real transfer in its JSON report.

// `json` (one object and a line break) with "proof": {"holds": …, "users":
// [{"user", "folder", "entries", "missing": [{"date", "shift", "count"}],
// "doubled"}]} ("folder" only for a household's)
// added at its end.
QByteArray WithProofJson(QByteArray json, const QList<TUserProof> &proofs);
// True when every user's proof holds (entries there more often than listed
// only where `doublesWanted`); the exit status otherwise says that the check
// failed.
bool ProofHolds(const QList<TUserProof> &proofs, bool doublesWanted = false);
