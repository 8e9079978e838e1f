#include "HouseholdRun.h"

#include "sqlite/SqliteDatabase.h"
#include "texts/ProgramTexts.h"

#include <QEventLoop>
#include <QProgressDialog>

#include <atomic>
#include <exception>
#include <thread>

THouseholdReport RunHouseholdTransfer(QWidget *parent, const QString &databaseFile,
                                      const THousehold &household, const THouseholdOptions &options,
                                      const QList<TFolderPlan> &asked)
{
    QProgressDialog progress(parent);
    progress.setObjectName(QStringLiteral("HouseholdProgress"));
    progress.setWindowTitle(QStringLiteral("Alle Benutzer übertragen"));
    progress.setCancelButtonText(QStringLiteral("Abbrechen"));
    progress.setRange(0, int(household.Pairs.size()));
    progress.setLabelText(QStringLiteral("Die Datenbank wird vorbereitet …"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // The dialog stays until the engine is done: a cancel is only a wish
    // until the engine reaches its next question.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    progress.show();

    std::atomic<bool> cancelled = false;
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        cancelled = true;
        progress.setLabelText(QStringLiteral("Wird abgebrochen …"));
    });

    QEventLoop loop;
    THouseholdReport report;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            // A connection of this thread's own: the window's shows its busy
            // waits in the status bar, which only the UI thread may touch.
            TSqliteDatabase connection(databaseFile);
            THouseholdCallbacks callbacks;
            callbacks.Progress = [&progress](qsizetype folder, qsizetype folders, qsizetype) {
                QMetaObject::invokeMethod(
                    &progress,
                    [&progress, folder, folders] {
                        if (progress.wasCanceled())
                            return;
                        progress.setLabelText(HouseholdProgressText(folder, folders) +
                                              QStringLiteral(" …"));
                        progress.setValue(int(folder));
                    },
                    Qt::QueuedConnection);
            };
            callbacks.Cancelled = [&cancelled] { return cancelled.load(); };
            TransferHousehold(household, connection, options, &asked, callbacks, report);
        } catch (...) {
            error = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (error)
        std::rethrow_exception(error);
    return report;
}
