#pragma once

#include "household/HouseholdTransfer.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <exception>

class QProgressBar;
class QProgressDialog;
class QThread;
class QWidget;

// The household's write from the window: the engine runs on a thread of its
// own, on a connection of its own to `databaseFile`, while a window-modal
// progress dialog over `parent` says „Ordner 3 von 12 …“ and the window
// repaints. „Abbrechen“ (the button, Escape, closing the dialog) is only a
// wish until the engine reaches its next question, and until then the engine
// holds the write lock and may still commit: the dialog stays up, says
// „Wird abgebrochen …“ and keeps the window blocked until the engine has let
// go of the database. Its end arrives, with the dialog gone, as Finished or
// Failed.
class THouseholdRun : public QObject
{
    Q_OBJECT

public:
    THouseholdRun(QWidget *parent, QString databaseFile, THousehold household,
                  THouseholdOptions options, QList<TFolderPlan> asked);
    // A run still going is asked to stop and waited for, so that no engine
    // outlives the window it writes for.
    ~THouseholdRun() override;

    THouseholdRun(const THouseholdRun &) = delete;
    THouseholdRun &operator=(const THouseholdRun &) = delete;

    // Shows the dialog and starts the engine.
    void Start();
    // Asks the engine to stop at its next question, as „Abbrechen“ does.
    void Cancel();
    bool CancelAsked() const { return FCancelled.load(); }

signals:
    // The engine ended with its report; everything it wrote is committed.
    void Finished(const THouseholdReport &report);
    // The engine ended in an error, EHouseholdCancelled for a cancel;
    // nothing was written.
    void Failed(const std::exception_ptr &error);
    // Sent by the engine's thread before folder `folder` of `folders`.
    void Progressed(qsizetype folder, qsizetype folders);

private:
    void ShowProgress(qsizetype folder, qsizetype folders);
    // On the UI thread, after the engine's thread has ended.
    void End();
    // On the engine's thread.
    void Work();

    const QString FDatabaseFile;
    const THousehold FHousehold;
    const THouseholdOptions FOptions;
    const QList<TFolderPlan> FAsked;
    std::atomic<bool> FCancelled = false;
    // Written by the engine's thread, read after it has ended.
    THouseholdReport FReport;
    std::exception_ptr FError;
    QPointer<QProgressDialog> FProgress;
    QProgressBar *FBar = nullptr;
    QThread *FThread = nullptr;
};
