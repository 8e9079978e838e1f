#include "Unit_RpxKonverter.h"
#include "ui_Unit_RpxKonverter.h"

#include "BusyWaitDisplay.h"
#include "CommandGuard.h"
#include "DesignLook.h"
#include "HelpViewer.h"
#include "HouseholdFlow.h"
#include "ProgramInfo.h"
#include "ReadingNotesDialog.h"
#include "RpxDesktop.h"
#include "TransferFlow.h"
#include "Unit_Benutzer.h"
#include "Unit_DLG_Info.h"
#include "Unit_Func.h"
#include "Unit_SQL_Utils.h"
#include "Unit_Var.h"
#include "VLMDsgListView.h"
#include "VLMMenuDesigner.h"
#include "VLMToolBar.h"
#include "WaitCursor.h"
#include "WindowAccessibility.h"
#include "monthfile/MonthFiles.h"
#include "sqlite/SqliteDatabase.h"
#include "texts/ProgramTexts.h"
#include "texts/RpxErrors.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSizeGrip>
#include <QTreeWidgetItem>

namespace {

constexpr int DatumColumn = 0; // sub-item 0: the Datum cell
constexpr int StundenColumn = 1 + TPlanEntry::Stunden;

// A command reached by the key a Linux user tries first, besides the
// platform's own keys for the same command; the toolbar click stays. The
// tooltip keeps its hint as the first line and names the key below it.
void SetKeys(QAction &action, const QKeySequence &key,
             QKeySequence::StandardKey standard = QKeySequence::UnknownKey)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    keys.removeAll(key);
    keys.prepend(key);
    action.setShortcuts(keys);
    action.setShortcutContext(Qt::WindowShortcut);
    action.setToolTip(action.toolTip() + u'\n' + key.toString(QKeySequence::NativeText));
}

QFont SegoeUi(int pixelSize)
{
    return DesignLook::Font(QStringLiteral("Segoe UI"), pixelSize);
}

} // namespace

TForm_RpxKonverter::TForm_RpxKonverter(TRpxDesktop &desktop, QWidget *parent)
    : QMainWindow(parent), FDesktop(desktop), FUi(std::make_unique<Ui::TForm_RpxKonverter>()),
      FTransferFlow(std::make_unique<TTransferFlow>(desktop, this)),
      FHouseholdFlow(std::make_unique<THouseholdFlow>(desktop, this, [this]() -> TSqliteDatabase * {
          const std::optional<QString> file = PickDatabaseFile();
          if (!file)
              return nullptr;
          FBenutzerID.clear();
          DatabaseFile = *file;
          ConnectDatabase();
          return PlanConnection;
      }))
{
    DesignLook::InitResources();
    // Before any part exists: a screen reader already listening asks for the
    // parts as they are made.
    InstallWindowAccessibility();
    FUi->setupUi(this);
    ApplyLayoutSettings();

    connect(FUi->TB_Folder, &QAction::triggered, this, &TForm_RpxKonverter::TB_FolderClick);
    connect(FUi->TB_Database, &QAction::triggered, this, &TForm_RpxKonverter::TB_DatabaseClick);
    connect(FUi->TB_Help, &QAction::triggered, this, &TForm_RpxKonverter::TB_HelpClick);
    connect(FUi->TB_Info, &QAction::triggered, this, &TForm_RpxKonverter::TB_InfoClick);
    connect(FUi->TB_Close, &QAction::triggered, this, &TForm_RpxKonverter::TB_CloseClick);
    SetKeys(*FUi->TB_Folder, QKeySequence(Qt::CTRL | Qt::Key_O), QKeySequence::Open);
    SetKeys(*FUi->TB_Database, QKeySequence(Qt::CTRL | Qt::Key_D));
    SetKeys(*FUi->TB_Help, QKeySequence(Qt::Key_F1), QKeySequence::HelpContents);
    SetKeys(*FUi->TB_Info, QKeySequence(Qt::CTRL | Qt::Key_I));
    SetKeys(*FUi->TB_Close, QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence::Quit);
    // The reading notes have no button; their key opens them, and the status
    // bar's tooltip names it.
    FNotesAction = new QAction(QStringLiteral("Hinweise beim Lesen"), this);
    FNotesAction->setObjectName(QStringLiteral("Action_Notes"));
    FNotesAction->setShortcut(ReadingNotesKey());
    FNotesAction->setShortcutContext(Qt::WindowShortcut);
    addAction(FNotesAction);
    // The confirmation names the key; it works while the box waits, too.
    OfferInMessageBoxes(*FNotesAction);
    connect(FNotesAction, &QAction::triggered, this, &TForm_RpxKonverter::ShowReadingNotes);
    // Tab walks the window in reading order: the toolbar's commands, then
    // the list.
    QWidget *previous = nullptr;
    for (QAction *command :
         {FUi->TB_Folder, FUi->TB_Database, FUi->TB_Help, FUi->TB_Info, FUi->TB_Close}) {
        QWidget *button = FUi->VLMToolBar1->widgetForAction(command);
        if (previous && button)
            setTabOrder(previous, button);
        previous = button ? button : previous;
    }
    if (previous)
        setTabOrder(previous, FUi->ListView_Plan);

    // An error while the window is created is shown, and the window still
    // opens.
    RunCommand(FDesktop, this, [this] { FormCreate(); });
}

TForm_RpxKonverter::~TForm_RpxKonverter()
{
    // The connection closes with the window; the global that points to it is
    // cleared first, so that nothing can reach a closed connection through it.
    PlanConnection = nullptr;
    FDConnection_Rpx.reset();
}

void TForm_RpxKonverter::ApplyLayoutSettings()
{
    using namespace DesignLook;
    setWindowTitle(windowTitle() + u' ' + CopyrightNotice());
    SetBackground(*this, WindowBackground);
    SetTextColor(*this, MainText);
    setFont(SegoeUi(13));

    SetBackground(*FUi->Label_User, HeaderBlue);
    SetTextColor(*FUi->Label_User, LabelUserText);
    FUi->Label_User->setFont(SegoeUi(16));

    SetBackground(*FUi->StatusBar_Plan, WindowBackground);
    SetTextColor(*FUi->StatusBar_Plan, MainText);
    FUi->StatusBar_Plan->setFont(SegoeUi(13));
    FUi->StatusBar_Plan->setFixedHeight(21);

    FStatusLabel = new QLabel(QStringLiteral("Keine Daten vorhanden"), FUi->StatusBar_Plan);
    FStatusLabel->setObjectName(QStringLiteral("Label_Status"));
    FUi->StatusBar_Plan->addWidget(FStatusLabel, 1);
    // A click on the count opens the notes it names, for the mouse.
    FStatusLabel->installEventFilter(this);

    NameWindowParts();
    ApplyToolBarSettings();
    ApplyListSettings();
}

void TForm_RpxKonverter::NameWindowParts()
{
    // What a screen reader calls the window's parts; the status bar's text is
    // its description.
    // The list carries the count as its description, so that it is heard
    // with the list whenever the list takes the focus.
    FUi->ListView_Plan->setAccessibleName(QStringLiteral("Einträge"));
    FUi->ListView_Plan->setAccessibleDescription(FStatusLabel->text());
    FUi->VLMToolBar1->setAccessibleName(QStringLiteral("Symbolleiste"));
    FUi->StatusBar_Plan->setAccessibleName(QStringLiteral("Statuszeile"));
    FUi->StatusBar_Plan->setAccessibleDescription(FStatusLabel->text());
    FStatusLabel->setAccessibleName(FStatusLabel->text());
    if (auto *grip = FUi->StatusBar_Plan->findChild<QSizeGrip *>())
        grip->setAccessibleName(QStringLiteral("Fenstergröße ändern"));
    SetUserLabelText(FUi->Label_User->text());
}

void TForm_RpxKonverter::ApplyToolBarSettings()
{
    VLMMenuDesigner1 = new TVLMMenuDesigner(this);
    VLMMenuDesigner1->setObjectName(QStringLiteral("VLMMenuDesigner1"));
    VLMMenuDesigner1->SetMenuDesign(mdMODERN);
    TVLMToolBar *toolbar = FUi->VLMToolBar1;
    toolbar->SetMenuDesigner(VLMMenuDesigner1);
    toolbar->SetShowTopLine(false);
    toolbar->SetShowBottomLine(true);
    toolbar->SetShowCaptions(false);
    toolbar->SetButtonWidth(39);
    toolbar->SetButtonHeight(32);
    toolbar->SetFont(SegoeUi(13));
}

void TForm_RpxKonverter::ApplyListSettings()
{
    TVLMDsgListView *list = FUi->ListView_Plan;
    list->setFont(SegoeUi(13)); // the window's font
    list->SetListViewStyle(dsModern);
    list->SetBorderColor(0x00DADADA);
    list->SetIndexDraw(true);
    list->SetHeaderFrame(true);
    list->SetSelBold(false);
    list->SetDrawMods(false);
    list->SetFixedCols(false);
    list->SetCheckedOn(false);
    list->SetSortStyle(sAlphaNum);
    list->SetFontColor(DesignLook::MainText);
    static constexpr int ColumnWidths[] = {50, 80, 60, 90, 50, 200, 60, 260};
    for (int c = 0; c < int(std::size(ColumnWidths)); ++c)
        list->setColumnWidth(c, ColumnWidths[c]);
    list->headerItem()->setTextAlignment(StundenColumn, Qt::AlignRight);
}

void TForm_RpxKonverter::FormCreate()
{
    AppPath = IncludeTrailingPathDelimiter(FDesktop.ProgramFolder());
    // Beside the program, or under share/ when installed.
    HelpFilePath = HelpFileLocation(AppPath);
    // QFileInfo::exists follows a symbolic link to its target.
    if (!QFileInfo::exists(HelpFilePath))
        FDesktop.MessageDlg(this, MissingHelpFileText(), TMsgDlgType::mtError,
                            TMsgDlgButtons::mbOK);
    FDesktop.SetHelpFile(HelpFilePath);

    QString documents;
    SpecialFolderPath(CSIDL_PERSONAL, documents);
    OldDataPath = documents + QStringLiteral("VLM Rotaplex/Daten/");
    UserPath.clear();
    documents.clear();
    SpecialFolderPath(CSIDL_PERSONAL, documents);
    NewDataPath = documents + QStringLiteral("Rotaplex 4/");
    DatabaseFile = NewDataPath + QStringLiteral("Rotaplex.db");
    FBenutzerID.clear();
}

void TForm_RpxKonverter::closeEvent(QCloseEvent *event)
{
    // A household being written holds the database's write lock: it is
    // asked to stop, and the window closes once it has let go, the event
    // loop running meanwhile.
    if (FHouseholdFlow->StopThen([this] { close(); })) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // The help window closes with the main window, so the program ends here
    // and does not live on behind an open help window.
    if (event->isAccepted())
        FDesktop.CloseHelp();
}

bool TForm_RpxKonverter::event(QEvent *event)
{
    // Status tips of the toolbar would replace the entry count; the status
    // bar shows only the count.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

QString TForm_RpxKonverter::StatusText() const
{
    return FStatusLabel->text();
}

QString TForm_RpxKonverter::UserLabelText() const
{
    return FUi->Label_User->text();
}

void TForm_RpxKonverter::SetStatusText(const QString &text)
{
    FStatusLabel->setText(text);
    FStatusLabel->setAccessibleName(text);
    FUi->StatusBar_Plan->setAccessibleDescription(text);
    FUi->ListView_Plan->setAccessibleDescription(text);
}

void TForm_RpxKonverter::SetUserLabelText(const QString &text)
{
    // The caption keeps its leading blank as a margin; the name a screen
    // reader speaks has none.
    FUi->Label_User->setText(text);
    FUi->Label_User->setAccessibleName(text.trimmed());
}

void TForm_RpxKonverter::FocusList()
{
    // The list takes the focus as a whole, with no row current yet: a screen
    // reader then speaks the list with its count (its description); a row
    // made current here would be spoken instead of both. The first arrow
    // key starts at the first row, where the focus mark already is.
    FUi->ListView_Plan->setFocus(Qt::OtherFocusReason);
}

bool TForm_RpxKonverter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FStatusLabel && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !FNotes.isEmpty() &&
        FStatusLabel->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        ShowReadingNotes();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

QList<TPlanRow> TForm_RpxKonverter::ListedRows() const
{
    const QTreeWidget *list = FUi->ListView_Plan;
    QList<TPlanRow> rows;
    rows.reserve(list->topLevelItemCount());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        TPlanRow row{item->text(0), {}};
        for (int c = 1; c < item->columnCount(); ++c)
            row.Cells.append(item->text(c));
        rows.append(std::move(row));
    }
    return rows;
}

void TForm_RpxKonverter::TB_FolderClick()
{
    RunCommand(FDesktop, this, [this] {
        // The picker always starts at the old program's data folder.
        const std::optional<QString> folder =
            FDesktop.SelectDirectory(this, QStringLiteral("Verzeichnis wählen..."), OldDataPath);
        if (!folder)
            return;
        // Where the picker starts, at the data folder, the likeliest choice
        // is all of its users at once.
        if (FHouseholdFlow->Offer(*folder))
            return;
        UserPath = IncludeTrailingPathDelimiter(*folder);
        SetUserLabelText(UserPath);
        // Also when the reading stops: the error box then returns to the list.
        const auto focus = qScopeGuard([this] { FocusList(); });
        FillPlanList();
    });
}

void TForm_RpxKonverter::FillPlanList()
{
    QTreeWidget *list = FUi->ListView_Plan;
    list->clear();
    FStoppedInFile.clear();
    FStoppedAtLine = 0;
    FNotes.clear();
    FDuplicatedMonths.clear();
    TWaitCursor wait;
    try {
        // Items go in as a batch per file would; the view repaints once.
        list->setUpdatesEnabled(false);
        const auto enableUpdates = qScopeGuard([list] { list->setUpdatesEnabled(true); });
        QList<QTreeWidgetItem *> pending;
        const auto flush = qScopeGuard([&] { list->addTopLevelItems(pending); });
        ReadMonthFiles(
            UserPath,
            [&pending](const TPlanEntry &entry) {
                auto *item = new QTreeWidgetItem;
                for (int c = 0; c < TPlanEntry::CellCount; ++c)
                    item->setText(c + 1, entry.Cells[c]);
                pending.append(item);
            },
            CollectDuplicatedMonths(FDuplicatedMonths,
                                    [this](const TReadingNote &note) { FNotes << note.Text(); }));
    } catch (const EReadingError &error) {
        // The rows read so far stay as read, unsorted; the status says how
        // many they are and that the list is incomplete, then the error is
        // shown as any other.
        FStoppedInFile = error.FileName();
        FStoppedAtLine = error.Line();
        ShowListStatus();
        throw;
    }
    SortPlanList();
    ShowListStatus();
}

void TForm_RpxKonverter::ShowListStatus()
{
    SetStatusText(ListStatusText(FUi->ListView_Plan->topLevelItemCount(), FStoppedInFile,
                                 FStoppedAtLine, FNotes.size()));
    // The notes are there to read, without a box on every listing; the last
    // line names the key that shows them in a window.
    QString tip;
    if (!FNotes.isEmpty()) {
        const QString key = FNotesAction->shortcut().toString(QKeySequence::NativeText);
        tip = FNotes.join(u'\n') +
              QStringLiteral("\n\n%1 zeigt die Hinweise in einem eigenen Fenster.").arg(key);
    }
    FStatusLabel->setToolTip(tip);
    // Where there are notes, a click on the count shows them.
    if (FNotes.isEmpty())
        FStatusLabel->unsetCursor();
    else
        FStatusLabel->setCursor(Qt::PointingHandCursor);
}

void TForm_RpxKonverter::SortPlanList()
{
    QTreeWidget *list = FUi->ListView_Plan;
    const QList<QTreeWidgetItem *> items = list->invisibleRootItem()->takeChildren();
    // Only the date column takes part, so only its texts are fetched.
    QStringList dates;
    dates.reserve(items.size());
    for (const QTreeWidgetItem *item : items)
        dates.append(item->text(DatumColumn + 1));
    const QList<qsizetype> order = PlanTextSortOrder(dates);
    QList<QTreeWidgetItem *> sorted;
    sorted.reserve(items.size());
    for (const qsizetype i : order)
        sorted.append(items[i]);
    list->addTopLevelItems(sorted);
}

void TForm_RpxKonverter::TB_DatabaseClick()
{
    RunCommand(FDesktop, this, [this] {
        if (UserPath.isEmpty() || !QFileInfo(UserPath).isDir()) {
            FDesktop.MessageDlg(this, ChooseFolderFirstText(), TMsgDlgType::mtInformation,
                                TMsgDlgButtons::mbOK);
            return;
        }

        const std::optional<QString> file = PickDatabaseFile();
        if (file) {
            FBenutzerID.clear();
            DatabaseFile = *file;
            ConnectDatabase();
            FBenutzerID = ChooseUser();
        }

        // Without a new file the still-open database and the user chosen
        // last time are used again; the question then names them.
        if (FBenutzerID.isEmpty())
            return;
        FTransferFlow->Run(*PlanConnection, FBenutzerID, ListedEntries());
    });
}

std::optional<QString> TForm_RpxKonverter::PickDatabaseFile()
{
    return FDesktop.OpenFile(this, QStringLiteral("Rotaplex 4 Datenbank wählen"), NewDataPath,
                             QStringLiteral("Rotaplex 4 (Rotaplex.db)"));
}

TListedEntries TForm_RpxKonverter::ListedEntries() const
{
    return TListedEntries{ListedRows(),   UserPath,      FStoppedInFile,
                          FStoppedAtLine, FNotes.size(), FDuplicatedMonths};
}

void TForm_RpxKonverter::ConnectDatabase()
{
    // The old connection closes first; while none is open nobody may use it.
    PlanConnection = nullptr;
    FDConnection_Rpx.reset();
    TWaitCursor wait;
    FDConnection_Rpx = std::make_unique<TSqliteDatabase>(DatabaseFile);
    ShowBusyWaits(*FDConnection_Rpx, *FUi->StatusBar_Plan);
    PlanConnection = FDConnection_Rpx.get();
}

QString TForm_RpxKonverter::ChooseUser()
{
    TDLG_Benutzer dialog(FDesktop, this);
    SetHelpContext(dialog, HelpContextUser);
    if (!FDesktop.ExecModal(dialog))
        return QString();
    return dialog.GetBenutzerID();
}

void TForm_RpxKonverter::TB_HelpClick()
{
    RunCommand(FDesktop, this, [this] { FDesktop.ShowHelpContext(HelpContextMain); });
}

void TForm_RpxKonverter::TB_InfoClick()
{
    RunCommand(FDesktop, this, [this] {
        TDLG_Info dialog(FDesktop, this);
        FDesktop.ExecModal(dialog);
    });
}

void TForm_RpxKonverter::TB_CloseClick()
{
    close();
}

void TForm_RpxKonverter::ShowReadingNotes()
{
    RunCommand(FDesktop, this, [this] {
        // Over the confirmation when asked for from there, so that it shows
        // in front of the box that waits.
        QWidget *owner = QApplication::activeModalWidget();
        TReadingNotesDialog dialog(FNotes, owner ? owner : this);
        SetHelpContext(dialog, HelpContextReadingNotes);
        FDesktop.ExecModal(dialog);
    });
}
