#pragma once

#include "household/HouseholdFolders.h"
#include "household/HouseholdPlan.h"
#include "monthfile/FolderEntries.h"
#include "rpxdb/Benutzer.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TRpxDesktop;
class TSqliteDatabase;

// One folder of a household's data folder as the dialog shows it.
struct THouseholdFolder
{
    QString Folder;
    // None when the folder could not be read; `Fault` then says why.
    std::shared_ptr<const TFolderEntries> Entries;
    QStringList Notes;
    // Why the folder pairs with nobody by itself, or could not be read (the
    // reader's error in all its lines); empty when it pairs.
    QString Fault;
    // The user its name pairs with, if one does.
    std::optional<TBenutzer> Paired;
    bool Hidden = false;
};

// „Alle Benutzer übertragen“: a row for each folder of the data folder with
// its entries, the user they go to (the one its name pairs with, any other
// user, or „nicht übertragen“), how many of them the user has already, how
// many are new, and the reader's notes. „Übertragen“ is pressed only when
// every folder has a user or is left out.
class THouseholdDialog : public QDialog
{
    Q_OBJECT

public:
    // The columns of the table.
    enum TColumn
    {
        FolderColumn,
        EntriesColumn,
        UserColumn,
        PresentColumn,
        NewColumn,
        NotesColumn,
        ColumnCount
    };

    // What the users have of the chosen folders, the entries of each pair
    // given: the plan as the database counts it.
    using TCount = std::function<QList<TFolderPlan>(const QList<TFolderPair> &pairs,
                                                    const QList<const TFolderEntries *> &entries)>;

    // `folders` and `connection` must outlive the dialog.
    THouseholdDialog(TRpxDesktop &desktop, const QList<THouseholdFolder> &folders,
                     const QList<TBenutzer> &users, TSqliteDatabase &connection,
                     QWidget *parent = nullptr);
    // Counted by `count` instead of a database: `folders` must outlive the
    // dialog.
    THouseholdDialog(TRpxDesktop &desktop, const QList<THouseholdFolder> &folders,
                     const QList<TBenutzer> &users, TCount count, QWidget *parent = nullptr);

    // The folders with a user, in the order of the rows, and those left out.
    QList<TFolderPair> Pairs() const;
    QList<TLeftOutFolder> LeftOut() const;
    // The plan of Pairs() as last counted; the entries of each pair in
    // PairEntries().
    const QList<TFolderPlan> &Plan() const { return FPlan; }
    QList<const TFolderEntries *> PairEntries() const;

    QTableWidget *Table() const { return FTable; }
    QComboBox *Choice(int row) const;
    QPushButton *TransferButton() const { return FTransfer; }

    // The text of a choice's first and last items.
    static QString ChooseText();
    static QString LeaveOutText();

    // A note of a row: as its cell shows it; whole, for the cell's tooltip
    // and a screen reader; and the lines it makes in the notes' list.
    struct TRowNote
    {
        QString Shown;
        QString Whole;
        QStringList Listed;

        static TRowNote Plain(const QString &text) { return {text, text, {text}}; }
    };

public slots:
    // Counts again what each user has, after a choice changed.
    void Recount();
    void ShowNotes();

private:
    // The user chosen in row `row`: none for „– bitte wählen –“, an empty
    // user for „nicht übertragen“.
    std::optional<TBenutzer> ChosenUser(int row) const;
    void FillRow(int row);
    // The rows' users, counts and notes of the plan as counted, and the
    // summary below them.
    void ShowCounts();
    void ShowRowCounts(int row, const QString &present, const QString &fresh,
                       const QList<TRowNote> &notes);
    void FitColumns();
    // The dialog as large as its table, within the screen.
    void SizeToTable();
    // `users`: how many users the counted folders go to.
    void ShowSummary(qsizetype users, bool allChosen);

    TRpxDesktop &FDesktop;
    const QList<THouseholdFolder> &FFolders;
    QList<TBenutzer> FUsers;
    TCount FCount;
    QTableWidget *FTable = nullptr;
    QLabel *FSummary = nullptr;
    QPushButton *FTransfer = nullptr;
    QList<TFolderPlan> FPlan;
    // The lines each row gives the notes' list, as last shown.
    QList<QStringList> FListedNotes;
};
