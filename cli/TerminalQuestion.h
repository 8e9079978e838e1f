#pragma once

#include <QString>

#include <optional>

class TJsonOutcome;

// Shows `facts` (who, where, how many) and the window's question on the
// terminal and reads the answer. None when it is yes; otherwise the exit
// status, after refusing into `outcome` that nothing was transferred, or,
// without a terminal, that --yes is needed.
std::optional<int> RefusedAtTheQuestion(const QString &facts, TJsonOutcome &outcome);
