#pragma once

#include "entries/PlanOrdering.h"
#include "monthfile/ReadingNote.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QTreeWidgetItem;
class TRpxDesktop;
class TSqliteDatabase;
class TTransferFlow;
class THouseholdFlow;
struct TListedEntries;
class TVLMMenuDesigner;

namespace Ui {
class TForm_RpxKonverter;
}

// The main window: lists the entries of an old user folder and transfers
// them into the successor's database.
class TForm_RpxKonverter : public QMainWindow
{
    Q_OBJECT

public:
    // `desktop` shows every dialog and message; it outlives the window.
    explicit TForm_RpxKonverter(TRpxDesktop &desktop, QWidget *parent = nullptr);
    ~TForm_RpxKonverter() override;

    // For tests and the status bar: the text the status bar shows.
    QString StatusText() const;
    QString UserLabelText() const;
    // The rows as listed, top to bottom, each with its seven cells.
    QList<TPlanRow> ListedRows() const;
    QString BenutzerID() const { return FBenutzerID; }
    bool IsConnected() const { return FDConnection_Rpx != nullptr; }

public slots:
    void TB_FolderClick();
    void TB_DatabaseClick();
    void TB_HelpClick();
    void TB_InfoClick();
    void TB_CloseClick();
    // The reading notes of the listed folder in a dialog of their own (Ctrl+H).
    void ShowReadingNotes();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FillPlanList();
    void SortPlanList();
    QString ChooseUser();
    void ConnectDatabase();
    // The open dialog of „Datenbank“; the file, or none when cancelled.
    std::optional<QString> PickDatabaseFile();
    void SetStatusText(const QString &text);
    void SetUserLabelText(const QString &text);
    // The list takes the focus after a listing.
    void FocusList();
    // The count of the rows listed, and what the reading left to know.
    void ShowListStatus();
    // The list as the transfer takes it.
    TListedEntries ListedEntries() const;
    // The window's look and its parts' names, set once as it opens.
    void ApplyLayoutSettings();
    // What a screen reader calls the window's parts.
    void NameWindowParts();
    void ApplyToolBarSettings();
    void ApplyListSettings();

    TRpxDesktop &FDesktop;
    std::unique_ptr<Ui::TForm_RpxKonverter> FUi;
    TVLMMenuDesigner *VLMMenuDesigner1 = nullptr;
    QLabel *FStatusLabel = nullptr;
    QAction *FNotesAction = nullptr;
    std::unique_ptr<TSqliteDatabase> FDConnection_Rpx;
    QString FBenutzerID;
    // Where an error stopped the last reading; an empty file name when the
    // list is complete.
    QString FStoppedInFile;
    int FStoppedAtLine = 0;
    // The reader's notes on the listed folder, one line each.
    QStringList FNotes;
    // The months of the listed folder that two or more files gave.
    QList<TDuplicatedMonth> FDuplicatedMonths;
    // The command's steps after the user is chosen.
    std::unique_ptr<TTransferFlow> FTransferFlow;
    std::unique_ptr<THouseholdFlow> FHouseholdFlow;
};
