#include "HouseholdRun.h"

#include "sqlite/SqliteDatabase.h"
#include "texts/ProgramTexts.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QProgressDialog>
#include <QThread>

namespace {

// A progress dialog that no way of closing takes down while its run goes:
// its button, Escape and the window's close only ask for the cancel. The run
// takes it down when the engine has ended.
class TRunProgressDialog : public QProgressDialog
{
public:
    explicit TRunProgressDialog(QWidget *parent) : QProgressDialog(parent)
    {
        // By default the button's cancel hides the dialog at once, and
        // with it the block of the window. Qt makes that connection by name,
        // and only by name can it be undone.
        disconnect(this, SIGNAL(canceled()), this, SLOT(cancel()));
    }

    void reject() override { emit canceled(); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        emit canceled();
    }
};

} // namespace

THouseholdRun::THouseholdRun(QWidget *parent, QString databaseFile, THousehold household,
                             THouseholdOptions options, QList<TFolderPlan> asked)
    : FDatabaseFile(std::move(databaseFile)), FHousehold(std::move(household)),
      FOptions(std::move(options)), FAsked(std::move(asked)),
      FProgress(new TRunProgressDialog(parent))
{
    FProgress->setObjectName(QStringLiteral("HouseholdProgress"));
    FProgress->setWindowTitle(QStringLiteral("Alle Benutzer übertragen"));
    FProgress->setCancelButtonText(QStringLiteral("Abbrechen"));
    // The bar is set directly: the dialog's own setValue runs the event loop
    // when the dialog is modal, and a run could end inside it.
    FBar = new QProgressBar(FProgress);
    FProgress->setBar(FBar);
    FBar->setRange(0, int(FHousehold.Pairs.size()));
    FBar->setValue(0);
    FProgress->setLabelText(QStringLiteral("Die Datenbank wird vorbereitet …"));
    FProgress->setWindowModality(Qt::WindowModal);
    FProgress->setAutoClose(false);
    FProgress->setAutoReset(false);
    connect(FProgress, &QProgressDialog::canceled, this, &THouseholdRun::Cancel);
    connect(this, &THouseholdRun::Progressed, this, &THouseholdRun::ShowProgress,
            Qt::QueuedConnection);
}

THouseholdRun::~THouseholdRun()
{
    if (FThread) {
        FCancelled = true;
        FThread->wait();
    }
    delete FProgress.data();
}

void THouseholdRun::Start()
{
    FProgress->show();
    FThread = QThread::create([this] { Work(); });
    FThread->setParent(this);
    connect(FThread, &QThread::finished, this, &THouseholdRun::End, Qt::QueuedConnection);
    FThread->start();
}

void THouseholdRun::Cancel()
{
    if (FCancelled.exchange(true) || !FProgress)
        return;
    FProgress->setLabelText(QStringLiteral("Wird abgebrochen …"));
}

void THouseholdRun::Work()
{
    try {
        // A connection of this thread's own: the window's shows its busy
        // waits in the status bar, which only the UI thread may touch.
        TSqliteDatabase connection(FDatabaseFile);
        THouseholdCallbacks callbacks;
        callbacks.Progress = [this](qsizetype folder, qsizetype folders, qsizetype) {
            emit Progressed(folder, folders);
        };
        callbacks.Cancelled = [this] { return FCancelled.load(); };
        TransferHousehold(FHousehold, connection, FOptions, &FAsked, callbacks, FReport);
    } catch (...) {
        FError = std::current_exception();
    }
}

void THouseholdRun::ShowProgress(qsizetype folder, qsizetype folders)
{
    // After a cancel the dialog keeps saying so.
    if (FCancelled.load() || !FProgress)
        return;
    FProgress->setLabelText(HouseholdProgressText(folder, folders) + QStringLiteral(" …"));
    FBar->setValue(int(folder));
}

void THouseholdRun::End()
{
    // `finished` comes just before the thread's very end.
    FThread->wait();
    delete FThread;
    FThread = nullptr;
    // Only now, with the engine's connection closed, may the window be used
    // again.
    if (FProgress) {
        FProgress->hide();
        delete FProgress.data();
    }
    if (FError)
        emit Failed(FError);
    else
        emit Finished(FReport);
}
