#include "HouseholdDialog.h"

#include "CommandGuard.h"
#include "DialogKeys.h"
#include "ProgramInfo.h"
#include "ReadingNotesDialog.h"
#include "RpxDesktop.h"
#include "WaitCursor.h"
#include "texts/ProgramTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// What a choice's item stands for: a user by its place in the users' list,
// or one of these.
constexpr int ChooseItem = -1;
constexpr int LeaveOutItem = -2;

QTableWidgetItem *ReadOnlyItem(const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

QString UserChoiceText(const TBenutzer &user)
{
    return QStringLiteral("%1 (%2)").arg(user.Name, user.BenutzerID);
}

// A row's notes that do not depend on the count: the reader's, why the
// folder could not be read or paired, and that a folder left out is hidden.
QStringList FolderNotes(const THouseholdFolder &folder, const std::optional<TBenutzer> &user)
{
    QStringList notes;
    if (!folder.Notes.isEmpty())
        notes << NoteCountText(folder.Notes.size());
    if (!folder.Fault.isEmpty() && (!user || !folder.Entries))
        notes << folder.Fault;
    if (folder.Hidden && user && user->BenutzerID.isEmpty())
        notes << QStringLiteral("versteckt");
    return notes;
}

} // namespace

QString THouseholdDialog::ChooseText()
{
    return QStringLiteral("– bitte wählen –");
}

QString THouseholdDialog::LeaveOutText()
{
    return QStringLiteral("nicht übertragen");
}

THouseholdDialog::THouseholdDialog(TRpxDesktop &desktop, const QList<THouseholdFolder> &folders,
                                   const QList<TBenutzer> &users, TSqliteDatabase &connection,
                                   QWidget *parent)
    : THouseholdDialog(
          desktop, folders, users,
          [&connection](const QList<TFolderPair> &pairs,
                        const QList<const TFolderEntries *> &entries) {
              return PlanReadFolders(pairs, entries, false, connection);
          },
          parent)
{
}

THouseholdDialog::THouseholdDialog(TRpxDesktop &desktop, const QList<THouseholdFolder> &folders,
                                   const QList<TBenutzer> &users, TCount count, QWidget *parent)
    : QDialog(parent), FDesktop(desktop), FFolders(folders), FUsers(users), FCount(std::move(count))
{
    setObjectName(QStringLiteral("HouseholdDialog"));
    setWindowTitle(QStringLiteral("Alle Benutzer übertragen"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("Wählen Sie für jeden Ordner den Benutzer, dem seine "
                                            "Einträge gehören, oder „nicht übertragen“."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    FTable = new QTableWidget(int(folders.size()), ColumnCount, this);
    FTable->setObjectName(QStringLiteral("Table_Folders"));
    FTable->setAccessibleName(QStringLiteral("Ordner und Benutzer"));
    FTable->setHorizontalHeaderLabels(
        {QStringLiteral("Ordner"), QStringLiteral("Einträge"), QStringLiteral("Benutzer"),
         QStringLiteral("schon vorhanden"), QStringLiteral("neu"), QStringLiteral("Hinweise")});
    FTable->verticalHeader()->hide();
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab goes from choice to choice, not from cell to cell.
    FTable->setTabKeyNavigation(false);
    intro->setBuddy(FTable);
    for (int row = 0; row < folders.size(); ++row)
        FillRow(row);
    FTable->resizeColumnsToContents();
    FTable->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(FTable, 1);

    FSummary = new QLabel(this);
    FSummary->setObjectName(QStringLiteral("Label_Summary"));
    FSummary->setWordWrap(true);
    layout->addWidget(FSummary);

    auto *buttons = new QDialogButtonBox(this);
    FTransfer = buttons->addButton(QStringLiteral("Ü&bertragen"), QDialogButtonBox::AcceptRole);
    FTransfer->setObjectName(QStringLiteral("Button_Transfer"));
    FTransfer->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Button_Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    PressFocusedButtonsOnEnter(*this);

    auto *notes = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
    connect(notes, &QShortcut::activated, this, &THouseholdDialog::ShowNotes);
    // F1 opens the dialog's own topic while it waits.
    SetHelpContext(*this, HelpContextHousehold);

    resize(760, 420);
    Recount();
}

void THouseholdDialog::FillRow(int row)
{
    const THouseholdFolder &folder = FFolders[row];
    FTable->setItem(row, FolderColumn, ReadOnlyItem(folder.Folder));
    FTable->setItem(row, EntriesColumn,
                    ReadOnlyItem(folder.Entries ? QString::number(folder.Entries->Count())
                                                : QStringLiteral("–"),
                                 Qt::AlignRight));
    auto *choice = new QComboBox(FTable);
    choice->setAccessibleName(folder.Folder);
    choice->addItem(ChooseText(), ChooseItem);
    // A folder that cannot be read can only be left out.
    if (folder.Entries) {
        for (int i = 0; i < FUsers.size(); ++i)
            choice->addItem(UserChoiceText(FUsers[i]), i);
    }
    choice->addItem(LeaveOutText(), LeaveOutItem);
    int start = 0;
    if (!folder.Entries || folder.Hidden) {
        start = choice->count() - 1;
    } else if (folder.Paired) {
        for (int i = 0; i < FUsers.size(); ++i) {
            if (FUsers[i] == *folder.Paired)
                start = i + 1;
        }
    }
    choice->setCurrentIndex(start);
    connect(choice, &QComboBox::currentIndexChanged, this, &THouseholdDialog::Recount);
    FTable->setCellWidget(row, UserColumn, choice);
    // The cell under the choice holds its text too: a screen reader reads
    // the table's cells, not the widgets laid over them.
    for (int column : {UserColumn, PresentColumn, NewColumn, NotesColumn})
        FTable->setItem(row, column, ReadOnlyItem(QString()));
}

QComboBox *THouseholdDialog::Choice(int row) const
{
    return qobject_cast<QComboBox *>(FTable->cellWidget(row, UserColumn));
}

std::optional<TBenutzer> THouseholdDialog::ChosenUser(int row) const
{
    const int item = Choice(row)->currentData().toInt();
    if (item == ChooseItem)
        return std::nullopt;
    if (item == LeaveOutItem)
        return TBenutzer();
    return FUsers[item];
}

QList<TFolderPair> THouseholdDialog::Pairs() const
{
    QList<TFolderPair> pairs;
    for (int row = 0; row < FFolders.size(); ++row) {
        const std::optional<TBenutzer> user = ChosenUser(row);
        if (user && !user->BenutzerID.isEmpty())
            pairs.append({FFolders[row].Folder, *user, false});
    }
    return pairs;
}

QList<const TFolderEntries *> THouseholdDialog::PairEntries() const
{
    QList<const TFolderEntries *> entries;
    for (int row = 0; row < FFolders.size(); ++row) {
        const std::optional<TBenutzer> user = ChosenUser(row);
        if (user && !user->BenutzerID.isEmpty())
            entries << FFolders[row].Entries.get();
    }
    return entries;
}

QList<TLeftOutFolder> THouseholdDialog::LeftOut() const
{
    QList<TLeftOutFolder> leftOut;
    for (int row = 0; row < FFolders.size(); ++row) {
        const std::optional<TBenutzer> user = ChosenUser(row);
        if (user && user->BenutzerID.isEmpty())
            leftOut.append({FFolders[row].Folder, FFolders[row].Hidden && FFolders[row].Entries
                                                      ? TLeftOutReason::Hidden
                                                      : TLeftOutReason::Chosen});
    }
    return leftOut;
}

void THouseholdDialog::Recount()
{
    RunCommand(FDesktop, this, [this] {
        const QList<TFolderPair> pairs = Pairs();
        {
            TWaitCursor wait;
            FPlan = pairs.isEmpty() ? QList<TFolderPlan>() : FCount(pairs, PairEntries());
        }
        ShowCounts();
    });
}

void THouseholdDialog::ShowCounts()
{
    bool allChosen = true;
    QHash<QString, QString> firstFolderOf; // by user id
    int plan = 0;
    for (int row = 0; row < FFolders.size(); ++row) {
        const THouseholdFolder &folder = FFolders[row];
        const std::optional<TBenutzer> user = ChosenUser(row);
        allChosen = allChosen && user.has_value();
        QStringList notes = FolderNotes(folder, user);
        QString present = QStringLiteral("–");
        QString fresh = QStringLiteral("–");
        if (user && !user->BenutzerID.isEmpty()) {
            const TFolderPlan &counted = FPlan[plan++];
            present = QString::number(counted.Present);
            fresh = QString::number(counted.Entries - counted.Present);
            const QString earlier = firstFolderOf.value(user->BenutzerID);
            if (earlier.isEmpty())
                firstFolderOf.insert(user->BenutzerID, folder.Folder);
            else
                notes << QStringLiteral("Dieser Benutzer bekommt auch „%1“: dessen Einträge "
                                        "zählen hier als vorhanden.")
                             .arg(earlier);
        }
        ShowRowCounts(row, present, fresh, notes);
    }
    ShowSummary(firstFolderOf.size(), allChosen);
}

void THouseholdDialog::ShowRowCounts(int row, const QString &present, const QString &fresh,
                                     const QStringList &notes)
{
    FTable->item(row, UserColumn)->setText(Choice(row)->currentText());
    FTable->item(row, PresentColumn)->setText(present);
    FTable->item(row, PresentColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FTable->item(row, NewColumn)->setText(fresh);
    FTable->item(row, NewColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FTable->item(row, NotesColumn)->setText(notes.join(QStringLiteral("; ")));
}

void THouseholdDialog::ShowSummary(qsizetype users, bool allChosen)
{
    qsizetype entries = 0;
    qsizetype present = 0;
    for (const TFolderPlan &folder : std::as_const(FPlan)) {
        entries += folder.Entries;
        present += folder.Present;
    }
    QString summary =
        FPlan.isEmpty()
            ? QStringLiteral("Noch kein Ordner hat einen Benutzer.")
            : QStringLiteral("%1 Ordner an %2 Benutzer: %3 Einträge, davon schon vorhanden: %4.")
                  .arg(FPlan.size())
                  .arg(users)
                  .arg(entries)
                  .arg(present);
    if (!allChosen)
        summary += QStringLiteral(" Wählen Sie für jeden Ordner einen Benutzer oder „%1“.")
                       .arg(LeaveOutText());
    FSummary->setText(summary);
    FTransfer->setEnabled(allChosen && !FPlan.isEmpty());
}

void THouseholdDialog::ShowNotes()
{
    QStringList notes;
    for (const THouseholdFolder &folder : FFolders) {
        for (const QString &note : folder.Notes)
            notes << folder.Folder + QStringLiteral(": ") + note;
    }
    TReadingNotesDialog dialog(notes, this);
    SetHelpContext(dialog, HelpContextReadingNotes);
    FDesktop.ExecModal(dialog);
}
