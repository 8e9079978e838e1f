#pragma once

#include "RpxDesktop.h"

#include <QString>

// The confirmation before a transfer, for one folder and for a household:
// the fixed question, then each line added after an empty line. A warning
// makes Nein the default, so that a mere Enter writes nothing; entries the
// users have already offer „Nur fehlende“ and „Alle“ instead of Ja.
class TTransferQuestion
{
public:
    TTransferQuestion();

    // A line of facts: where the entries go, what is there already.
    void Add(const QString &line);
    // A line saying the list may not be the one meant.
    void Warn(const QString &line);
    // Entries the users have already: the answer chooses what to do with
    // them.
    void SetPresent(bool present) { FPresent = present; }

    const QString &Text() const { return FText; }
    TMsgDlgButtons Buttons() const;

private:
    QString FText;
    bool FDoubtful = false;
    bool FPresent = false;
};
