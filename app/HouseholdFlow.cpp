#include "HouseholdFlow.h"

#include "CommandGuard.h"
#include "HouseholdDialog.h"
#include "HouseholdRun.h"
#include "ProgramInfo.h"
#include "ReadingNotesDialog.h"
#include "RpxDesktop.h"
#include "TransferQuestion.h"
#include "Unit_SQL_Utils.h"
#include "WaitCursor.h"
#include "household/HouseholdFolders.h"
#include "household/PairingTexts.h"
#include "sqlite/SqliteDatabase.h"
#include "texts/ProgramTexts.h"
#include "transfer/TransferGuard.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <utility>

namespace {

QString FolderName(const QString &folder)
{
    const QString name = QFileInfo(QDir::cleanPath(folder)).fileName();
    return name.isEmpty() ? QDir::cleanPath(folder) : name;
}

// "Anna, Beispiel, Otto", or the first ten and how many more.
QString NamesText(const QStringList &names)
{
    constexpr qsizetype Shown = 10;
    if (names.size() <= Shown)
        return names.join(QStringLiteral(", "));
    return names.first(Shown).join(QStringLiteral(", ")) +
           QStringLiteral(" und %1 weitere").arg(names.size() - Shown);
}

// Every folder of the data folder read once, for the dialog: its entries
// and notes, or why it cannot be read, and whom its name pairs with.
QList<THouseholdFolder> ReadFolders(const QString &dataFolder, const QList<TBenutzer> &users)
{
    const TDataFolderEntries listed = ListDataFolder(dataFolder);
    const THouseholdPairing pairing = PairHousehold(dataFolder, listed, users, {});
    THousehold all;
    all.DataFolder = dataFolder;
    QList<THouseholdFolder> folders;
    const auto add = [&](const QString &name, bool hidden) {
        THouseholdFolder folder;
        folder.Folder = name;
        folder.Hidden = hidden;
        for (const TFolderPair &pair : pairing.Household.Pairs) {
            if (pair.Folder == name)
                folder.Paired = pair.User;
        }
        for (const TPairingRefusal &refusal : pairing.Refusals) {
            if (refusal.Folder == name || refusal.Folders.contains(name))
                folder.Fault = PairingRefusalText(refusal, QString());
        }
        try {
            folder.Entries = std::make_shared<const TFolderEntries>(ReadHouseholdFolder(
                all, name, GermanRegionalSettings(),
                [&folder](const TReadingNote &note) { folder.Notes << note.Text(); }));
        } catch (const ERpxError &error) {
            folder.Fault = error.Message();
        }
        folders.append(std::move(folder));
    };
    for (const QString &name : listed.Folders)
        add(name, false);
    for (const QString &name : listed.Hidden)
        add(name, true);
    return folders;
}

// The confirmation: the fixed question, then where the entries go and what
// to mind.
TTransferQuestion Confirmation(const QString &database, const QList<TFolderPlan> &plan,
                               const QList<THouseholdFolder> &folders)
{
    TTransferQuestion question;
    QSet<QString> users;
    qsizetype present = 0;
    for (const TFolderPlan &folder : plan) {
        users.insert(folder.Pairing.User.BenutzerID);
        present += folder.Present;
    }
    const qsizetype entries = EntriesOf(plan);
    question.Add(QStringLiteral("Ziel: %1 – %2 aus %3 Ordnern für %4 Benutzer.")
                     .arg(database, EntryCountText(entries))
                     .arg(plan.size())
                     .arg(users.size()));
    if (entries == 0)
        question.Warn(EmptyListText());
    for (const TFolderPlan &folder : plan) {
        for (const TDuplicatedMonth &month : folder.DuplicatedMonths)
            question.Warn(folder.Pairing.Folder + QStringLiteral(": ") +
                          MonthTwiceInListText(month.MonthText(), month.Files));
    }
    for (const QString &line : PresentLines(plan))
        question.Add(line);
    qsizetype notes = 0;
    for (const THouseholdFolder &folder : folders)
        notes += folder.Notes.size();
    if (notes > 0)
        question.Add(ReadingNotesText(notes));
    question.SetPresent(present > 0);
    return question;
}

// The reader's notes on every folder, each with its folder: the notes the
// confirmation counts.
QStringList ReadingNotesOf(const QList<THouseholdFolder> &folders)
{
    QStringList notes;
    for (const THouseholdFolder &folder : folders) {
        for (const QString &note : folder.Notes)
            notes << folder.Folder + QStringLiteral(": ") + note;
    }
    return notes;
}

// While it lives, the key of the reading notes shows `notes` in the message
// boxes of `window`: the household's confirmation counts the household's
// notes, and the window's own key knows only the listed folder's.
std::unique_ptr<QAction> LendNotesKey(TRpxDesktop &desktop, QWidget &window,
                                      const QStringList &notes)
{
    auto action = std::make_unique<QAction>();
    action->setShortcut(ReadingNotesKey());
    action->setShortcutContext(Qt::WindowShortcut);
    OfferInMessageBoxes(*action);
    QObject::connect(action.get(), &QAction::triggered, &window, [&desktop, &window, notes] {
        RunCommand(desktop, &window, [&desktop, &window, &notes] {
            // Over the box that waits, in front of it.
            QWidget *owner = QApplication::activeModalWidget();
            TReadingNotesDialog dialog(notes, owner ? owner : &window);
            SetHelpContext(dialog, HelpContextReadingNotes);
            desktop.ExecModal(dialog);
        });
    });
    window.addAction(action.get());
    return action;
}

// The confirmation, its key of the reading notes showing the household's.
TModalResult Ask(TRpxDesktop &desktop, QWidget *parent, const TTransferQuestion &question,
                 const QList<THouseholdFolder> &folders)
{
    const auto notesKey = LendNotesKey(desktop, *parent->window(), ReadingNotesOf(folders));
    return desktop.MessageDlg(parent, question.Text(), TMsgDlgType::mtConfirmation,
                              question.Buttons());
}

// The result: the fixed text, then for each folder what became of its
// entries and the proof.
QString ResultText(const THouseholdReport &report)
{
    QString text = TransferDoneText();
    for (const TUserReport &user : report.Users) {
        QString line =
            user.Pairing.Folder + QStringLiteral(": ") +
            InsertedForUserText(user.Inserted, user.Skipped,
                                UserNameText(user.Pairing.User.Name, user.Pairing.User.BenutzerID));
        for (const TUserProof &proof : report.Proof) {
            if (proof.Folder == user.Pairing.Folder)
                line += u' ' + ProofText(proof).replace(u'\n', u' ');
        }
        text += QStringLiteral("\r\n") + line;
    }
    if (!report.ProofError.isEmpty())
        text += QStringLiteral("\r\n") + report.ProofError;
    return text;
}

bool ProofHolds(const THouseholdReport &report, bool doublesWanted)
{
    return report.ProofError.isEmpty() && std::all_of(report.Proof.cbegin(), report.Proof.cend(),
                                                      [doublesWanted](const TUserProof &proof) {
                                                          return proof.Holds(doublesWanted);
                                                      });
}

} // namespace

THouseholdFlow::THouseholdFlow(TRpxDesktop &desktop, QWidget *parent, TPickDatabase pickDatabase)
    : FDesktop(desktop), FParent(parent), FPickDatabase(std::move(pickDatabase))
{
}

THouseholdFlow::~THouseholdFlow() = default;

bool THouseholdFlow::Offer(const QString &folder)
{
    QStringList users;
    {
        TWaitCursor wait;
        if (HoldsMonthFiles(folder))
            return false;
        users = UserFoldersIn(folder);
    }
    if (users.isEmpty())
        return false;
    const QString question =
        QStringLiteral("Der Ordner „%1“ enthält keine Monatsdateien, aber die Ordner von %2 (%3). "
                       "Alle zusammen übertragen?")
            .arg(FolderName(folder),
                 users.size() == 1 ? QStringLiteral("1 Benutzer")
                                   : QStringLiteral("%1 Benutzern").arg(users.size()),
                 NamesText(users));
    if (FDesktop.MessageDlg(FParent, question, TMsgDlgType::mtConfirmation,
                            TMsgDlgButtons::mbYesNo) != TModalResult::mrYes)
        return false;
    Run(folder);
    return true;
}

void THouseholdFlow::Run(const QString &dataFolder)
{
    TSqliteDatabase *connection = FPickDatabase();
    if (!connection)
        return;
    QList<THouseholdFolder> folders;
    QList<TBenutzer> users;
    {
        TWaitCursor wait;
        users = ReadUsers(*connection);
        folders = ReadFolders(dataFolder, users);
    }
    THouseholdDialog dialog(FDesktop, folders, users, *connection, FParent);
    if (!FDesktop.ExecModal(dialog))
        return;

    THousehold household;
    household.DataFolder = dataFolder;
    household.Pairs = dialog.Pairs();
    household.LeftOut = dialog.LeftOut();
    // Read for the dialog, they are not read again for the writing.
    for (const THouseholdFolder &folder : std::as_const(folders))
        household.Read.insert(folder.Folder, folder.Entries);
    QList<TFolderPlan> asked = dialog.Plan();
    const TTransferQuestion question = Confirmation(connection->FileName(), asked, folders);
    const TModalResult answer = Ask(FDesktop, FParent, question, folders);
    if (answer != TModalResult::mrYes && answer != TModalResult::mrMissing &&
        answer != TModalResult::mrAll)
        return;

    THouseholdOptions options;
    options.Settings = GermanRegionalSettings();
    options.Transfer.SkipExisting = answer == TModalResult::mrMissing;
    // „Ja“ is asked only where no entry is there; „Alle“ writes them again.
    options.AllowDuplicates = answer != TModalResult::mrMissing;
    if (options.Transfer.SkipExisting) {
        // Left out, an entry an earlier folder brings counts otherwise: the
        // count under the lock is held against this one.
        TWaitCursor wait;
        asked = PlanReadFolders(household.Pairs, dialog.PairEntries(), true, *connection);
    }
    Write(connection->FileName(), household, options, asked, answer == TModalResult::mrAll);
}

void THouseholdFlow::Write(const QString &database, const THousehold &household,
                           const THouseholdOptions &options, const QList<TFolderPlan> &asked,
                           bool doublesWanted)
{
    FRun = std::make_unique<THouseholdRun>(FParent, database, household, options, asked);
    QObject::connect(FRun.get(), &THouseholdRun::Finished, FRun.get(),
                     [this, doublesWanted](const THouseholdReport &report) {
                         ShowResult(report, doublesWanted);
                         Ended();
                     });
    QObject::connect(FRun.get(), &THouseholdRun::Failed, FRun.get(),
                     [this](const std::exception_ptr &error) {
                         ShowError(error);
                         Ended();
                     });
    FRun->Start();
}

bool THouseholdFlow::StopThen(std::function<void()> then)
{
    if (!FRun)
        return false;
    FThen = std::move(then);
    FRun->Cancel();
    return true;
}

void THouseholdFlow::ShowResult(const THouseholdReport &report, bool doublesWanted)
{
    FDesktop.MessageDlg(FParent, ResultText(report),
                        ProofHolds(report, doublesWanted) ? TMsgDlgType::mtInformation
                                                          : TMsgDlgType::mtError,
                        TMsgDlgButtons::mbOK);
}

void THouseholdFlow::ShowError(const std::exception_ptr &error)
{
    // The command that started the write has returned: its errors are shown
    // here, as that command's guard would show them.
    RunCommand(FDesktop, FParent, [this, &error] {
        try {
            std::rethrow_exception(error);
        } catch (const EHouseholdEmpty &) {
            FDesktop.MessageDlg(FParent,
                                TransferFailedText() + QStringLiteral("\r\n") + ListWasEmptyText(),
                                TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        } catch (const EHouseholdCancelled &cancelled) {
            // Whoever stopped the write to quit has no use for the news.
            if (!FThen)
                FDesktop.MessageDlg(FParent, cancelled.Message(), TMsgDlgType::mtInformation,
                                    TMsgDlgButtons::mbOK);
        }
    });
}

void THouseholdFlow::Ended()
{
    // Called from the run's own signal: it goes once that has returned.
    FRun.release()->deleteLater();
    if (const std::function<void()> then = std::exchange(FThen, {}))
        then();
}
