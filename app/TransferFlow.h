#pragma once

#include "entries/PlanOrdering.h"
#include "monthfile/ReadingNote.h"

#include <QHash>
#include <QList>
#include <QString>

class QWidget;
class TRpxDesktop;
class TSqliteDatabase;
enum class TModalResult;

// What the window lists, as a transfer needs it: the rows in list order, the
// folder they were read from, where an error stopped the reading (an empty
// file name for a complete list) and how many notes the reader left.
struct TListedEntries
{
    QList<TPlanRow> Rows;
    QString Folder;
    QString StoppedInFile;
    int StoppedAtLine = 0;
    qsizetype Notes = 0;
    // The months that two or more files gave: their days stand twice.
    QList<TDuplicatedMonth> DuplicatedMonths = {};
};

// The "Datenbank" command from the point where the database is open and the
// user chosen: counts the entries the user already has, asks with every
// line that tells where the entries go and what to mind, transfers in one
// call and reports. It lives as long as the window, because it remembers
// for the session which folder went last to which user of which database.
class TTransferFlow
{
public:
    // `desktop` shows the question and the messages, over `parent`.
    TTransferFlow(TRpxDesktop &desktop, QWidget *parent);

    // Any error (a count that fails, the database changed since the
    // question, a failing row) ends the command where it arises: the caller
    // shows it.
    void Run(TSqliteDatabase &connection, const QString &benutzerId, const TListedEntries &listed);

private:
    // Who and where, as the question names them.
    struct TTarget
    {
        QString Database;
        QString BenutzerId;
        QString Name;
    };

    TModalResult Confirm(const TTarget &target, const TListedEntries &listed, qsizetype present);
    static QString FolderKey(const TTarget &target);

    TRpxDesktop &FDesktop;
    QWidget *FParent;
    // The folder of the last transfer, by database and user id.
    QHash<QString, QString> FLastFolders;
};
