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
#include <QScreen>
#include <QShortcut>
#include <QStyle>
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

// A note as the notes' list shows it: one line.
QString OneLine(const QString &text)
{
    return QString(text).replace(u'\n', u' ');
}

// A row's notes that do not depend on the count: the reader's, why the
// folder could not be read or paired, and that a folder left out is hidden.
// The cell names the reader's notes by their count and an error by its
// first line; the list (Strg+H) has them all.
QList<THouseholdDialog::TRowNote> FolderNotes(const THouseholdFolder &folder,
                                              const std::optional<TBenutzer> &user)
{
    QList<THouseholdDialog::TRowNote> notes;
    if (!folder.Notes.isEmpty()) {
        const QString count = NoteCountText(folder.Notes.size());
        notes.append({count, count, folder.Notes});
    }
    if (!folder.Fault.isEmpty() && (!user || !folder.Entries))
        notes.append({folder.Fault.section(u'\n', 0, 0), folder.Fault, {OneLine(folder.Fault)}});
    if (folder.Hidden && user && user->BenutzerID.isEmpty())
        notes.append(THouseholdDialog::TRowNote::Plain(QStringLiteral("versteckt")));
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
    FListedNotes.resize(folders.size());
    for (int row = 0; row < folders.size(); ++row)
        FillRow(row);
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

    auto *notes = new QShortcut(ReadingNotesKey(), this);
    connect(notes, &QShortcut::activated, this, &THouseholdDialog::ShowNotes);
    // F1 opens the dialog's own topic while it waits.
    SetHelpContext(*this, HelpContextHousehold);

    Recount();
    SizeToTable();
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
        QList<TRowNote> notes = FolderNotes(folder, user);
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
                notes << TRowNote::Plain(
                    QStringLiteral("Dieser Benutzer bekommt auch „%1“: dessen Einträge "
                                   "zählen hier als vorhanden.")
                        .arg(earlier));
        }
        ShowRowCounts(row, present, fresh, notes);
    }
    ShowSummary(firstFolderOf.size(), allChosen);
    FitColumns();
}

void THouseholdDialog::FitColumns()
{
    // Each count as it is now, never cut: the columns before the notes take
    // the width of their widest text, the notes the rest.
    for (int column = FolderColumn; column < NotesColumn; ++column)
        FTable->resizeColumnToContents(column);
}

void THouseholdDialog::SizeToTable()
{
    // The whole table on screen, the notes as wide as their widest, where
    // there is room; where there is none, the table scrolls, and a note cut
    // shows whole as its tooltip.
    FTable->resizeColumnToContents(NotesColumn);
    QHeaderView *header = FTable->horizontalHeader();
    const int frame = 2 * FTable->frameWidth();
    const QSize table(header->length() + frame,
                      header->sizeHint().height() + FTable->verticalHeader()->length() + frame);
    const QSize around = sizeHint() - FTable->sizeHint();
    // The dialog's frame as its owner's is, or a title bar's height where
    // the owner shows none.
    const QWidget *owner = parentWidget() ? parentWidget()->window() : this;
    const QSize decoration =
        owner != this && owner->isVisible()
            ? owner->frameGeometry().size() - owner->size()
            : QSize(2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this),
                    style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const QSize room = owner->screen()->availableGeometry().size() - decoration;
    QSize wanted = (table + around).boundedTo(room);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FTable);
    // A table higher than the screen scrolls, and its bar takes width.
    if (table.height() + around.height() > room.height())
        wanted.setWidth(qMin(wanted.width() + scrollBar, room.width()));
    header->setSectionResizeMode(NotesColumn, QHeaderView::Stretch);
    resize(wanted);
}

void THouseholdDialog::ShowRowCounts(int row, const QString &present, const QString &fresh,
                                     const QList<TRowNote> &notes)
{
    FTable->item(row, UserColumn)->setText(Choice(row)->currentText());
    FTable->item(row, PresentColumn)->setText(present);
    FTable->item(row, PresentColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FTable->item(row, NewColumn)->setText(fresh);
    FTable->item(row, NewColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QStringList shown;
    QStringList whole;
    QStringList listed;
    for (const TRowNote &note : notes) {
        shown << note.Shown;
        whole << note.Whole;
        listed << note.Listed;
    }
    QTableWidgetItem *cell = FTable->item(row, NotesColumn);
    cell->setText(shown.join(QStringLiteral("; ")));
    // A narrow column cuts the text, and an error's cause is below its first
    // line: the tooltip and a screen reader have it whole, a note a line.
    cell->setToolTip(whole.join(u'\n'));
    cell->setData(Qt::AccessibleTextRole, whole.join(u'\n'));
    FListedNotes[row] = listed;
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
    // The notes of every row whole, each with its folder.
    QStringList notes;
    for (int row = 0; row < FFolders.size(); ++row) {
        for (const QString &note : std::as_const(FListedNotes[row]))
            notes << FFolders[row].Folder + QStringLiteral(": ") + note;
    }
    TReadingNotesDialog dialog(notes, this);
    SetHelpContext(dialog, HelpContextReadingNotes);
    FDesktop.ExecModal(dialog);
}
