#include "TransferFlow.h"

#include "RpxDesktop.h"
#include "TransferQuestion.h"
#include "Unit_SQL_Utils.h"
#include "WaitCursor.h"
#include "present/PresentEntries.h"
#include "texts/ProgramTexts.h"
#include "transfer/TransferProof.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A folder as paths of one folder compare: without a trailing separator.
QString FolderPath(const QString &folder)
{
    return QDir::cleanPath(folder);
}

// A folder as the user knows it: by its name, or its path where it has
// none (the root).
QString FolderName(const QString &folder)
{
    const QString name = QFileInfo(FolderPath(folder)).fileName();
    return name.isEmpty() ? FolderPath(folder) : name;
}

QString UserNameOf(TSqliteDatabase &connection, const QString &benutzerId)
{
    for (const TBenutzer &user : ReadUsers(connection)) {
        if (user.BenutzerID == benutzerId)
            return user.Name;
    }
    // Gone since it was chosen: the id is all there is to name it by.
    return benutzerId;
}

} // namespace

TTransferFlow::TTransferFlow(TRpxDesktop &desktop, QWidget *parent)
    : FDesktop(desktop), FParent(parent)
{
}

QString TTransferFlow::FolderKey(const TTarget &target)
{
    return target.Database + u'\n' + target.BenutzerId;
}

void TTransferFlow::Run(TSqliteDatabase &connection, const QString &benutzerId,
                        const TListedEntries &listed)
{
    // A count that cannot be made ends the command with its error: asking
    // as if nothing were there would invite a second transfer.
    TTarget target{connection.FileName(), benutzerId, QString()};
    qsizetype present = 0;
    {
        TWaitCursor wait;
        present = CountPresentEntries(connection, benutzerId, TPlanRowCells(listed.Rows));
        target.Name = UserNameOf(connection, benutzerId);
    }
    const TModalResult answer = Confirm(target, listed, present);
    if (answer != TModalResult::mrYes && answer != TModalResult::mrMissing &&
        answer != TModalResult::mrAll)
        return;

    TTransferOptions options;
    // Counted again under the write lock: what another writer added since
    // the question stops the transfer before its first row.
    options.AskedPresent = present;
    options.SkipExisting = answer == TModalResult::mrMissing;
    TTransferReport report;
    bool transferred = false;
    {
        TWaitCursor wait;
        transferred = TransferEntries(listed.Rows, benutzerId, connection, options, &report);
    }
    if (!transferred) {
        // The only way a transfer the user said yes to reports failure.
        FDesktop.MessageDlg(FParent,
                            TransferFailedText() + QStringLiteral("\r\n") + ListWasEmptyText(),
                            TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
        return;
    }
    FLastFolders.insert(FolderKey(target), FolderPath(listed.Folder));
    TUserProof proof;
    {
        TWaitCursor wait;
        proof =
            ProveTransfer(connection, benutzerId, TPlanRowCells(listed.Rows), report.ProofFrom());
    }
    FDesktop.MessageDlg(FParent,
                        TransferDoneText() + QStringLiteral("\r\n") +
                            InsertedForUserText(report.Inserted(), report.Skipped,
                                                UserNameText(target.Name, benutzerId)) +
                            u' ' + ProofText(proof).replace(u'\n', QStringLiteral("\r\n")),
                        proof.Holds(answer == TModalResult::mrAll) ? TMsgDlgType::mtInformation
                                                                   : TMsgDlgType::mtError,
                        TMsgDlgButtons::mbOK);
}

TModalResult TTransferFlow::Confirm(const TTarget &target, const TListedEntries &listed,
                                    qsizetype present)
{
    TTransferQuestion question;
    const QString user = UserNameText(target.Name, target.BenutzerId);
    const QString folder = FolderPath(listed.Folder);
    question.Add(TransferTargetText(user, target.Database, listed.Rows.size(), FolderName(folder)));

    const QString lastFolder = FLastFolders.value(FolderKey(target));
    if (!lastFolder.isEmpty() && lastFolder != folder) {
        // Two folders of one name are told apart by their paths.
        const bool sameName = FolderName(lastFolder) == FolderName(folder);
        question.Warn(OtherFolderText(sameName ? folder : FolderName(folder), user,
                                      sameName ? lastFolder : FolderName(lastFolder)));
    }
    if (listed.Rows.isEmpty())
        question.Warn(EmptyListText());
    if (present > 0)
        question.Add(AlreadyPresentText(present, listed.Rows.size(), UserNameText(target.Name)));
    if (!listed.StoppedInFile.isEmpty())
        question.Warn(IncompleteListText(listed.StoppedInFile, listed.StoppedAtLine));
    // Each of the month's entries would go in twice.
    for (const TDuplicatedMonth &month : listed.DuplicatedMonths)
        question.Warn(MonthTwiceInListText(month.MonthText(), month.Files));
    if (listed.Notes > 0)
        question.Add(ReadingNotesText(listed.Notes));
    question.SetPresent(present > 0);
    return FDesktop.MessageDlg(FParent, question.Text(), TMsgDlgType::mtConfirmation,
                               question.Buttons());
}
