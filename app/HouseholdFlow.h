#pragma once

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class QWidget;
class THouseholdRun;
class TRpxDesktop;
class TSqliteDatabase;
struct THousehold;
struct THouseholdOptions;
struct THouseholdReport;
struct TFolderPlan;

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
    // A write still going is asked to stop and waited for.
    ~THouseholdFlow();

    THouseholdFlow(const THouseholdFlow &) = delete;
    THouseholdFlow &operator=(const THouseholdFlow &) = delete;

    // Asks whether the household of `folder` is to be transferred, when it
    // is a data folder; true when the user said yes (the household then runs
    // as far as the user lets it), false for the single folder's way.
    bool Offer(const QString &folder);

    // Everything after the yes: database, dialog, confirmation, write and
    // result. Errors before the write end it where they arise: the caller
    // shows them. The write goes on after the return, off the UI thread;
    // its result, or its error as the caller would show it, follows when it
    // ends.
    void Run(const QString &dataFolder);

    // While the household is being written: asks the write to stop, as
    // „Abbrechen“ does, and calls `then` once it has let go of the database
    // (a cancel then goes untold; a result it could no longer take back is
    // still shown first). False when nothing is being written.
    bool StopThen(std::function<void()> then);

private:
    // The write and its result.
    void Write(const QString &database, const THousehold &household,
               const THouseholdOptions &options, const QList<TFolderPlan> &asked,
               bool doublesWanted);
    void ShowResult(const THouseholdReport &report, bool doublesWanted);
    void ShowError(const std::exception_ptr &error);
    // The write has ended and its end is told: the run goes, and whoever
    // waited for it is called.
    void Ended();

    TRpxDesktop &FDesktop;
    QWidget *FParent;
    TPickDatabase FPickDatabase;
    std::unique_ptr<THouseholdRun> FRun;
    std::function<void()> FThen;
};
