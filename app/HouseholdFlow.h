#pragma once

#include <QString>

#include <functional>

class QWidget;
class TRpxDesktop;
class TSqliteDatabase;

// The whole household from the window: offered when the chosen folder holds
// no month files but user folders that do (the data folder itself, where
// the folder picker starts), then the database, a dialog that pairs each
// folder with its user, the confirmation, the write with its progress and
// cancel, and the result with its proof.
class THouseholdFlow
{
public:
    // Picks the database as „Datenbank“ does and opens it; nullptr when the
    // user cancels.
    using TPickDatabase = std::function<TSqliteDatabase *()>;

    THouseholdFlow(TRpxDesktop &desktop, QWidget *parent, TPickDatabase pickDatabase);

    // Asks whether the household of `folder` is to be transferred, when it
    // is a data folder; true when the user said yes (the household then ran
    // as far as the user let it), false for the single folder's way.
    bool Offer(const QString &folder);

    // Everything after the yes: database, dialog, confirmation, write and
    // result. Errors end it where they arise: the caller shows them.
    void Run(const QString &dataFolder);

private:
    TRpxDesktop &FDesktop;
    QWidget *FParent;
    TPickDatabase FPickDatabase;
};
